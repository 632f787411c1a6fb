/*
 * Turns the argument list into an Options value: a mode, its request, or a problem text. One table
 * describes the options, and a single pass looks each word up in it, fills the sheet and cover
 * requests side by side, and collects other words as lists. Which of the two modes is meant is
 * settled only after the pass, so options may come in any order. The first error met ends the
 * parse, and its result carries only the problem.
 */
#include "driver/options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "driver/console_texts.h"

namespace driver {
namespace {

using Kind = Options::Kind;

// What an option sets: a mode of its own, or a part of the sheet request.
enum class Sets { kMode, kSheet, kRoll, kStart, kCopies, kOutput, kAllowInvalid, kOutline, kShift, kWith, kCover, kSize, kFormat };

// The order of the fields matters, as the table fills them by position. A new option needs a row
// here, a Sets value and its handling in parse_options.
struct OptionEntry {
    std::string_view name;
    std::string_view short_name;  // "" for none
    bool takes_value;
    Sets sets;
    Kind mode;  // for Sets::kMode: the mode, given alone
};

// Every option the program takes, in the order the help lists them.
constexpr OptionEntry kOptionTable[] = {
    {"--sheet", "", true, Sets::kSheet, Kind::kNone},
    {"--roll", "", true, Sets::kRoll, Kind::kNone},
    {"--start", "", true, Sets::kStart, Kind::kNone},
    {"--copies", "", true, Sets::kCopies, Kind::kNone},
    {"--output", "", true, Sets::kOutput, Kind::kNone},
    {"--allow-invalid", "", false, Sets::kAllowInvalid, Kind::kNone},
    {"--outline", "", false, Sets::kOutline, Kind::kNone},
    {"--shift", "", true, Sets::kShift, Kind::kNone},
    {"--with", "", true, Sets::kWith, Kind::kNone},
    {"--cover", "", false, Sets::kCover, Kind::kNone},
    {"--size", "", true, Sets::kSize, Kind::kNone},
    {"--format", "", true, Sets::kFormat, Kind::kNone},
    {"--templates", "", false, Sets::kMode, Kind::kTemplates},
    {"--help", "-h", false, Sets::kMode, Kind::kHelp},
    {"--version", "", false, Sets::kMode, Kind::kVersion},
};

// An argument read as an option: its entry, and the value after "=".
struct Found {
    // Points into the constant table, so it stays good after the lookup; null means the word is no
    // known option.
    const OptionEntry* entry = nullptr;
    std::optional<std::string> value;
};

// Names match exactly and in their own case. The "=" form exists for long names only, so "-h=x" is
// not found.
Found find_option(const std::string& word) {
    for (const OptionEntry& entry : kOptionTable) {
        if (word == entry.name || (!entry.short_name.empty() && word == entry.short_name)) return {&entry, {}};
        // The character after the name must be "=", so "--sheets" is not taken for "--sheet".
        // "--size=" yields an empty value, which differs from no value at all.
        if (word.size() > entry.name.size() && word.starts_with(entry.name) && word[entry.name.size()] == '=')
            return {&entry, word.substr(entry.name.size() + 1)};
    }
    return {};
}

// Decides whether the arguments are read as options at all. A leading "-" is enough, even on an
// unknown word, so a mistyped first option gets reported; later words count only if the table
// knows them.
bool holds_options(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    if (arguments.front().starts_with("-")) return true;
    for (const std::string& word : arguments)
        if (find_option(word).entry != nullptr) return true;
    return false;
}

// The whole text must be a number from 1 to `most`: "12x", "+3", " 3" and an overflowing number
// fail. `value` may be changed even on failure ("12x" stores 12), so callers must drop it then.
bool parse_count(const std::string& text, int& value, int most) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= most;
}

// "DX,DY" in mm, each from -5 to 5.
bool parse_shift(const std::string& text, label::SheetMarks& marks) {
    // Splits at the first comma, and decimals take a point: "1.5,-2" passes, while "1,5,2" leaves
    // "5,2" as the second part and fails.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    double value[2] = {0, 0};
    const std::string_view parts[2] = {std::string_view(text).substr(0, comma), std::string_view(text).substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        const auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), value[i]);
        // Written as a negated range so that "nan", which from_chars accepts, is refused too. The
        // marks are set only once both parts have passed.
        if (parts[i].empty() || error != std::errc() || end != parts[i].data() + parts[i].size() ||
            !(value[i] >= -kMostShift && value[i] <= kMostShift))
            return false;
    }
    marks.shift_right = value[0];
    marks.shift_down = value[1];
    return true;
}

