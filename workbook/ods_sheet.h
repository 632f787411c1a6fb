// An OpenDocument spreadsheet's sheet (content.xml of an .ods): the rows of
// its first table, or of the one named. A cell's text is its paragraphs
// (text:p, their spans, text:s spaces, tabs and line breaks; notes left
// out); a float cell is a number cell of its office:value, shown in
// scientific notation where its text shows an exponent. A currency or
// percentage cell, and a float cell whose text shows more than a number
// (a unit its style writes), is a text cell of what it shows ("22,50 €",
// "21,00 %"), or a number cell where it shows nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/sheet_rows.h"
#include "workbook/xml_parts.h"

namespace workbook {

// The part that holds an OpenDocument spreadsheet's sheets, and the
// mimetype member that says the package is one.
inline constexpr const char* kOdsContent = "content.xml";
inline constexpr const char* kOdsMimetypeMember = "mimetype";
inline constexpr std::string_view kOdsMimetype = "application/vnd.oasis.opendocument.spreadsheet";

class OdsSheet final : public XmlHandler {
public:
    // `name`: the table to read; "" for the first.
    explicit OdsSheet(std::string name) : wanted_(std::move(name)) {}
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(std::string_view text) override;
    bool ready() const override { return rows_.ready(); }
    RowBuilder& rows() { return rows_; }
    // Whether the table wanted was found; the names of every table so far.
    bool found() const { return found_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::string wanted_;
    RowBuilder rows_;
    std::vector<std::string> names_;
    bool found_ = false;
    bool in_wanted_ = false;
    std::size_t row_repeat_ = 1;
    bool in_cell_ = false;
    int paragraph_depth_ = 0;
    int skipped_depth_ = 0;  // inside a note
    bool number_cell_ = false;
    bool shown_cell_ = false;  // a currency or a percentage
    std::size_t paragraphs_ = 0;
    std::size_t repeat_ = 1;
    std::string value_;
    Cell cell_;
};

}  // namespace workbook
