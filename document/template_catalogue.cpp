/*
 * Gathers sheet templates into one list, the built-in ones first and then those of gLabels' XML
 * files, and answers lookups by name and searches by text. Loading takes two passes: every file is
 * read before an entry is made, because a template may name a paper or an equivalent template that
 * stands in another file. Database entries are indexed by their maker and code in template_key's
 * form, the same form find and search bring their text to. Both hand out pointers into the
 * catalogue's own list, so these last only while that list stays unchanged.
 */
#include "document/template_catalogue.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "host/host_error.h"
#include "text/ascii_case.h"

namespace label {
namespace {

// Where gLabels installs its templates, under a data directory.
constexpr std::string_view kInstalledFolders[] = {"libglabels-3.0/templates/", "glabels-qt/templates/"};

// ISO 216 A4 and ANSI Letter, for a template file read without gLabels'
// paper sizes beside it.
const PaperSize kKnownPapers[] = {{"A4", "A4", 210, 297}, {"US-Letter", "Letter", 215.9, 279.4}};

// The ending counts in any case, and a name that is nothing but ".xml" is not taken.
bool ends_with_xml(std::string_view name) { return name.size() > 4 && text::ascii_lower_case(name.substr(name.size() - 4)) == ".xml"; }

// Either kind of slash at the folder's end is accepted as it is, and an empty folder leaves the
// bare name.
std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path + std::string(name);
}

struct ReadFile {
    std::string path;
    TemplateFileContents contents;
};

// Both kinds of failure leave here as a TemplateFileError carrying the path, so one bad file ends
// the whole load. The file is added to `read` only after it has been read through.
void read_file(host::FileSystem& files, const std::string& path, std::vector<ReadFile>& read, long& room) {
    ReadFile file{path, {}};
    try {
        const std::unique_ptr<host::InputFile> input = files.open_for_reading(path);
        read_template_file(*input, file.contents, room);
    } catch (TemplateFileError& error) {
        error.file = path;
        throw;
    } catch (const host::HostError&) {
        TemplateFileError error(TemplateFault::kUnreadable, 0);
        error.file = path;
        throw error;
    }
    // Papers count against the room as well as templates, and the room is shared by all files:
    // what one file uses, the next one no longer has.
    room -= static_cast<long>(file.contents.templates.size() + file.contents.papers.size());
    read.push_back(std::move(file));
}

void read_folder(host::FileSystem& files, const std::string& folder, std::vector<ReadFile>& read, long& room) {
    for (const std::string& name : files.file_names(folder))
        if (ends_with_xml(name)) read_file(files, joined(folder, name), read, room);
}

// The sheet a database template is made on, its size and labels resolved.
// False where its paper is none the files name.
bool make_sheet(const DatabaseTemplate& source, const std::unordered_map<std::string, PaperSize>& papers,
                TemplateEntry& entry) {
    SheetTemplate& sheet = entry.sheet;
    const std::string name = entry.brand + " " + entry.part;
    const bool one_cell = source.grids.size() == 1 && source.grids.front().cells() == 1 &&
                          source.grids.front().left == 0 && source.grids.front().top == 0;
    constexpr double kSlack = 0.01;  // mm
    // A page cut to its single label is a roll in all but name. The slack absorbs rounding in the
    // sizes: paper 59 mm high and a label of 58.995 mm still count as equal.
    const bool page_is_label = source.size == "Other" && one_cell &&
                               std::abs(source.paper_width - source.label_width) <= kSlack &&
                               std::abs(source.paper_height - source.label_height) <= kSlack;
    // For these the source's paper and grids are dropped, and the label's size alone makes the
    // page.
    if (source.shape == LabelShape::kContinuous || source.size == "roll" || page_is_label) {
        sheet = roll_template(name, source.label_width, source.label_height);
        return true;
    }
    sheet.name = name;
    sheet.label_width = source.label_width;
    sheet.label_height = source.label_height;
    sheet.grids = source.grids;
    if (source.size == "Other") {
        sheet.paper = "Other";
        sheet.paper_width = source.paper_width;
        sheet.paper_height = source.paper_height;
        return true;
    }
    // A paper found neither in the files nor among the known ones has no size to lay the grid on,
    // so the caller leaves the template out.
    const auto paper = papers.find(source.size);
    if (paper == papers.end()) return false;
    sheet.paper = paper->second.id == "US-Letter" ? "Letter" : paper->second.id;
    sheet.paper_width = paper->second.width;
    sheet.paper_height = paper->second.height;
    return true;
}

}  // namespace

TemplateCatalogue::TemplateCatalogue() {
    for (const SheetTemplate& builtin : builtin_sheet_templates())
        entries_.push_back(TemplateEntry{.sheet = builtin, .brand = builtin.brand, .part = builtin.name,
                                         .description = {}, .shape = LabelShape::kRectangle, .builtin = true,
                                         .file = {}, .line = 0});
}

