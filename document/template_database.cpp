/*
 * Streams one template file through expat in blocks and turns its start and end tags into
 * templates and paper sizes, checking each value as it is read. The tag callbacks go through
 * guarded to one Reader, which holds the state between them: the nesting depth, the open template
 * and its label. Reader's start counts the depth up and its end counts it down, so both must see
 * the same elements, skipped ones included. The first exception in a callback ends the parse and
 * is thrown again by read_template_file, outside expat's frames.
 */
#include "document/template_database.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "symbol/millimetres.h"

namespace label {
namespace {

struct Unit {
    std::string_view name;
    double millimetres;
};
// gLabels' length units: points (also a bare number), inches (72 points),
// millimetres, centimetres and picas (a sixth of an inch).
constexpr double kMillimetresPerInch = 72 / kPointsPerMillimetre;
// The static_assert below picks entries 0, 2 and 5, so their order matters. Names are matched
// exactly: "MM" is no unit.
constexpr Unit kUnits[] = {
    {"pt", 1 / kPointsPerMillimetre}, {"", 1 / kPointsPerMillimetre}, {"in", kMillimetresPerInch},
    {"mm", 1}, {"cm", 10}, {"pc", kMillimetresPerInch / 6},
};
// The same factors as written out before, bit for bit: templates keep their sizes.
static_assert(kUnits[0].millimetres == 25.4 / 72 && kUnits[2].millimetres == 25.4 && kUnits[5].millimetres == 25.4 / 6);

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The elements read; every other is passed over with what it holds.
enum class Root { kNone, kTemplates, kPapers, kOther };

struct Reader {
    Reader(XML_Parser parsing, TemplateFileContents& into, long room_left)
        : parser(parsing), contents(into), room(room_left) {}
    XML_Parser parser;
    TemplateFileContents& contents;
    long room;
    Root root = Root::kNone;
    int depth = 0;
    // Points into contents.templates, where a push_back may move the elements; it stays good
    // because templates are added only at depth 2, where start sets it anew at once.
    DatabaseTemplate* current = nullptr;  // the template being read
    int label_depth = 0;                  // the depth of its first label element, 0 outside it
    bool label_done = false;              // its first label element is read: later ones are not its
    bool label_has_layout = false;
    long label_line = 0;
    std::string label_element;
    long label_cells = 0;
    std::exception_ptr failure;
    // How far the parser has got (where its last event began) and how much
    // it has been given: the difference is an unfinished token.
    std::uint64_t reached = 0;
    std::uint64_t given = 0;

    long line() const { return static_cast<long>(XML_GetCurrentLineNumber(parser)); }
    [[noreturn]] void fail(TemplateFault fault, std::string_view element = {}, std::string_view attribute = {},
                           std::string_view value = {}) const {
        throw TemplateFileError(fault, line(), std::string(element), std::string(attribute), std::string(value));
    }

    // Expat hands over names and values in turn, ended by a null pointer, hence the step of two.
    static const char* attribute(const char** attributes, std::string_view name) {
        for (const char** at = attributes; *at != nullptr; at += 2)
            if (name == at[0]) return at[1];
        return nullptr;
    }
    std::string text(const char** attributes, std::string_view name) const {
        const char* value = attribute(attributes, name);
        return value == nullptr ? std::string() : std::string(value);
    }
    // Only an absent attribute fails here: an empty one passes as an empty text.
    std::string required_text(const char** attributes, std::string_view element, std::string_view name) const {
        const char* value = attribute(attributes, name);
        if (value == nullptr) fail(TemplateFault::kMissing, element, name);
        return value;
    }
    // A length in mm: absent or empty gives `fallback` (none: it is
    // required); at least 0, and more where `positive`.
    double length(const char** attributes, std::string_view element, std::string_view name,
                  std::optional<double> fallback, bool positive) const {
        const char* value = attribute(attributes, name);
        if (value == nullptr || trimmed(value).empty()) {
            if (!fallback) fail(TemplateFault::kMissing, element, name);
            return *fallback;
        }
        double millimetres = 0;
        if (!template_length(value, millimetres)) fail(TemplateFault::kNotALength, element, name, value);
        // The order of the checks picks the fault reported: with positive set, 0 and -3 both give
        // kNotPositive; without it 0 passes and -3 gives kNegative. A fallback has already been
        // returned above, unchecked.
        if (millimetres > kMostTemplateLengthMm) fail(TemplateFault::kTooLong, element, name, value);
        if (positive && !(millimetres > 0)) fail(TemplateFault::kNotPositive, element, name, value);
        if (millimetres < 0) fail(TemplateFault::kNegative, element, name, value);
        return millimetres;
    }
    int count(const char** attributes, std::string_view element, std::string_view name) const {
        const std::string value = required_text(attributes, element, name);
        const std::string_view digits = trimmed(value);
        int number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The number must use up the whole trimmed text: "3" passes, while "3.5", "+3" and a
        // number too large for int are refused.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number < 1 ||
            number > kMostCellsPerPage)
            fail(TemplateFault::kBadCount, element, name, value);
        return number;
    }
    void take_room() {
        if (room-- <= 0) fail(TemplateFault::kTooManyTemplates);
    }

