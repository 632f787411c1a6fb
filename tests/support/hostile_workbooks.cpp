/*
 * Builds, in memory, workbooks that a reader has to refuse, each paired with the refusal text
 * expected for it. Two wrappers supply the package parts around a sheet's row XML, so most cases
 * spell out just the rows that matter; make_zip turns the parts into an archive. Some cases step
 * over a single size limit, others are damaged or hold no workbook at all. Row text is pasted in
 * unescaped, so it must already be XML.
 */
#include "tests/support/hostile_workbooks.h"

#include "tests/support/zip_maker.h"

namespace testing_support {

// With `whole` the text becomes content.xml untouched. A DOCTYPE has to stand before the root
// element, so a case that declares one can't go through the wrapper, which would put it inside the
// table.
std::string ods_with(const std::string& rows, bool whole) {
    const std::string content =
        whole ? rows
              : "<?xml version=\"1.0\"?><office:document-content "
                "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
                "<table:table table:name=\"H\">" +
                    rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
    // OpenDocument wants mimetype as the package's first member, so keep this order.
    return make_zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false}, {"content.xml", content}});
}

// A reader finds the sheet by following links: _rels/.rels leads to xl/workbook.xml, whose sheet
// names r:id r1, and the workbook's own .rels resolves that r1 to sheet1.xml, relative to xl/. The
// two r1 ids belong to different .rels files and don't clash. Renaming a part means changing the
// link that leads to it.
std::string xlsx_with(const std::string& rows) {
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return make_zip({
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"r1\" Type=\"" + relationships +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns:r=\"" + relationships +
                                "\"><sheets><sheet name=\"H\" sheetId=\"1\" r:id=\"r1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"r1\" Type=\"" +
                                           relationships + "/worksheet\" Target=\"sheet1.xml\"/></Relationships>"},
        {"xl/sheet1.xml", "<?xml version=\"1.0\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
    });
}

std::vector<HostileWorkbook> hostile_workbooks() {
    const std::string one_isbn_row =
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>9788473055581</text:p>"
        "</table:table-cell></table:table-row>";
    std::string wide = "<table:table-row>";
    // The empty cells are written out one by one, not as a repeat count, so the text lands in
    // column 1000001. The row is used after one_isbn_row, which is why its refusal names row 2.
    for (int i = 0; i < 1000000; ++i) wide += "<table:table-cell/>";
    wide += "<table:table-cell office:value-type=\"string\"><text:p>1</text:p></table:table-cell></table:table-row>";
    // Ten entities of ten times the one before: 10^10 bytes from a few hundred.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">";
    // For c = 'b' this appends an entity b made of ten references to a, 100 bytes once expanded; c
    // then gives 1000, and so on up to j.
    for (char c = 'b'; c <= 'j'; ++c) {
        const char previous[] = {'&', static_cast<char>(c - 1), ';', '\0'};
        const char name[] = {c, '\0'};
        laughs.append("<!ENTITY ").append(name).append(" \"");
        for (int i = 0; i < 10; ++i) laughs.append(previous);
        laughs.append("\">");
    }
    laughs += "]><d>&j;</d>";
    std::vector<ZipMember> many;
    // The bound is inclusive: 0 to 10000 makes 10001 members, one more than the refusal allows.
    for (int i = 0; i <= 10000; ++i) many.push_back({std::to_string(i) + ".xml", "", false});
    // Kept in a variable because cut.ods is this same workbook less its last 30 bytes. A ZIP's end
    // record stands last and takes 22 bytes when it has no comment, so the cut reaches it.
    const std::string sound = ods_with(one_isbn_row);
    const std::string not_a_workbook = "no es un libro .ods ni .xlsx que se pueda leer: está dañado o es de otro tipo";
    // The numbers are chosen so that one limit is passed at a time. long.ods has 1048576 empty
    // rows and then the ISBN's, one too many. repeated.ods stays within both rows (1048575) and
    // columns (1 + 16382 + 1 = 16384), so the product alone is too large. XFE is column 16385, one
    // past XFD. Changing a limit in the program means changing both the input and its text here.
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
        // An ISBN and a cell at XFD, the row repeated to the sheet's end: a
        // few hundred bytes that would give 17 thousand million cells.
        {"repeated.ods",
         ods_with("<table:table-row table:number-rows-repeated=\"1048575\">"
                  "<table:table-cell office:value-type=\"string\"><text:p>9788473055581</text:p></table:table-cell>"
                  "<table:table-cell table:number-columns-repeated=\"16382\"/>"
                  "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
                  "</table:table-row>"),
         "la hoja pasa de 16777216 celdas, contadas sus filas y columnas repetidas"},
        // A start tag of 8 MiB of blanks: one token, scanned again at every block.
        {"blanks.ods", ods_with(one_isbn_row + "<table:table-row" + std::string(8 * 1024 * 1024, ' ') + "/>"),
         "una marca XML del libro pasa de 1 MiB"},
        {"past-xfd.xlsx",
         xlsx_with("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>9788473055581</t></is></c>"
                   "<c r=\"XFE1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"),
         not_a_workbook},
        {"cut.ods", sound.substr(0, sound.size() - 30), not_a_workbook},
        {"other.ods", make_zip({{"a.txt", "9788473055581"}}), not_a_workbook},
    };
}

}  // namespace testing_support
