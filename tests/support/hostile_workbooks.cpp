/*
 * Builds small spreadsheet packages in memory, each made to break one limit or to be no workbook
 * at all, and pairs each with the refusal expected. Sheet rows are wrapped into a whole
 * content.xml and zipped by ods_with, and the table of cases is put together from such packages
 * and a few raw zips. Sizes are picked against the limits the messages name, so a changed limit
 * needs both changed.
 */
#include "tests/support/hostile_workbooks.h"

#include "tests/support/zip_maker.h"

namespace testing_support {

// With whole set, rows is taken as the complete content.xml, which lets a case bring its own
// DOCTYPE.
std::string ods_with(const std::string& rows, bool whole) {
    const std::string content =
        whole ? rows
              : "<?xml version=\"1.0\"?><office:document-content "
                "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
                "<table:table table:name=\"H\">" +
                    rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
    return make_zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false}, {"content.xml", content}});
}

std::vector<HostileWorkbook> hostile_workbooks() {
    const std::string one_isbn_row =
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>9788473055581</text:p>"
        "</table:table-cell></table:table-row>";
    std::string wide = "<table:table-row>";
    // A million empty cells put the text in column 1000001. The row follows a good one, hence
    // "fila 2" in the refusal.
    for (int i = 0; i < 1000000; ++i) wide += "<table:table-cell/>";
    wide += "<table:table-cell office:value-type=\"string\"><text:p>1</text:p></table:table-cell></table:table-row>";
    // Ten entities of ten times the one before: 10^10 bytes from a few hundred.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">";
    // a is 10 bytes, b is ten times a, 100 bytes, and so on to j, the tenth, with 10^10.
    for (char c = 'b'; c <= 'j'; ++c) {
        const char previous[] = {'&', static_cast<char>(c - 1), ';', '\0'};
        const char name[] = {c, '\0'};
        laughs.append("<!ENTITY ").append(name).append(" \"");
        for (int i = 0; i < 10; ++i) laughs.append(previous);
        laughs.append("\">");
    }
    laughs += "]><d>&j;</d>";
    std::vector<ZipMember> many;
    // The bound is inclusive: 0 to 10000 makes 10001 parts, one too many.
    for (int i = 0; i <= 10000; ++i) many.push_back({std::to_string(i) + ".xml", "", false});
    const std::string sound = ods_with(one_isbn_row);
    const std::string not_a_workbook = "no es un libro .ods ni .xlsx que se pueda leer: está dañado o es de otro tipo";
    // The bomb is 80 MiB of blanks against a limit of 64. In long.ods one element stands for
    // 1048576 empty rows, so the real row after it is number 1048577. The cut takes the zip's
    // closing record, by which readers find the parts.
    return {
        {"bomb.ods", ods_with(one_isbn_row + std::string(80 * 1024 * 1024, ' ')),
         "el libro pasa de 64 MiB, o una de sus partes al descomprimirla"},
        {"laughs.ods", ods_with(laughs, true),
         "el libro declara entidades XML (DOCTYPE), que ninguna hoja de cálculo escribe"},
        {"wide.ods", ods_with(one_isbn_row + wide), "fila 2: más de 16384 columnas"},
        {"long.ods",
         ods_with("<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell/></table:table-row>" +
                  one_isbn_row),
         "la hoja pasa de 1048576 filas"},
        {"many.ods", make_zip(many), "el libro tiene más de 10000 partes"},
        {"cut.ods", sound.substr(0, sound.size() - 30), not_a_workbook},
        {"other.ods", make_zip({{"a.txt", "9788473055581"}}), not_a_workbook},
    };
}

}  // namespace testing_support