    void start(std::string_view name, const char** attributes) {
        // Counted before any early return, since end takes one off for every element, including
        // those passed over.
        if (++depth > kMostTemplateDepth) fail(TemplateFault::kTooDeep, name);
        if (depth == 1) {
            root = name == "Glabels-templates"     ? Root::kTemplates
                   : name == "Glabels-paper-sizes" ? Root::kPapers
                                                   : Root::kOther;
            return;
        }
        if (root == Root::kPapers && depth == 2 && name == "Paper-size") {
            take_room();
            PaperSize paper;
            paper.id = required_text(attributes, name, "id");
            paper.name = text(attributes, "_name");
            if (paper.name.empty()) paper.name = text(attributes, "name");
            paper.width = length(attributes, name, "width", std::nullopt, true);
            paper.height = length(attributes, name, "height", std::nullopt, true);
            contents.papers.push_back(std::move(paper));
            return;
        }
        if (root != Root::kTemplates) return;
        if (depth == 2 && name == "Template") {
            take_room();
            DatabaseTemplate read;
            read.line = line();
            read.brand = required_text(attributes, name, "brand");
            read.part = required_text(attributes, name, "part");
            read.equiv = text(attributes, "equiv");
            read.description = text(attributes, "_description");
            if (read.description.empty()) read.description = text(attributes, "description");
            read.size = text(attributes, "size");
            if (read.size.empty()) read.size = "Other";
            // Any other size is a paper's id, so width and height on the element are then left
            // unread and stay 0.
            if (read.size == "Other" || read.size == "roll") {
                // An equivalent takes its paper from the other; a roll's
                // length may be its labels' own.
                const bool given = read.equiv.empty(), sheet = read.size == "Other";
                const std::optional<double> none;
                // Without an equiv, "Other" needs a width and a height above 0, and "roll" only
                // the width, an absent height becoming 0. With an equiv both may be absent and
                // become 0, though a negative one is still refused.
                read.paper_width = length(attributes, name, "width", given ? none : 0.0, given);
                read.paper_height = length(attributes, name, "height", given && sheet ? none : 0.0, given && sheet);
            }
            contents.templates.push_back(std::move(read));
            current = &contents.templates.back();
            label_done = false;
            return;
        }
        if (current == nullptr) return;
        if (depth == 3 && name.starts_with("Label-")) {
            if (label_done) return;
            DatabaseTemplate& read = *current;
            if (name == "Label-rectangle") {
                read.shape = LabelShape::kRectangle;
                read.label_width = length(attributes, name, "width", std::nullopt, true);
                read.label_height = length(attributes, name, "height", std::nullopt, true);
            } else if (name == "Label-continuous") {
                read.shape = LabelShape::kContinuous;
                read.label_width = length(attributes, name, "width", std::nullopt, true);
                // default_height wins wherever it is present, even empty, which then fails as
                // missing without a look at min_height.
                const char* default_height = attribute(attributes, "default_height");
                read.label_height =
                    length(attributes, name, default_height != nullptr ? "default_height" : "min_height", std::nullopt, true);
            } else if (name == "Label-round" || name == "Label-cd") {
                read.shape = name == "Label-round" ? LabelShape::kRound : LabelShape::kCd;
                // The label's box is the diameter each way: a radius of 0.5in is 12.7 mm and gives
                // 25.4 by 25.4.
                read.label_width = read.label_height = 2 * length(attributes, name, "radius", std::nullopt, true);
            } else if (name == "Label-ellipse") {
                read.shape = LabelShape::kElliptical;
                read.label_width = length(attributes, name, "width", std::nullopt, true);
                read.label_height = length(attributes, name, "height", std::nullopt, true);
            } else {
                return;  // a shape of a later format: passed over
            }
            // From here until the matching end tag, Layouts directly inside belong to this label.
            // Its line and name are kept because a missing Layout shows only at that end tag.
            label_depth = depth;
            label_has_layout = false;
            label_line = line();
            label_element = name;
            label_cells = 0;
            return;
        }
        if (label_depth != 0 && depth == label_depth + 1 && name == "Layout") {
            DatabaseTemplate& read = *current;
            SheetGrid grid;
            grid.columns = count(attributes, name, "nx");
            grid.rows = count(attributes, name, "ny");
            // The limit is on the sum over the label's Layouts: once they have used it up, even a
            // 1 by 1 grid more is refused.
            if (grid.cells() > kMostCellsPerPage - label_cells) fail(TemplateFault::kTooManyCells, name);
            label_cells += grid.cells();
            grid.left = length(attributes, name, "x0", 0.0, false);
            grid.top = length(attributes, name, "y0", 0.0, false);
            grid.column_pitch = length(attributes, name, "dx", 0.0, false);
            grid.row_pitch = length(attributes, name, "dy", 0.0, false);
            // A pitch means nothing along a single column or row: the label's
            // own size there, which the sheet's check of overlaps takes.
            if (grid.columns == 1) grid.column_pitch = read.label_width;
            if (grid.rows == 1) grid.row_pitch = read.label_height;
            read.grids.push_back(grid);
            label_has_layout = true;
        }
    }