// "COLUMN[,COLUMN...]": one to kMostLabelLines names or numbers, none empty.
bool parse_columns(const std::string& text, std::vector<std::string>& columns) {
    // A repeated option replaces the earlier columns instead of adding to them.
    columns.clear();
    std::size_t at = 0;
    for (;;) {
        // With no comma left, the end of the text closes the last name.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        std::string_view name = std::string_view(text).substr(at, comma - at);
        while (name.starts_with(' ')) name.remove_prefix(1);
        while (name.ends_with(' ')) name.remove_suffix(1);
        // Tested before adding, so the limit itself is still allowed. A trailing comma fails here:
        // "a," leaves an empty second name. Names already added stay in `columns` on failure.
        if (name.empty() || columns.size() == static_cast<std::size_t>(label::kMostLabelLines)) return false;
        columns.emplace_back(name);
        if (comma == text.size()) return true;
        at = comma + 1;
    }
}

// A cover's format by its name in any case: "svg", "SVG", "Svg".
std::optional<label::CoverFormat> cover_format_named(std::string_view value) {
    for (const label::CoverFormat format : {label::CoverFormat::kPdf, label::CoverFormat::kSvg, label::CoverFormat::kEps}) {
        const std::string_view name = label::cover_format_name(format);
        // Only the typed side is folded, and only A to Z, so the format names must be lower case.
        // Both ends are given, so a text of another length, such as "sv", does not match.
        if (std::equal(value.begin(), value.end(), name.begin(), name.end(), [](char typed, char lower) {
                return (typed >= 'A' && typed <= 'Z' ? static_cast<char>(typed - 'A' + 'a') : typed) == lower;
            }))
            return format;
    }
    return std::nullopt;
}

// Starts from fresh Options, so nothing parsed before the error reaches the caller.
Options wrong(std::string problem) {
    Options options;
    options.kind = Kind::kWrong;
    options.problem = std::move(problem);
    return options;
}

// An empty value is replaced by a text of its own, or the message would end in nothing after the
// colon.
std::string bad_value(std::string_view option, std::string_view value) {
    return std::string(kBadValue) + std::string(option) + ": " + std::string(value.empty() ? kEmptyValue : value);
}

}  // namespace

