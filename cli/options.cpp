/*
 * Turns the command line into one Options value: a mode with its settings, or kWrong with the
 * problem in words. read_options walks the arguments once, storing values as they come and noting
 * which modes and which modes' own options were seen; only after the walk does it choose the mode
 * and refuse mixtures, so options may come in any order. A sheet name that is no built-in template
 * is kept in database_sheet, and finish_sheet_options must then run once that sheet is known.
 * parse_options adds the usage text that fits.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "cli/console_texts.h"
#include "printing/printer_settings.h"
#include "printing/value_pair.h"
#include "jobs/sheet_values.h"
#include "text/ascii_case.h"
#include "text/decimal_values.h"

namespace driver {
namespace {

using Kind = Options::Kind;

// What an option sets: a mode of its own, or a part of the sheet request.
enum class Sets {
    kMode, kSheet, kRoll, kStart, kCopies, kOutput, kWorksheet, kAllowInvalid, kOutline, kShift, kWith, kCover, kSize,
    kFormat, kCalibrate, kPrinter, kScale, kSave, kPrint, kTemplates, kTemplateFile, kPreview, kDpi, kServe, kPort,
};

struct OptionEntry {
    std::string_view name;
    std::string_view short_name;  // "" for none
    // Whether a value must follow, after "=" or as the next argument. --print and --preview have
    // false here but may still carry one, so read_options handles them before it refuses values.
    bool takes_value;
    Sets sets;
    Kind mode;  // for Sets::kMode: the mode, given alone
};

// Every option the program takes, in the order the help lists them.
constexpr OptionEntry kOptionTable[] = {
    {"--sheet", "", true, Sets::kSheet, Kind::kNone},
    {"--roll", "", true, Sets::kRoll, Kind::kNone},
    {"--start", "", true, Sets::kStart, Kind::kNone},
    {"--template-file", "", true, Sets::kTemplateFile, Kind::kNone},
    {"--copies", "", true, Sets::kCopies, Kind::kNone},
    {"--output", "", true, Sets::kOutput, Kind::kNone},
    {"--worksheet", "", true, Sets::kWorksheet, Kind::kNone},
    {"--allow-invalid", "", false, Sets::kAllowInvalid, Kind::kNone},
    {"--outline", "", false, Sets::kOutline, Kind::kNone},
    {"--with", "", true, Sets::kWith, Kind::kNone},
    {"--shift", "", true, Sets::kShift, Kind::kNone},
    {"--cover", "", false, Sets::kCover, Kind::kNone},
    {"--size", "", true, Sets::kSize, Kind::kNone},
    {"--format", "", true, Sets::kFormat, Kind::kNone},
    {"--calibrate", "", true, Sets::kCalibrate, Kind::kNone},
    {"--printer", "", true, Sets::kPrinter, Kind::kNone},
    {"--scale", "", true, Sets::kScale, Kind::kNone},
    {"--save", "", false, Sets::kSave, Kind::kNone},
    {"--print", "", false, Sets::kPrint, Kind::kNone},  // its printer after "=" only: the next argument is a list
    {"--preview", "", false, Sets::kPreview, Kind::kNone},
    {"--dpi", "", true, Sets::kDpi, Kind::kNone},
    {"--serve", "", false, Sets::kServe, Kind::kNone},
    {"--port", "", true, Sets::kPort, Kind::kNone},
    {"--templates", "", false, Sets::kTemplates, Kind::kTemplates},
    {"--help", "-h", false, Sets::kMode, Kind::kHelp},
    {"--version", "", false, Sets::kMode, Kind::kVersion},
};

// An argument read as an option: its entry, and the value after "=".
struct Found {
    const OptionEntry* entry = nullptr;
    // Empty where there was no "="; "--output=" gives a value that is present but is the empty
    // string, and it never takes the next argument instead.
    std::optional<std::string> value;
};

// Matches a whole name, or a name with "=" right after it. The test of that next character keeps
// "--printer=X" from being read as --print, whose name it starts with. A short name has no "="
// form.
Found find_option(const std::string& word) {
    for (const OptionEntry& entry : kOptionTable) {
        if (word == entry.name || (!entry.short_name.empty() && word == entry.short_name)) return {&entry, {}};
        if (word.size() > entry.name.size() && word.starts_with(entry.name) && word[entry.name.size()] == '=')
            return {&entry, word.substr(entry.name.size() + 1)};
    }
    return {};
}

// A leading "-" counts only on the first argument, known option or not, so a mistyped first option
// is reported rather than opened as a list. Further on, only a word from the table counts.
bool holds_options(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    if (arguments.front().starts_with("-")) return true;
    for (const std::string& word : arguments)
        if (find_option(word).entry != nullptr) return true;
    return false;
}

// Takes a whole text of digits from 1 to `most`: "12" passes, while "12a", "+5", "0" and "" fail.
// A number out of range has already been written to `value` when false is returned, so callers
// must not use it then.
bool parse_count(const std::string& text, int& value, int most) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= most;
}

// "DX;DY" (or "DX,DY" where it reads one way) in mm, each from -5 to 5:
// the bounds a sheet job checks (jobs/sheet_values.h).
std::optional<ValuePair> parse_shift(const text::DecimalPair& pair) { return pair_within(pair, shift_in_range); }
// "SX;SY" in % of true size, each within kMostScaleChange of 100.
std::optional<ValuePair> parse_scale(const text::DecimalPair& pair) { return pair_within(pair, scale_percent_in_range); }

// A value whose pair reads two ways, each reading written out as the value
// that means it alone: "--shift \"1;5\" para 1 y 5 mm".
std::string ambiguous_value(std::string_view option, std::string_view value, std::string_view before,
                            std::string_view after, const std::array<text::PairReading, 2>& readings,
                            std::string_view unit = kReadingEnd) {
    std::string problem =
        std::string(kAmbiguousValue) + std::string(option) + ": " + std::string(value) + " (" + std::string(kWriteStart);
    // Both readings are written as complete options with ";" between the numbers. `before` and
    // `after` put back the rest of a template's name around the pair; they are empty for --shift
    // and --scale, where the pair is the whole value.
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const text::PairReading& reading = readings[i];
        if (i > 0) problem += kReadingOr;
        problem += std::string(option) + " \"" + std::string(before) + reading.first + ";" +
                   reading.second + std::string(after) + "\"" + std::string(kReadingStart) +
                   text::with_decimal_comma(reading.first) + std::string(kReadingAnd) +
                   text::with_decimal_comma(reading.second) + std::string(unit);
    }
    return problem + std::string(kAmbiguousEnd);
}

// The mode whose usage fits the command line: a cover's, a calibration
// page's, a printer's correction saved, a roll's, or else a sheet's.
Options::Usage usage_asked(const std::vector<std::string>& arguments) {
    // --cover, --calibrate and --save settle the answer at once, the first of them winning. A roll
    // is only noted, because one of those three may still follow it.
    Options::Usage usage = Options::Usage::kSheet;
    for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
        const Found found = find_option(arguments[i]);
        if (found.entry == nullptr) continue;
        if (found.entry->sets == Sets::kCover) return Options::Usage::kCover;
        if (found.entry->sets == Sets::kCalibrate) return Options::Usage::kCalibrate;
        if (found.entry->sets == Sets::kSave) return Options::Usage::kSavePrinter;
        // Looks at the next argument without stepping over it, so the loop also examines that
        // argument as a possible option. This is a guess for the help text and works on command
        // lines that read_options refuses.
        const std::string value = found.value ? *found.value : i + 1 < arguments.size() ? arguments[i + 1] : "";
        // Needs at least one character after "roll:", in any case of letters.
        const bool roll_template = value.size() > 5 && text::ascii_lower_case(value.substr(0, 5)) == "roll:";
        if (found.entry->sets == Sets::kRoll || (found.entry->sets == Sets::kSheet && roll_template))
            usage = Options::Usage::kRoll;
    }
    return usage;
}

// "COLUMN[,COLUMN...]": one to kMostLabelLines names or numbers, none empty.
bool parse_columns(const std::string& text, std::vector<std::string>& columns) {
    // Clearing first makes a repeated --with replace the earlier columns instead of adding to
    // them.
    columns.clear();
    std::size_t at = 0;
    for (;;) {
        // The last name has no comma after it; min turns npos into the text's end, so it is cut
        // out like the others.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        std::string_view name = std::string_view(text).substr(at, comma - at);
        while (name.starts_with(' ')) name.remove_prefix(1);
        while (name.ends_with(' ')) name.remove_suffix(1);
        // The limit is tested before adding, so exactly kMostLabelLines names pass. An empty name
        // fails wherever it stands: "a,,b", and also "a,", whose last name starts at the text's
        // end. Names read before the failure stay in `columns`.
        if (name.empty() || columns.size() == static_cast<std::size_t>(label::kMostLabelLines)) return false;
        columns.emplace_back(name);
        if (comma == text.size()) return true;
        at = comma + 1;
    }
}

// A cover's format by its name in any case: "svg", "SVG", "Svg".
std::optional<label::CoverFormat> cover_format_named(std::string_view value) {
    for (const label::CoverFormat format :
         {label::CoverFormat::kPdf, label::CoverFormat::kSvg, label::CoverFormat::kEps, label::CoverFormat::kPng}) {
        // Only the typed value is folded, so this relies on cover_format_name giving lower-case
        // names.
        const std::string_view name = label::cover_format_name(format);
        if (text::ascii_lower_case(value) == name)
            return format;
    }
    return std::nullopt;
}

// Starts from fresh Options, so no half-read setting goes along with a problem.
Options wrong(std::string problem) {
    Options options;
    options.kind = Kind::kWrong;
    options.problem = std::move(problem);
    return options;
}

// An empty value is shown as kEmptyValue, since nothing would be visible after the colon.
std::string bad_value(std::string_view option, std::string_view value) {
    return std::string(kBadValue) + std::string(option) + ": " + std::string(value.empty() ? kEmptyValue : value);
}

Options read_options(const std::vector<std::string>& arguments) {
    Options options;
    // A problem, with the database's sheet and files seen so far.
    const auto wrong = [&options](std::string problem) {
        // The qualified name is needed: inside this lambda a plain `wrong` means the lambda
        // itself. The sheet name and template files are carried over because the fresh Options
        // would lose them.
        Options wrong_options = driver::wrong(std::move(problem));
        wrong_options.database_sheet = options.database_sheet;
        wrong_options.template_files = options.template_files;
        return wrong_options;
    };

    bool have_sheet = false;
    bool cover = false;
    bool calibrate = false, save = false;
    int dpi = 0;  // --dpi's, for a PNG cover or a preview; 0 for their own
    bool serve = false, have_port = false, other_option = false;
    bool templates = false;
    std::string_view with_templates;  // the first option --templates does not take
    // Kept as names rather than flags so that a refusal can quote the option that does not fit the
    // mode.
    std::string_view sheet_option, cover_option;  // the first seen of each mode's own
    PrinterUse printer;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            // Every argument after it is a list, whatever it looks like.
            options.sheet.lists.insert(options.sheet.lists.end(), arguments.begin() + static_cast<long>(i) + 1,
                                       arguments.end());
            break;
        }
        Found found = find_option(word);
        if (found.entry == nullptr) {
            // A lone "-" is not an option and goes on as a list.
            if (word.size() > 1 && word[0] == '-') return wrong(std::string(kUnknownOption) + word);
            options.sheet.lists.push_back(word);
            continue;
        }
        const OptionEntry& entry = *found.entry;
        // Handled ahead of the check that refuses values and of the notes on sheet options, so
        // "--print=NAME" is accepted and --print can go with a cover or a calibration page.
        if (entry.sets == Sets::kPrint) {
            printer.print = true;
            if (found.value && !is_printer_name(*found.value))
                return wrong(bad_value(entry.name, *found.value) + std::string(kBadPrinterName));
            if (found.value) printer.print_to = *found.value;
            continue;
        }
        // --serve can be combined with --port and --template-file; what is noted here makes it
        // refuse the rest.
        other_option |= entry.sets != Sets::kServe && entry.sets != Sets::kPort && entry.sets != Sets::kTemplateFile;
        if (entry.sets == Sets::kPreview) {
            // The count is optional: "--preview=N", or a next argument of one
            // to three digits (a number's thirteen are a cover's text).
            if (!found.value && i + 1 < arguments.size() && !arguments[i + 1].empty() && arguments[i + 1].size() <= 3 &&
                arguments[i + 1].find_first_not_of("0123456789") == std::string::npos)
                found.value = arguments[++i];
            // The count when none is given; parse_count overwrites it with a given one, which must
            // then lie in the preview's range.
            options.sheet.preview_pages = kMostPreviewPages;
            if (found.value && (!parse_count(*found.value, options.sheet.preview_pages, std::numeric_limits<int>::max()) ||
                                !preview_pages_in_range(options.sheet.preview_pages)))
                return wrong(bad_value(entry.name, *found.value) + std::string(kPreviewRange));
            // Noted as a sheet's option, so --cover and --calibrate refuse it later.
            if (sheet_option.empty()) sheet_option = entry.name;
            continue;
        }
        if (!entry.takes_value && found.value) return wrong(std::string(entry.name) + std::string(kNoValueTaken));
        if (entry.sets == Sets::kMode) {
            // Tested first so that "--templates --help" names --templates as the one that must
            // stand alone.
            if (templates) return wrong(std::string(kAloneStart) + "--templates" + std::string(kAloneEnd));
            // Help and version are answered only as the sole argument; with a list beside them
            // they are refused.
            if (arguments.size() != 1) return wrong(std::string(kAloneStart) + word + std::string(kAloneEnd));
            options.kind = entry.mode;
            return options;
        }
        // Only noted here, because the search words and any option that does not fit may still
        // follow.
        if (entry.sets == Sets::kTemplates) {
            templates = true;
            continue;
        }
        if (entry.sets != Sets::kTemplateFile && with_templates.empty()) with_templates = entry.name;
        // Sorts the option by owner: --size and --format belong to a cover, those named in the
        // next condition are shared between modes, and the rest count as a sheet's. A new option
        // falls into the sheet's group unless it is added to one of these conditions.
        if (entry.sets == Sets::kSize || entry.sets == Sets::kFormat) {
            if (cover_option.empty()) cover_option = entry.name;
        } else if (entry.sets != Sets::kOutput && entry.sets != Sets::kAllowInvalid && entry.sets != Sets::kCover &&
                   entry.sets != Sets::kCalibrate && entry.sets != Sets::kPrinter && entry.sets != Sets::kDpi) {
            if (sheet_option.empty()) sheet_option = entry.name;
        }
        // The mode may not be known yet, so the setting goes to both the sheet and the cover;
        // --output does the same.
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
        if (entry.sets == Sets::kSave) {
            save = true;
            continue;
        }
        if (entry.sets == Sets::kServe) {
            serve = true;
            continue;
        }
        if (!found.value) {
            // A value is missing only at the end of the line. Otherwise the next argument is taken
            // whatever it looks like: in "--output --cover", "--cover" becomes the output's name
            // and not an option.
            if (i + 1 == arguments.size()) return wrong(std::string(kMissingValue) + word);
            found.value = arguments[++i];
        }
        const std::string& value = *found.value;
        switch (entry.sets) {
        case Sets::kRoll:
            // Adding the prefix sends --roll through the same template reader as "--sheet
            // roll:...", so both accept the same sizes.
            if (const auto roll = label::sheet_template("roll:" + value)) {
                options.sheet.sheet = *roll;
                // The last --sheet or --roll wins; a name left from an earlier one would otherwise
                // still count as the sheet to look up.
                options.database_sheet.clear();
                have_sheet = true;
            } else {
                return wrong(bad_value(entry.name, value) + std::string(kRollSize));
            }
            break;
        case Sets::kSheet:
            if (const auto sheet = label::sheet_template(value)) {
                options.sheet.sheet = *sheet;
                options.database_sheet.clear();
            } else if (const auto ambiguous = label::ambiguous_template(value)) {
                // A name that reads two ways is refused here, before it could be taken for a
                // database name.
                return wrong(ambiguous_value(entry.name, value, ambiguous->before, ambiguous->after, ambiguous->readings));
            } else if (value.empty()) {
                return wrong(std::string(kUnknownTemplate) + value + std::string(kUnknownTemplateEnd));
            } else {
                // Not an error yet: the name may belong to a sheet in the database. While it is
                // set, sheet.sheet does not hold the sheet asked for.
                options.database_sheet = value;
            }
            have_sheet = true;
            break;
        case Sets::kTemplateFile:
            if (value.empty()) return wrong(bad_value(entry.name, value));
            options.template_files.push_back(value);
            break;
        case Sets::kStart:
            // Only the lower bound of 1 is checked here; the largest int stands for no upper
            // bound.
            if (!parse_count(value, options.sheet.start, std::numeric_limits<int>::max()))
                return wrong(bad_value(entry.name, value));
            // Remembers that the option was typed, which the number alone could not tell from a
            // default.
            options.start_given = true;
            break;
        case Sets::kCopies:
            // parse_count checks only the form and the minimum; the real limit stays in
            // copies_in_range. --dpi and --preview split the work in the same way.
            if (!parse_count(value, options.sheet.copies, std::numeric_limits<int>::max()) ||
                !copies_in_range(options.sheet.copies))
                return wrong(bad_value(entry.name, value) + std::string(kCopiesRange));
            break;
        case Sets::kOutput:
            if (value.empty()) return wrong(bad_value(entry.name, value));
            options.sheet.output = value;
            options.cover.output = value;
            break;
        case Sets::kWorksheet:
            if (value.empty()) return wrong(bad_value(entry.name, value));
            options.sheet.worksheet = value;
            break;
        case Sets::kSize:
            // Fractions are allowed, and both limits are themselves accepted.
            if (const auto percent = text::decimal_value(value);
                percent && *percent >= label::kSmallestCoverPercent && *percent <= label::kLargestCoverPercent)
                options.cover.percent = *percent;
            else
                return wrong(bad_value(entry.name, value) + std::string(kSizeRange));
            break;
        case Sets::kFormat:
            if (const auto format = cover_format_named(value)) options.cover.format = *format;
            else return wrong(bad_value(entry.name, value) + std::string(kFormats));
            break;
        case Sets::kDpi:
            if (!parse_count(value, dpi, std::numeric_limits<int>::max()) || !dpi_in_range(dpi))
                return wrong(bad_value(entry.name, value) + std::string(kDpiRange));
            break;
        case Sets::kShift:
            // The two-way reading has to be caught before parse_shift, whose failure is reported
            // as a value out of range and not as a choice between readings.
            if (const text::DecimalPair pair = text::decimal_pair(value);
                pair.outcome == text::DecimalPair::Outcome::kAmbiguous)
                return wrong(ambiguous_value(entry.name, value, "", "", pair.readings));
            else if (!(options.save.shift = parse_shift(pair)))
                return wrong(bad_value(entry.name, value) + std::string(kShiftRange));
            // The shift is kept twice: in `save` for --save, where its absence matters, and in the
            // marks for a sheet printed now.
            options.sheet.marks.shift_right = options.save.shift->first;
            options.sheet.marks.shift_down = options.save.shift->second;
            break;
        case Sets::kScale:
            if (const text::DecimalPair pair = text::decimal_pair(value);
                pair.outcome == text::DecimalPair::Outcome::kAmbiguous)
                return wrong(ambiguous_value(entry.name, value, "", "", pair.readings, kReadingPercent));
            else if (!(options.save.scale = parse_scale(pair)))
                return wrong(bad_value(entry.name, value) + std::string(kScaleRange));
            // Typed in percent, kept in the marks as a factor: 99.5 becomes 0.995. The pair in
            // `save` stays in percent.
            options.sheet.marks.scale_right = options.save.scale->first / 100;
            options.sheet.marks.scale_down = options.save.scale->second / 100;
            break;
        case Sets::kCalibrate:
            // Unlike --sheet, an unknown name is refused at once, with no later lookup in the
            // database.
            if (const auto sheet = label::sheet_template(value))
                options.calibration.sheet = *sheet;
            else if (const auto ambiguous = label::ambiguous_template(value))
                return wrong(ambiguous_value(entry.name, value, ambiguous->before, ambiguous->after, ambiguous->readings));
            else
                return wrong(std::string(kUnknownTemplate) + value + std::string(kUnknownTemplateEnd));
            calibrate = true;
            break;
        case Sets::kPrinter:
            if (!is_printer_name(value)) return wrong(bad_value(entry.name, value) + std::string(kBadPrinterName));
            printer.name = value;
            break;
        case Sets::kPort:
            // 65535 is the highest TCP port, and parse_count already refuses 0.
            if (!parse_count(value, options.serve_port, 65535)) return wrong(bad_value(entry.name, value) + std::string(kPortRange));
            have_port = true;
            break;
        case Sets::kWith:
            if (!parse_columns(value, options.sheet.with)) return wrong(bad_value(entry.name, value) + std::string(kWithRange));
            break;
        // These were all dealt with before the switch, by a continue or a return. Naming them
        // instead of using a default lets a compiler warn about a new enumerator that has no case.
        case Sets::kSave:
        case Sets::kPrint:
        case Sets::kServe:
        case Sets::kMode:
        case Sets::kTemplates:
        case Sets::kAllowInvalid:
        case Sets::kOutline:
        case Sets::kCover:
        case Sets::kPreview: break;
        }
    }
    // From here the mode is chosen, and the order matters: each block returns, so the later checks
    // may assume that the earlier modes were not asked for.
    if (serve) {
        if (other_option || !options.sheet.lists.empty()) return wrong(std::string(kServeAlone));
        options.kind = Kind::kServe;
        return options;
    }
    // Reached only without --serve, where a port means nothing.
    if (have_port) return wrong(std::string(kPortOnlyWithServe));
    if (templates) {
        if (!with_templates.empty()) return wrong(std::string(kAloneStart) + "--templates" + std::string(kAloneEnd));
        // The text may come in several arguments, unquoted.
        for (const std::string& word : options.sheet.lists) {
            // Plain arguments were gathered as lists; here they are the search words, joined by
            // single blanks, so "--templates a4 70" searches for "a4 70". With none the search
            // stays empty.
            if (!options.search.empty()) options.search += ' ';
            options.search += word;
        }
        options.kind = Kind::kTemplates;
        return options;
    }
    // One check serves covers and calibration pages too, since sheet.output receives --output
    // whatever the mode.
    if (printer.print && options.sheet.output == host::kStandardOutputPath) return wrong(std::string(kPrintToStream));
    // Copied only now, when --printer and --print have both been read, in whichever order they
    // came.
    options.sheet.printer = options.cover.printer = options.calibration.printer = printer;
    if (save) {
        // Picks one conflicting option to name in the message, in this order; "" means there is
        // none.
        const std::string_view other = cover       ? "--cover"
                                       : calibrate ? "--calibrate"
                                       : have_sheet ? "--sheet"
                                       : printer.print ? "--print"
                                                       : "";
        if (!other.empty()) return wrong("--save" + std::string(kNotWith) + std::string(other));
        if (printer.name.empty()) return wrong(std::string(kSaveWithoutPrinter));
        // Either value is enough; saving with neither would store nothing.
        if (!options.save.shift && !options.save.scale) return wrong(std::string(kSaveWithoutValues));
        if (!options.sheet.lists.empty())
            return wrong("--save" + std::string(kTakesNoList) + options.sheet.lists.front());
        options.save.name = printer.name;
        options.kind = Kind::kSavePrinter;
        return options;
    }
    if (calibrate) {
        if (cover) return wrong(std::string("--cover") + std::string(kNotWithCalibrate));
        if (!sheet_option.empty()) return wrong(std::string(sheet_option) + std::string(kNotWithCalibrate));
        if (!cover_option.empty()) return wrong(std::string(cover_option) + std::string(kNotWithCalibrate));
        if (!options.sheet.lists.empty())
            return wrong("--calibrate" + std::string(kTakesNoList) + options.sheet.lists.front());
        // --output was stored for the sheet and the cover only, so the calibration page takes it
        // from the sheet here.
        options.calibration.output = options.sheet.output;
        options.kind = Kind::kCalibrate;
        return options;
    }
    if (cover) {
        if (!sheet_option.empty()) return wrong(std::string(sheet_option) + std::string(kNotWithCover));
        // The text may come in several arguments: "ISSN 0317-8471 05" unquoted.
        for (const std::string& word : options.sheet.lists) {
            if (!options.cover.text.empty()) options.cover.text += ' ';
            options.cover.text += word;
        }
        // Also catches an empty argument, as in --cover "", which leaves no text after joining.
        if (options.cover.text.empty()) return wrong(std::string(kMissingCoverText));
        if (printer.print && options.cover.format != label::CoverFormat::kPdf) return wrong(std::string(kPrintPdfOnly));
        // 0 can only mean that --dpi was not given, since parse_count refuses a typed 0. The cover
        // then keeps its own resolution.
        if (dpi != 0 && options.cover.format != label::CoverFormat::kPng) return wrong(std::string(kDpiOnlyWithPng));
        if (dpi != 0) options.cover.dpi = dpi;
        options.kind = Kind::kCover;
        return options;
    }
    // Only a sheet is left by now, so an option of a cover's own has no use.
    if (!cover_option.empty()) return wrong(std::string(cover_option) + std::string(kOnlyWithCover));
    if (!have_sheet) return wrong(std::string(kMissingSheet));
    // A page count above 0 stands for --preview having been given.
    if (options.sheet.preview_pages > 0 && options.sheet.output == host::kStandardOutputPath)
        return wrong(std::string(kPreviewNotToStandardOutput));
    if (dpi != 0 && options.sheet.preview_pages == 0) return wrong(std::string(kDpiOnlyWithPng));
    if (dpi != 0) options.sheet.preview_dpi = dpi;
    options.kind = Kind::kSheet;
    // The remaining checks need the sheet's paper, which is unknown while only a database name is
    // held. The result is then kSheet but unfinished, until finish_sheet_options is called with
    // sheet.sheet filled in.
    if (options.database_sheet.empty()) finish_sheet_options(options);
    return options;
}

}  // namespace

Options parse_options(const std::vector<std::string>& arguments) {
    // Without options the arguments are left unread and a default Options is returned, so plain
    // list paths are not judged here.
    if (!holds_options(arguments)) return {};
    Options options = read_options(arguments);
    // Set for a refused line too, so that the usage shown with the problem fits what was tried.
    options.usage = usage_asked(arguments);
    return options;
}

void finish_sheet_options(Options& options) {
    // Tests that --start was typed, not its number, so "--start 1" on a roll is refused as well.
    // This comes before the missing list, so a line with both faults reports the start.
    if (options.start_given && options.sheet.sheet.paper == label::kRollPaper) {
        options.kind = Kind::kWrong;
        options.problem = kStartOnRoll;
    } else if (options.sheet.lists.empty()) {
        options.kind = Kind::kWrong;
        options.problem = kMissingList;
    } else {
        // Sets the kind on success as well, so the result does not depend on what it was before
        // the call.
        options.kind = Kind::kSheet;
    }
}

}  // namespace driver
