/*
 * Opens the package, tells its format, and gives the rows of one sheet on demand. start() sets up
 * either an OdsSheet or an XlsxSheet and an XmlPart that feeds it; next() reads the part on until
 * the sheet's RowBuilder has a row ready. A sheet name that is not there is found in start() for
 * Office Open XML, but for OpenDocument only once next() has read the content to its end.
 */
#include "workbook/workbook_rows.h"

#include "workbook/ods_sheet.h"
#include "workbook/workbook_problem.h"
#include "workbook/xlsx_sheet.h"
#include "workbook/xml_parts.h"
#include "workbook/zip_archive.h"

namespace workbook {

// The order of the members matters: zip is built from *memory, and part from zip and one of the
// sheets. They are destroyed in reverse, so each goes before what it was built on.
struct WorkbookRows::Reading {
    explicit Reading(ZipSource& source) : zip(source) {}
    explicit Reading(std::unique_ptr<ZipSource> owned) : memory(std::move(owned)), zip(*memory) {}
    std::unique_ptr<ZipSource> memory;  // the bytes given, where they were
    ZipArchive zip;
    Format format = Format::kOpenDocument;
    SharedStrings strings;
    std::unique_ptr<OdsSheet> ods;
    std::unique_ptr<XlsxSheet> xlsx;
    std::unique_ptr<XmlPart> part;
    bool ended = false;
    // Needs start() to have set one of the two sheets; if it throws, the constructor does too and
    // no reader exists.
    RowBuilder& rows() { return ods ? ods->rows() : xlsx->rows(); }
};

namespace {

[[noreturn]] void no_such_sheet(std::vector<std::string> names) {
    WorkbookProblem problem{WorkbookProblem::Kind::kNoSuchSheet};
    problem.names = std::move(names);
    throw problem;
}

}  // namespace

WorkbookRows::WorkbookRows(std::string_view bytes, const std::string& sheet)
    : reading_(new Reading(std::make_unique<MemoryZipSource>(bytes))) {
    start(sheet);
}

WorkbookRows::WorkbookRows(ZipSource& source, const std::string& sheet) : reading_(new Reading(source)) { start(sheet); }

void WorkbookRows::start(const std::string& sheet) {
    Reading& reading = *reading_;
    const std::string mimetype = reading.zip.read_whole(kOdsMimetypeMember, kOdsMimetype.size() + 16);
    // Compares the beginning alone, so a longer type, such as the one for spreadsheet templates,
    // is read as OpenDocument too.
    if (mimetype.substr(0, kOdsMimetype.size()) == kOdsMimetype) {
        reading.ods = std::make_unique<OdsSheet>(sheet);
        reading.part = std::make_unique<XmlPart>(reading.zip, kOdsContent, *reading.ods);
        return;
    }
    if (!reading.zip.has(kOoxmlContentTypes)) throw WorkbookProblem{WorkbookProblem::Kind::kNotAWorkbook};
    const XlsxBook book = read_xlsx_book(reading.zip);
    if (book.sheets.empty()) throw WorkbookProblem{WorkbookProblem::Kind::kNotAWorkbook};
    const XlsxBook::Sheet* chosen = &book.sheets.front();
    if (!sheet.empty()) {
        chosen = nullptr;
        // The first sheet of that name is taken, as OdsSheet does with its tables.
        for (const XlsxBook::Sheet& each : book.sheets)
            if (each.name == sheet && !chosen) chosen = &each;
        if (!chosen) {
            std::vector<std::string> names;
            for (const XlsxBook::Sheet& each : book.sheets) names.push_back(each.name);
            no_such_sheet(std::move(names));
        }
    }
    reading.format = Format::kOfficeOpenXml;
    // Read before the sheet's part, because cells refer to these texts by number.
    reading.strings.read(reading.zip, book.shared_strings);
    reading.xlsx = std::make_unique<XlsxSheet>(reading.strings, cell_formats(reading.zip, book.styles));
    reading.part = std::make_unique<XmlPart>(reading.zip, chosen->part, *reading.xlsx);
}

// Defined here, where Reading is complete: unique_ptr cannot delete it from the header.
WorkbookRows::~WorkbookRows() = default;

Format WorkbookRows::format() const { return reading_->format; }

std::optional<Row> WorkbookRows::next() {
    Reading& reading = *reading_;
    // Tested before reading on, so the copies of a repeated row are all given first, and a row
    // completed by the last read is still given after `ended` is set.
    while (!reading.rows().ready()) {
        if (reading.ended) return std::nullopt;
        if (!reading.part->read_on()) {
            // Set before the throw below, so a later call returns none and does not read again.
            reading.ended = true;
            if (reading.ods && !reading.ods->found()) no_such_sheet(reading.ods->names());
        }
    }
    return reading.rows().take();
}

}  // namespace workbook
