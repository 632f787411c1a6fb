// An Office Open XML workbook (.xlsx): its sheets' names and parts (from
// xl/workbook.xml and the relationships that lead there), its shared
// strings, and the rows of a sheet. A cell's text: its shared string
// (t="s"), its inline string (t="inlineStr"), rich text runs joined and
// phonetic readings left out; a cell of no type (or t="n") is a number cell
// of its value, in scientific notation where the value is written so or its
// format shows it so, or a text cell of its value as shown where its format
// adds literal text (a currency: "22,50 €"). A
// cell whose reference names a column past XFD is a damaged file
// (kNotAWorkbook).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/number_format.h"
#include "workbook/sheet_rows.h"
#include "workbook/xml_parts.h"
#include "workbook/zip_archive.h"

namespace workbook {

// The member every Office Open XML package has.
inline constexpr const char* kOoxmlContentTypes = "[Content_Types].xml";

struct XlsxBook {
    struct Sheet {
        std::string name, part;
    };
    std::vector<Sheet> sheets;  // in the workbook's order
    std::string shared_strings;  // the part; "" for none
    std::string styles;          // the part; "" for none
};
// The book of an Office Open XML package; none (no sheets) where the
// package holds no spreadsheet.
XlsxBook read_xlsx_book(ZipArchive& zip);

// The shared strings of a book, kept in one block: each its kept bytes
// (at most kCellKeptBytes) and 4 bytes for where it ends.
class SharedStrings {
public:
    void read(ZipArchive& zip, const std::string& part);
    std::string_view at(std::size_t index) const;

private:
    friend class SharedStringsReader;
    std::string texts_;
    std::vector<std::uint32_t> ends_;  // at most kMostSharedStrings x kCellKeptBytes: 256 MiB
};

// How the cell formats (a cell's s="N") show numbers: in scientific
// notation (the built-in 11 and 48, and any of the book's own whose code
// has an exponent), or with literal text (workbook/number_format.h), such
// as a price's currency.
struct CellFormats {
    struct Format {
        bool scientific = false;
        std::size_t literal = kNone;  // its index in `literal`
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<Format> cells;
    std::vector<NumberFormat> literal;
};
CellFormats cell_formats(ZipArchive& zip, const std::string& part);

class XlsxSheet final : public XmlHandler {
public:
    XlsxSheet(const SharedStrings& strings, CellFormats formats) : strings_(strings), formats_(std::move(formats)) {}
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(std::string_view text) override;
    bool ready() const override { return rows_.ready(); }
    RowBuilder& rows() { return rows_; }

private:
    const SharedStrings& strings_;
    CellFormats formats_;
    RowBuilder rows_;
    bool in_cell_ = false;
    int skipped_depth_ = 0;  // inside a phonetic reading
    bool in_text_ = false;   // inside <v> or <t>
    std::optional<std::size_t> row_number_;
    std::optional<std::size_t> column_;
    std::string type_;
    bool scientific_ = false;
    const NumberFormat* literal_ = nullptr;  // the cell's format, where it shows literal text
    std::string value_;
};

}  // namespace workbook