TemplateCatalogue TemplateCatalogue::load(host::FileSystem& files, const std::vector<std::string>& paths) {
    TemplateCatalogue catalogue;
    std::vector<ReadFile> read;
    long room = kMostDatabaseTemplates;
    if (paths.empty()) {
        for (const std::string& data : files.data_directories())
            for (const std::string_view folder : kInstalledFolders) {
                // No separator is put in between, so a data directory has to come with its own at
                // the end.
                const std::string place = data + std::string(folder);
                // A folder is listed among the places only if at least one file was read from it.
                const std::size_t before = read.size();
                read_folder(files, place, read, room);
                if (read.size() != before) catalogue.places_.push_back(place);
            }
    }
    catalogue.places_.insert(catalogue.places_.end(), paths.begin(), paths.end());
    for (const std::string& path : paths) {
        if (files.is_directory(path)) {
            read_folder(files, path, read, room);
        } else if (files.is_file(path)) {
            // A file named outright is read whatever its ending; the ".xml" test applies to the
            // contents of folders.
            read_file(files, path, read, room);
        } else {
            TemplateFileError error(TemplateFault::kNoSuchFile, 0);
            error.file = path;
            throw error;
        }
    }

    std::unordered_map<std::string, PaperSize> papers;
    // The pointers lead into `read`, which must not grow or be moved from while this map is in
    // use.
    std::unordered_map<std::string, const DatabaseTemplate*> parts;  // maker and code, for "equiv"
    for (const ReadFile& file : read) {
        catalogue.files_.push_back(file.path);
        // emplace keeps what is already there, so the file read first decides a paper's size, and
        // likewise which template an "equiv" leads to.
        for (const PaperSize& paper : file.contents.papers) papers.emplace(paper.id, paper);
        for (const DatabaseTemplate& source : file.contents.templates)
            parts.emplace(template_key(source.brand + source.part), &source);
    }
    // Added last, so that a size given by the files wins over these.
    for (const PaperSize& paper : kKnownPapers) papers.emplace(paper.id, paper);

    for (const ReadFile& file : read) {
        for (const DatabaseTemplate& source : file.contents.templates) {
            const std::string key = template_key(source.brand + source.part);
            // find asks sheet_template first, so an entry under a name it already understands
            // could not be reached by that name. Of several templates with one key, the first that
            // yields a sheet is kept.
            if (catalogue.database_keys_.count(key) != 0 || sheet_template(source.brand + " " + source.part)) continue;
            const DatabaseTemplate* labels = &source;
            // Follows "equiv" within one maker to the template that has the grids. Eight links are
            // followed at most, which also ends a circle: with A equal to B and B to A, the walk
            // stops with "equiv" still set, and the check below drops the template.
            for (int step = 0; labels != nullptr && !labels->equiv.empty() && step < 8; ++step) {
                const auto named = parts.find(template_key(labels->brand + labels->equiv));
                labels = named == parts.end() ? nullptr : named->second;
            }
            if (labels == nullptr || !labels->equiv.empty() || labels->grids.empty()) continue;
            // Code, file and line stay the template's own, while shape and sheet come from the one
            // it equals. Brand and part must be set before make_sheet, which builds the sheet's
            // name from them.
            TemplateEntry entry{.sheet = {}, .brand = source.brand, .part = source.part,
                                .description = source.description.empty() ? labels->description : source.description,
                                .shape = labels->shape, .builtin = false, .file = file.path, .line = source.line};
            if (!make_sheet(*labels, papers, entry)) continue;
            // The size before the push is the index the entry is about to get. An index stays
            // right when the vector grows, where a pointer would not.
            catalogue.database_keys_.emplace(key, catalogue.entries_.size());
            catalogue.entries_.push_back(std::move(entry));
        }
    }
    return catalogue;
}

const TemplateEntry* TemplateCatalogue::find(std::string_view name) const {
    if (const std::optional<SheetTemplate> builtin = sheet_template(name)) {
        // sheet_template returns a template of its own, so the entry is recognized by its name.
        for (const TemplateEntry& entry : entries_)
            if (entry.builtin && entry.sheet.name == builtin->name) return &entry;
        return nullptr;  // a custom sheet or a roll: no entry of the catalogue
    }
    const auto found = database_keys_.find(template_key(name));
    return found == database_keys_.end() ? nullptr : &entries_[found->second];
}