    void end() {
        // depth is still that of the closing element, as it drops only at the end of the method;
        // this matches the label's own end tag and not its children's.
        if (label_depth != 0 && depth == label_depth) {
            if (!label_has_layout)
                throw TemplateFileError(TemplateFault::kNoLayout, label_line, label_element);
            label_depth = 0;
            label_done = true;
        }
        // Dropped before another template can be added, and so that elements beside the templates
        // find none open.
        if (depth == 2) current = nullptr;
        --depth;
    }
};

// Expat's callbacks: C frames, which no exception may cross. A failure is
// kept and the parse stopped; it is thrown once expat has returned.
void note_position(Reader& reader) {
    reader.reached = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(reader.parser));
}

template <typename Call>
void guarded(void* data, Call call) {
    Reader& reader = *static_cast<Reader*>(data);
    note_position(reader);
    // Expat may still deliver some callbacks after XML_StopParser, such as the end of an empty
    // element; they must not work on a Reader that has failed or replace the first failure.
    if (reader.failure) return;
    try {
        call(reader);
    } catch (...) {
        reader.failure = std::current_exception();
        XML_StopParser(reader.parser, XML_FALSE);
    }
}

void on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    guarded(data, [&](Reader& reader) { reader.start(name, attributes); });
}
void on_end(void* data, const XML_Char*) {
    guarded(data, [](Reader& reader) { reader.end(); });
}
// Expat calls this as the DOCTYPE opens, ahead of the declarations inside it, so the file is
// refused before an entity can be used.
void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    guarded(data, [](Reader& reader) { reader.fail(TemplateFault::kDeclaration); });
}
void on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
               const XML_Char*, const XML_Char*) {
    guarded(data, [](Reader& reader) { reader.fail(TemplateFault::kDeclaration); });
}

// Whatever else the file holds (text between elements, comments): only
// how far it has got.
void on_other(void* data, const XML_Char*, int) { note_position(*static_cast<Reader*>(data)); }

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

bool template_length(std::string_view text, double& millimetres) {
    text = trimmed(text);
    double number = 0;
    // from_chars reads a decimal point whatever the locale and stops at the first character it
    // cannot use: "9pt" leaves "pt" and gives 9 * 25.4 / 72 = 3.175 mm, while "63,5mm" leaves
    // ",5mm", which is no unit.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars also accepts "inf" and "nan", which isfinite turns away. Negative numbers pass
    // and are left to the caller.
    if (text.empty() || error != std::errc() || !std::isfinite(number)) return false;
    const std::string_view unit = trimmed(text.substr(static_cast<std::size_t>(end - text.data())));
    for (const Unit& known : kUnits) {
        if (unit != known.name) continue;
        millimetres = number * known.millimetres;
        return std::isfinite(millimetres);
    }
    return false;
}

// Entries added before a throw stay in contents, so a caller that catches one holds a partial
// reading.
void read_template_file(text::ByteSource& source, TemplateFileContents& contents, long room) {
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) throw std::bad_alloc();
    Reader reader(parser.get(), contents, room);
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetStartDoctypeDeclHandler(parser.get(), on_doctype);
    XML_SetEntityDeclHandler(parser.get(), on_entity);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    // Without a default handler, a long run of text between elements would leave reached behind
    // and look like one unfinished token.
    XML_SetDefaultHandlerExpand(parser.get(), on_other);
    char buffer[1 << 16];
    for (;;) {
        const std::size_t size = source.read(buffer, sizeof buffer);
        reader.given += size;
        // A read of 0 bytes is the end and makes this the final call, in which expat reports a
        // document left open or empty.
        const XML_Status status = XML_Parse(parser.get(), buffer, static_cast<int>(size), size == 0);
        // Looked at before the status: a parse stopped by guarded also returns an error, and would
        // pass for kNotXml.
        if (reader.failure) std::rethrow_exception(reader.failure);
        if (status != XML_STATUS_OK) {
            if (XML_GetErrorCode(parser.get()) == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
            throw TemplateFileError(TemplateFault::kNotXml, static_cast<long>(XML_GetCurrentLineNumber(parser.get())));
        }
        // With reached at 1,000 and full blocks of 65,536 bytes, 16 blocks (1,048,576) pass and
        // the 17th (1,114,112) is past 1,000 + 1,048,576.
        if (reader.given > reader.reached + kMostTemplateTokenBytes)
            throw TemplateFileError(TemplateFault::kLongToken, static_cast<long>(XML_GetCurrentLineNumber(parser.get())));
        if (size == 0) return;
    }
}

}  // namespace label