Options parse_options(const std::vector<std::string>& arguments) {
    Options options;
    // Without options the default Options go back untouched, and the caller has to read the
    // arguments in another way.
    if (!holds_options(arguments)) return options;

    bool have_sheet = false;
    bool have_start = false;
    bool cover = false;
    std::string_view sheet_option, cover_option;  // the first seen of each mode's own
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            // Every argument after it is a list, whatever it looks like.
            options.sheet.lists.insert(options.sheet.lists.end(), arguments.begin() + static_cast<long>(i) + 1,
                                       arguments.end());
            // Only a "--" met as a word of its own ends the options; in "--output --" it has
            // already been taken as the value.
            break;
        }
        Found found = find_option(word);
        if (found.entry == nullptr) {
            // A lone "-" is let through as a list name.
            if (word.size() > 1 && word[0] == '-') return wrong(std::string(kUnknownOption) + word);
            options.sheet.lists.push_back(word);
            continue;
        }
        const OptionEntry& entry = *found.entry;
        if (!entry.takes_value && found.value) return wrong(std::string(entry.name) + std::string(kNoValueTaken));
        if (entry.sets == Sets::kMode) {
            // Counts all arguments, so "--help" is refused next to anything else, even a list.
            if (arguments.size() != 1) return wrong(std::string(kAloneStart) + word + std::string(kAloneEnd));
            options.kind = entry.mode;
            return options;
        }
        // Options of one mode are remembered by name, as "--cover" may still follow. Output,
        // allow-invalid and "--cover" itself belong to neither group and cause no conflict.
        if (entry.sets == Sets::kSize || entry.sets == Sets::kFormat) {
            if (cover_option.empty()) cover_option = entry.name;
        } else if (entry.sets != Sets::kOutput && entry.sets != Sets::kAllowInvalid && entry.sets != Sets::kCover) {
            if (sheet_option.empty()) sheet_option = entry.name;
        }
        // Stored in both requests because the mode is not known yet; the output name below is
        // treated the same way.
        if (entry.sets == Sets::kAllowInvalid) {
            options.sheet.allow_invalid = true;
            options.cover.allow_invalid = true;
            continue;
        }
        if (entry.sets == Sets::kOutline) {
            options.sheet.marks.outline = true;
            continue;
        }
        if (entry.sets == Sets::kCover) {
            cover = true;
            continue;
        }
        // "--copies=3" brings its value along; "--copies 3" takes the next word and steps past it,
        // so it is not read again as a list. That word is taken even if it looks like an option.
        if (!found.value) {
            if (i + 1 == arguments.size()) return wrong(std::string(kMissingValue) + word);
            found.value = arguments[++i];
        }
        const std::string& value = *found.value;
        switch (entry.sets) {
        case Sets::kRoll:
            // A roll goes through the same template lookup under a "roll:" prefix and fills the
            // same field as "--sheet", so the later of the two wins.
            if (const auto roll = label::sheet_template("roll:" + value)) {
                options.sheet.sheet = *roll;
                have_sheet = true;
            } else {
                return wrong(bad_value(entry.name, value) + std::string(kRollSize));
            }
            break;
        case Sets::kSheet:
            if (const auto sheet = label::sheet_template(value)) {
                options.sheet.sheet = *sheet;
                have_sheet = true;
            } else {
                return wrong(std::string(kUnknownTemplate) + value + std::string(kUnknownTemplateEnd));
            }
            break;
        case Sets::kStart:
            if (!parse_count(value, options.sheet.start, std::numeric_limits<int>::max()))
                return wrong(bad_value(entry.name, value));
            have_start = true;
            break;
        case Sets::kCopies:
            if (!parse_count(value, options.sheet.copies, kMostCopies))
                return wrong(bad_value(entry.name, value) + std::string(kCopiesRange));
            break;
        case Sets::kOutput:
            if (value.empty()) return wrong(bad_value(entry.name, value));
            options.sheet.output = value;
            options.cover.output = value;
            break;
        case Sets::kSize:
            // parse_count checks the upper end and stores the percentage; the lower end is then
            // compared with the stored value, so the order of the two tests matters.
            if (!parse_count(value, options.cover.percent, label::kLargestCoverPercent) ||
                options.cover.percent < label::kSmallestCoverPercent)
                return wrong(bad_value(entry.name, value) + std::string(kSizeRange));
            break;
        case Sets::kFormat:
            if (const auto format = cover_format_named(value)) options.cover.format = *format;
            else return wrong(bad_value(entry.name, value) + std::string(kFormats));
            break;
        case Sets::kShift:
            if (!parse_shift(value, options.sheet.marks)) return wrong(bad_value(entry.name, value) + std::string(kShiftRange));
            break;
        case Sets::kWith:
            if (!parse_columns(value, options.sheet.with)) return wrong(bad_value(entry.name, value) + std::string(kWithRange));
            break;
        // These have returned or continued above and never reach the switch.
        case Sets::kMode:
        case Sets::kAllowInvalid:
        case Sets::kOutline:
        case Sets::kCover: break;
        }
    }
    if (cover) {
        // Names the first sheet option seen, wherever "--cover" stood on the line.
        if (!sheet_option.empty()) return wrong(std::string(sheet_option) + std::string(kNotWithCover));
        // The text may come in several arguments: "ISSN 0317-8471 05" unquoted.
        for (const std::string& word : options.sheet.lists) {
            // The space goes in only between parts: "ISSN", "0317-8471" and "05" become "ISSN
            // 0317-8471 05", and empty leading arguments add nothing.
            if (!options.cover.text.empty()) options.cover.text += ' ';
            options.cover.text += word;
        }
        if (options.cover.text.empty()) return wrong(std::string(kMissingCoverText));
        options.kind = Kind::kCover;
        return options;
    }
    if (!cover_option.empty()) return wrong(std::string(cover_option) + std::string(kOnlyWithCover));
    if (!have_sheet) return wrong(std::string(kMissingSheet));
    // Checked after the pass, so "--start" is caught before or after "--roll", and after the test
    // for a sheet, so the paper compared is that of a chosen template.
    if (have_start && options.sheet.sheet.paper == label::kRollPaper) return wrong(std::string(kStartOnRoll));
    if (options.sheet.lists.empty()) return wrong(std::string(kMissingList));
    options.kind = Kind::kSheet;
    return options;
}

}  // namespace driver