namespace {

// One figure of a size as typed: its value and how closely it was given
// (half its last decimal place: "63,5" means 63.45 to 63.55, "64" 63.5 to 64.5).
struct TypedFigure {
    double value = 0, slack = 0;
    bool whole = false;  // no decimals: a grid's count too
    // The lower end belongs to the range and the upper does not, so 63.55 is "63,6" and not
    // "63,5". Moving both ends down by 1e-9 keeps binary rounding from pushing a figure across its
    // bound.
    bool means(double figure) const { return figure >= value - slack - 1e-9 && figure < value + slack - 1e-9; }
};

std::optional<TypedFigure> typed_figure(std::string_view text) {
    TypedFigure figure{.value = 0, .slack = 0.5, .whole = true};
    std::size_t digits = 0;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (point) {
                // The slack is half of the current decimal place, so twice the slack is that
                // place's worth. For "63,5" it falls from 0.5 to 0.05, and the 5 adds 5 × 0.05 × 2
                // = 0.5.
                figure.slack /= 10;
                figure.value += (c - '0') * figure.slack * 2;
            } else {
                figure.value = figure.value * 10 + (c - '0');
            }
            if (++digits > 9) return std::nullopt;
        } else if ((c == ',' || c == '.') && !point && digits > 0) {
            point = true;
            figure.whole = false;
        } else {
            return std::nullopt;
        }
    }
    // The digit count is tested first, so back() is not called on an empty text.
    if (digits == 0 || text.back() == ',' || text.back() == '.') return std::nullopt;
    return figure;
}

// A size or a grid as a shop types it: "63,5x38,1", "63.5 x 38.1", "70×37",
// "3x8"; none for any other text.
struct TypedSize {
    TypedFigure across, down;
};

std::optional<TypedSize> typed_size(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        // The multiplication sign is two bytes in UTF-8; the extra step passes over the second.
        if (text.substr(i, 2) == "\xc3\x97") {  // ×
            plain += 'x';
            ++i;
            continue;
        }
        plain += text[i] == 'X' ? 'x' : text[i];
    }
    const std::size_t by = plain.find('x');
    // Exactly one "x" is allowed. A missing figure on either side, as in "70x", is refused by
    // typed_figure.
    if (by == std::string::npos || plain.find('x', by + 1) != std::string::npos) return std::nullopt;
    const auto across = typed_figure(std::string_view(plain).substr(0, by));
    const auto down = typed_figure(std::string_view(plain).substr(by + 1));
    if (!across || !down) return std::nullopt;
    return TypedSize{*across, *down};
}

// Whether an entry's labels are of the size typed (mm), or, for two whole
// numbers, one of its grids is of those columns and rows.
bool has_size(const TemplateEntry& entry, const TypedSize& size) {
    const SheetTemplate& sheet = entry.sheet;
    if (size.across.means(sheet.label_width) && size.down.means(sheet.label_height)) return true;
    // "3x8" may be a grid, but "3,0x8" can only be a size. The two figures are taken in order, so
    // "8x3" does not find a grid of 3 columns and 8 rows.
    if (!size.across.whole || !size.down.whole) return false;
    for (const SheetGrid& grid : sheet.grids)
        if (grid.columns == size.across.value && grid.rows == size.down.value) return true;
    return false;
}

}  // namespace

// Entries come back in catalogue order, each at most once. An empty text is found in every entry's
// words and so lists them all.
std::vector<const TemplateEntry*> TemplateCatalogue::search(std::string_view text) const {
    std::string_view trimmed = text;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    const std::optional<TypedSize> size = typed_size(trimmed);
    // One figure alone: a label's width or height, in either decimal form.
    std::optional<TypedFigure> figure;
    if (!size) figure = typed_figure(trimmed);
    const std::string lower = text::ascii_lower_case(text), key = template_key(text);
    std::vector<const TemplateEntry*> found;
    for (const TemplateEntry& entry : entries_) {
        // An entry that fails by size still gets the text search below: "7160" reads as a figure
        // of 7160 mm, yet it should find the code L7160.
        if ((size && has_size(entry, *size)) ||
            (figure && (figure->means(entry.sheet.label_width) || figure->means(entry.sheet.label_height)))) {
            found.push_back(&entry);
            continue;
        }
        std::string words = text::ascii_lower_case(entry.brand + " " + entry.part + " " + entry.sheet.name + " " + entry.description);
        // The keys themselves hold no blanks, so the blank between them keeps a search from
        // matching across the end of one code and the start of the next.
        std::string keys = template_key(entry.brand + entry.part);
        for (const std::string& code : entry.sheet.codes) {
            words.append(" ").append(code);
            keys.append(" ").append(template_key(entry.brand + code));
        }
        // A text such as "-" has an empty key, which would otherwise be found in every entry.
        if (words.find(lower) != std::string::npos || (!key.empty() && keys.find(key) != std::string::npos))
            found.push_back(&entry);
    }
    return found;
}

}  // namespace label
