// The workbook reader over any bytes: the first byte says what the rest is
// (the whole file; an .ods's content.xml; an .xlsx's first sheet, with
// shared strings that the sheet may name), the rest is packed into a
// workbook where it is a part. Reading ends with rows or a WorkbookProblem;
// every row keeps the reader's bounds and order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/zip_maker.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_rows.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string packed(std::uint8_t kind, const std::string& part) {
    using testing_support::make_zip;
    if (kind % 3 == 1)
        return make_zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false}, {"content.xml", part}});
    auto relationships = [](std::string list) {
        return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + list +
               "</Relationships>";
    };
    auto relationship = [](const char* id, const char* kind, const char* target) {
        return std::string("<Relationship Id=\"") + id +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind +
               "\" Target=\"" + target + "\"/>";
    };
    return make_zip({
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "xl/workbook.xml"))},
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                                     relationship("rId2", "sharedStrings", "sharedStrings.xml"))},
        {"xl/worksheets/sheet1.xml", part},
        {"xl/sharedStrings.xml", "<sst><si><t>ISBN</t></si><si><r><t>978-0-306</t></r><r><t>-40615-7</t></r></si></sst>"},
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = data[0] % 3 == 0 ? rest : packed(data[0], rest);
    try {
        workbook::WorkbookRows rows(file, data[0] & 0x80 ? "Hoja1" : "");
        std::size_t last = 0;
        while (const auto row = rows.next()) {
            if (row->number <= last || row->number > workbook::kMostRows) fault("a row out of order or past the bound");
            last = row->number;
            if (row->cells.empty() || row->cells.size() > workbook::kMostColumns) fault("a row's cells past the bound");
            if (row->cells.back().kind == workbook::Cell::Kind::kEmpty) fault("a row ending in an empty cell");
            for (const workbook::Cell& cell : row->cells)
                if (cell.text.size() > workbook::kCellKeptBytes) fault("a cell past its kept bytes");
        }
    } catch (const workbook::WorkbookProblem&) {
    }
    return 0;
}
