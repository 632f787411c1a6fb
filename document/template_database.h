// One file of the label makers' template database, in gLabels' template
// format (the XML of Debian's glabels-data): its templates and paper sizes,
// read as they are written, with nothing resolved yet (another file may
// hold the paper sizes, or the template an "equiv" names).
//
// The reader takes a file as it comes from anywhere: a file that is no
// well-formed XML, declares a DTD or an entity (nothing in the format needs
// one, and an entity can swell a small file without bound), or holds a
// value the format cannot mean (a length that is no number in pt, in, mm, cm
// or pc, negative, zero where a size must be more, or past
// kMostTemplateLengthMm; a grid past kMostCellsPerPage cells; a tag longer
// than kMostTemplateTokenBytes) is refused as a
// whole, with the line it was found at. Whether a grid fits its paper is the
// sheet's own check (sheet_template_problem), made when it is used: the
// database holds templates that do not, and the others are still good.
//
// Threads: plain functions over the caller's data.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/byte_source.h"
#include "document/sheet_template.h"

namespace label {

// The longest length a template may give: 200 inches, a roll's longest page.
inline constexpr double kMostTemplateLengthMm = 5080;
// The bytes of one XML token (a start tag with its attributes, a comment):
// expat scans an unfinished token again at every block, so a long one
// costs time as its square; a template's tags are a few hundred bytes.
inline constexpr std::uint64_t kMostTemplateTokenBytes = 1024 * 1024;
// At most this many templates and paper sizes in all the files read.
inline constexpr long kMostDatabaseTemplates = 100'000;

// The shape of a template's labels. Book labels are printed on rectangles
// and rolls; the others are listed to be refused by name.
enum class LabelShape { kRectangle, kContinuous, kRound, kElliptical, kCd };

struct DatabaseTemplate {
    std::string brand, part, description;
    std::string equiv;  // another part of the brand, whose paper and labels this one has
    std::string size;   // a paper size's id, "Other" (the paper given here), or "roll"
    double paper_width = 0, paper_height = 0;  // mm, for "Other" and "roll"
    LabelShape shape = LabelShape::kRectangle;
    double label_width = 0, label_height = 0;  // mm; a continuous roll's: its default length
    std::vector<SheetGrid> grids;
    long line = 0;  // where it starts in its file
};

struct PaperSize {
    std::string id, name;
    double width = 0, height = 0;  // mm
};

struct TemplateFileContents {
    std::vector<DatabaseTemplate> templates;
    std::vector<PaperSize> papers;
};

// Why a file is refused: the fault, the line it was found at, and the
// element, attribute and value it concerns (where it concerns one).
enum class TemplateFault {
    kNotXml,             // no well-formed XML
    kDeclaration,        // a DTD or an entity declared
    kTooDeep,            // elements nested past kMostTemplateDepth
    kLongToken,          // a token (a tag with its attributes) past kMostTemplateTokenBytes
    kMissing,            // a required attribute missing
    kNotALength,         // a length that is no number with a unit
    kNotPositive,        // a size of 0 or less
    kNegative,           // a length below 0
    kTooLong,            // a length past kMostTemplateLengthMm
    kBadCount,           // nx or ny no whole number from 1 to kMostCellsPerPage
    kTooManyCells,       // a label's grids past kMostCellsPerPage cells
    kTooManyTemplates,   // past kMostDatabaseTemplates
    kNoLayout,           // a label element without a Layout
    kNoSuchFile,         // a path that names no file or folder
    kUnreadable,         // a file the host could not read
};
inline constexpr int kMostTemplateDepth = 32;
struct TemplateFileError : std::runtime_error {
    TemplateFileError(TemplateFault why, long at, std::string of = {}, std::string attribute_named = {},
                      std::string value_given = {})
        : std::runtime_error("a template file refused"),
          fault(why),
          line(at),
          element(std::move(of)),
          attribute(std::move(attribute_named)),
          value(std::move(value_given)) {}
    TemplateFault fault;
    long line;  // 0 for the file as a whole
    std::string element, attribute, value;
    std::string file;  // the path it was read from, as given (set by who opened it)
};

// Reads one file to its end, adding to `contents`; throws TemplateFileError
// (what the file holds) or the source's own errors (reading it).
// `room`: how many more templates and paper sizes may be taken.
void read_template_file(text::ByteSource& source, TemplateFileContents& contents, long room = kMostDatabaseTemplates);

// A length as the format writes it ("63.5mm", "2.625in", "9pt", "0", "1e-16pt"):
// a number, blanks, and a unit (points when none), in mm; false when it is none.
bool template_length(std::string_view text, double& millimetres);

}  // namespace label
