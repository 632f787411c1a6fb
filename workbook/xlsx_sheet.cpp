#include "workbook/xlsx_sheet.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "workbook/workbook_problem.h"

namespace workbook {
namespace {

// Expat may hand over one run of text in several calls, so the limit holds for the sum of the
// pieces. With 3 bytes of room left, "abcde" adds "abc" and later pieces add nothing; the test
// also keeps the subtraction from wrapping.
void append_kept(std::string& text, std::string_view piece) {
    if (text.size() < kCellKeptBytes) text.append(piece.substr(0, kCellKeptBytes - text.size()));
}

// Takes digits only: null, "", "-1", "1.5" and " 7" all give none, so callers can pass on the
// result of attribute() unchecked.
std::optional<std::size_t> whole_number(const char* text) {
    if (!text || !*text) return std::nullopt;
    std::size_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(*c - '0');
        // Leaving here keeps the multiplication from overflowing on long digit runs. All greater
        // numbers become the one value kMostRows + 1.
        if (value > kMostRows + 1) return kMostRows + 1;
    }
    return value;
}

// A relationship's type ends with its kind's name, in the transitional and
// the strict schema alike.
bool has_kind(std::string_view type, std::string_view kind) {
    // The slash must stand right before the kind, so a type ending in "/chartsheet" is no "sheet".
    // The strict size comparison makes sure there is a character to look at there.
    return type.size() > kind.size() && type.substr(type.size() - kind.size()) == kind &&
           type[type.size() - kind.size() - 1] == '/';
}

// The part a relationship's target names, from the folder of the part
// that holds it ("xl/").
std::string part_path(std::string_view folder, std::string_view target) {
    // A target with a leading slash counts from the package's root, so the folder is left out.
    std::string joined = target.substr(0, 1) == "/" ? std::string(target.substr(1)) : std::string(folder) + std::string(target);
    std::vector<std::string> steps;
    // Folder "xl/" with target "../xl/./styles.xml" pushes "xl", pops it, pushes "xl" again, drops
    // "." and pushes "styles.xml", which gives "xl/styles.xml". The last step ends at
    // joined.size(), so start then lies one past it and the loop stops.
    for (std::size_t start = 0; start <= joined.size();) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string step = joined.substr(start, end - start);
        if (step == "..") {
            // A ".." at the root has nothing to remove and is dropped, so the path stays inside
            // the package.
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    std::string path;
    for (const std::string& step : steps) path += (path.empty() ? "" : "/") + step;
    return path;
}

struct Relationship {
    std::string id, type, target;
};

class RelationshipsReader final : public XmlHandler {
public:
    void start(std::string_view name, const char** attributes) override {
        if (local_name(name) != "Relationship") return;
        const char* id = attribute(attributes, "Id");
        const char* type = attribute(attributes, "Type");
        const char* target = attribute(attributes, "Target");
        // An entry lacking any of the three attributes is of no use to the lookups and is left
        // out; entries past kMostParts are dropped without an error.
        if (id && type && target && list.size() < kMostParts) list.push_back({id, type, target});
    }
    void end(std::string_view) override {}
    std::vector<Relationship> list;
};

class WorkbookReader final : public XmlHandler {
public:
    void start(std::string_view name, const char** attributes) override {
        if (local_name(name) != "sheet") return;
        const char* sheet_name = attribute(attributes, "name");
        // The relationship id is written with a namespace prefix, which attribute() ignores. The
        // sheet's own sheetId has a different local name and is not taken for it.
        const char* id = attribute(attributes, "id");
        if (sheet_name && id && sheets.size() < kMostParts) sheets.push_back({sheet_name, id});
    }
    void end(std::string_view) override {}
    std::vector<std::pair<std::string, std::string>> sheets;  // name, relationship
};

// A missing relationships part gives an empty list instead of an error, so read_xlsx_book can
// answer with an empty book.
std::vector<Relationship> relationships(ZipArchive& zip, const std::string& part) {
    RelationshipsReader reader;
    read_xml_part(zip, part, reader, true);
    return reader.list;
}

}  // namespace

XlsxBook read_xlsx_book(ZipArchive& zip) {
    XlsxBook book;
    std::string workbook_part;
    for (const Relationship& relation : relationships(zip, "_rels/.rels"))
        if (has_kind(relation.type, "officeDocument")) workbook_part = part_path("", relation.target);
    // Returning before any sheet is added is how the caller learns that the package holds no
    // workbook.
    if (workbook_part.empty() || !zip.has(workbook_part)) return book;
    const std::size_t slash = workbook_part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : workbook_part.substr(0, slash + 1);
    // A part's relationships lie in a "_rels" folder beside it: "xl/workbook.xml" has folder "xl/"
    // and gives "xl/_rels/workbook.xml.rels". A workbook at the root has folder "" and gives
    // "_rels/workbook.xml.rels".
    const std::string own_rels = folder + "_rels/" + workbook_part.substr(folder.size()) + ".rels";
    const std::vector<Relationship> parts = relationships(zip, own_rels);
    WorkbookReader reader;
    read_xml_part(zip, workbook_part, reader);
    // Walking the sheets in the outer loop keeps the workbook's order, whatever the order of the
    // relationships. A sheet whose id leads to another kind, such as a chart sheet, is left out.
    for (const auto& [name, id] : reader.sheets)
        for (const Relationship& relation : parts)
            if (relation.id == id && has_kind(relation.type, "worksheet"))
                book.sheets.push_back({name, part_path(folder, relation.target)});
    for (const Relationship& relation : parts) {
        if (has_kind(relation.type, "sharedStrings")) book.shared_strings = part_path(folder, relation.target);
        if (has_kind(relation.type, "styles")) book.styles = part_path(folder, relation.target);
    }
    return book;
}

namespace {

// Number formats built into every Office Open XML reader that show an
// exponent (ECMA-376 Part 1, 18.8.30: 11 "0.00E+00", 48 "##0.0E+0").
constexpr std::size_t kScientificBuiltInFormats[] = {11, 48};

// Looks for E or e followed by a sign, outside quoted text. "0.00E+00" matches at its E, while
// 0"E+" does not, because the first quote has set `quoted` by then. The loop stops one short of
// the end since it looks at pairs.
bool has_exponent(std::string_view code) {
    bool quoted = false;
    for (std::size_t i = 0; i + 1 < code.size(); ++i) {
        if (code[i] == '"') quoted = !quoted;
        if (!quoted && (code[i] == 'E' || code[i] == 'e') && (code[i + 1] == '+' || code[i + 1] == '-')) return true;
    }
    return false;
}

class StylesReader final : public XmlHandler {
public:
    void start(std::string_view name, const char** attributes) override {
        const std::string_view local = local_name(name);
        if (local == "numFmt") {
            const std::optional<std::size_t> id = whole_number(attribute(attributes, "numFmtId"));
            const char* code = attribute(attributes, "formatCode");
            // A code longer than any price's is kept only as whether it has an exponent.
            if (id && code && own_.size() < kMostParts) {
                const std::string_view text = code;
                own_[*id] = {has_exponent(text), text.size() <= kMostFormatBytes ? std::string(text) : ""};
            }
        } else if (local == "cellXfs") {
            in_cell_formats_ = true;
        } else if (in_cell_formats_ && local == "xf" && formats_.size() < kMostParts) {
            const std::optional<std::size_t> id = whole_number(attribute(attributes, "numFmtId"));
            formats_.push_back(id.value_or(0));
        }
    }
    void end(std::string_view name) override {
        if (local_name(name) == "cellXfs") in_cell_formats_ = false;
    }
    CellFormats formats() const {
        CellFormats formats;
        // Each number format once: its code (the book's own, else a built-in's),
        // read to apply where it shows literal text.
        std::map<std::size_t, CellFormats::Format> known;
        for (const std::size_t id : formats_) {
            auto found = known.find(id);
            if (found == known.end()) {
                CellFormats::Format format;
                const auto own = own_.find(id);
                const std::string_view code = own != own_.end() ? std::string_view(own->second.code) : built_in_format_code(id);
                format.scientific = own != own_.end() && own->second.exponent;
                for (std::size_t built_in : kScientificBuiltInFormats) format.scientific |= id == built_in;
                if (std::optional<NumberFormat> literal = literal_number_format(code)) {
                    format.literal = formats.literal.size();
                    formats.literal.push_back(std::move(*literal));
                }
                found = known.emplace(id, format).first;
            }
            formats.cells.push_back(found->second);
        }
        return formats;
    }

private:
    static constexpr std::size_t kMostFormatBytes = 1024;
    struct OwnFormat {
        bool exponent = false;
        std::string code;
    };
    bool in_cell_formats_ = false;
    std::vector<std::size_t> formats_;        // each cell format's number format
    std::map<std::size_t, OwnFormat> own_;  // the book's own number formats, by id
};

}  // namespace

CellFormats cell_formats(ZipArchive& zip, const std::string& part) {
    if (part.empty()) return {};
    StylesReader reader;
    read_xml_part(zip, part, reader, true);
    return reader.formats();
}

static_assert(std::uint64_t{kMostSharedStrings} * kCellKeptBytes <= UINT32_MAX, "a shared string's end fits 32 bits");

class SharedStringsReader final : public XmlHandler {
public:
    explicit SharedStringsReader(SharedStrings& strings) : strings_(strings) {}
    void start(std::string_view name, const char**) override {
        const std::string_view local = local_name(name);
        if (skipped_depth_ > 0 || local == "rPh") {
            ++skipped_depth_;
        } else if (local == "si") {
            in_item_ = true;
            item_.clear();
        } else if (in_item_ && local == "t") {
            in_text_ = true;
        }
    }
    void end(std::string_view name) override {
        if (skipped_depth_ > 0) {
            --skipped_depth_;
            return;
        }
        const std::string_view local = local_name(name);
        if (local == "t") {
            in_text_ = false;
        } else if (local == "si" && in_item_) {
            in_item_ = false;
            if (strings_.ends_.size() >= kMostSharedStrings)
                throw WorkbookProblem{WorkbookProblem::Kind::kTooManyRows};
            strings_.texts_ += item_;
            strings_.ends_.push_back(static_cast<std::uint32_t>(strings_.texts_.size()));
        }
    }
    void text(std::string_view text) override {
        if (in_text_ && skipped_depth_ == 0) append_kept(item_, text);
    }

private:
    SharedStrings& strings_;
    int skipped_depth_ = 0;
    bool in_item_ = false;
    bool in_text_ = false;
    std::string item_;
};

void SharedStrings::read(ZipArchive& zip, const std::string& part) {
    if (part.empty()) return;
    // The texts are at most the part's bytes: room for them at once, where
    // the directory states the part's size, spares the copies of a block
    // doubling as it grows (half again as much at the peak). Room never
    // written to costs no memory.
    constexpr std::uint64_t kMostTextBytes = std::uint64_t{kMostSharedStrings} * kCellKeptBytes;
    texts_.reserve(static_cast<std::size_t>(std::min(zip.stated_size(part), kMostTextBytes)));
    SharedStringsReader reader(*this);
    read_xml_part(zip, part, reader, true);
}

// String i runs from the end of string i - 1 to its own end. With texts_ "redblue" and ends_ {3,
// 3, 7}, at(0) is "red", at(1) is "" and at(2) starts at 3 with 4 bytes, "blue". The view points
// into texts_ and must not be kept across another read().
std::string_view SharedStrings::at(std::size_t index) const {
    if (index >= ends_.size()) return {};
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(texts_).substr(start, ends_[index] - start);
}

void XlsxSheet::start(std::string_view name, const char** attributes) {
    const std::string_view local = local_name(name);
    if (skipped_depth_ > 0 || (in_cell_ && local == "rPh")) {
        ++skipped_depth_;
    } else if (local == "row") {
        row_number_ = whole_number(attribute(attributes, "r"));
    } else if (local == "c") {
        in_cell_ = true;
        const char* reference = attribute(attributes, "r");
        column_ = reference ? reference_column(reference) : std::nullopt;
        // Letters past XFD name no column any sheet has: a damaged file,
        // not the next cell.
        const bool letter = reference != nullptr && ((*reference >= 'A' && *reference <= 'Z') ||
                                                     (*reference >= 'a' && *reference <= 'z'));
        if (!column_ && letter) throw WorkbookProblem{WorkbookProblem::Kind::kNotAWorkbook};
        const char* type = attribute(attributes, "t");
        type_ = type ? type : "n";
        const std::optional<std::size_t> format = whole_number(attribute(attributes, "s"));
        const bool known = format && *format < formats_.cells.size();
        scientific_ = known && formats_.cells[*format].scientific;
        literal_ = known && formats_.cells[*format].literal != CellFormats::kNone
                       ? &formats_.literal[formats_.cells[*format].literal]
                       : nullptr;
        value_.clear();
    } else if (in_cell_ && (local == "v" || local == "t")) {
        in_text_ = true;
    }
}

void XlsxSheet::end(std::string_view name) {
    if (skipped_depth_ > 0) {
        --skipped_depth_;
        return;
    }
    const std::string_view local = local_name(name);
    if (local == "v" || local == "t") {
        in_text_ = false;
    } else if (local == "c" && in_cell_) {
        in_cell_ = false;
        Cell cell;
        if (type_ == "s") {
            const std::optional<std::size_t> index = whole_number(value_.c_str());
            cell.text = index ? std::string(strings_.at(*index)) : "";
        } else if (type_ == "n") {
            if (!value_.empty() && literal_ && !scientific_) {
                // As the cell shows: "22,50 €".
                if (std::optional<std::string> shown = formatted_number(value_, *literal_)) cell.text = std::move(*shown);
            }
            if (!value_.empty() && cell.text.empty()) {
                cell.kind = Cell::Kind::kNumber;
                cell.text = number_text(value_, cell.scientific);
                cell.scientific |= scientific_;
            }
        } else {
            cell.text = value_;  // inline strings, formulas' texts, truth values, errors
        }
        if (cell.kind == Cell::Kind::kEmpty && !cell.text.empty()) cell.kind = Cell::Kind::kText;
        rows_.add(std::move(cell), 1, column_);
    } else if (local == "row") {
        const std::optional<std::size_t> number = row_number_;
        rows_.end_row(1, number);
    }
}

void XlsxSheet::text(std::string_view text) {
    if (in_text_ && skipped_depth_ == 0) append_kept(value_, text);
}

}  // namespace workbook
