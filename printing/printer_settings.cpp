/*
 * Turns the text of the saved printer corrections into PrinterSettings and back, and applies one
 * correction to a sheet's marks. The parser goes line by line, with the latest heading deciding
 * which printer a value belongs to, and stops at the first fault. The writer builds the text from
 * the settings alone, so comments a person added to a file are not carried over.
 */
#include "printing/printer_settings.h"

#include "printing/print_texts.h"
#include "printing/value_pair.h"
#include "text/decimal_values.h"
#include "text/number_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

// Drops spaces and tabs only, and returns a view into `text`. Blank text has to return early,
// because substr() throws when it starts at npos.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// As the console writes numbers: decimal commas, ";" between the two.
std::string pair_text(double first, double second) {
    return text::with_decimal_comma(text::dimension_text(first, 3)) + ";" +
           text::with_decimal_comma(text::dimension_text(second, 3));
}

}  // namespace

const PrinterCorrection* PrinterSettings::find(std::string_view name) const {
    for (const auto& [printer, correction] : printers)
        if (printer == name) return &correction;
    return nullptr;
}

// The reference points into the `printers` vector, so a later call that adds a printer can leave
// it dangling.
PrinterCorrection& PrinterSettings::entry(const std::string& name) {
    for (auto& [printer, correction] : printers)
        if (printer == name) return correction;
    return printers.emplace_back(name, PrinterCorrection{}).second;
}

// A "]" or a line break in a name would spoil its "[name]" heading. The cast keeps bytes from 0x80
// up, as in accented UTF-8 names, from counting as negative and so as control characters.
bool is_printer_name(std::string_view name) {
    if (name.empty() || trimmed(name) != name) return false;
    for (const char c : name)
        if (c == ']' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// `settings` is emptied first and filled as lines are read, so after false it may hold the
// sections before the fault.
bool parse_printer_settings(std::string_view text, PrinterSettings& settings, SettingsFault& fault) {
    settings = {};
    PrinterCorrection* section = nullptr;
    int default_line = 0;
    int number = 0;
    // Captures `number` by reference, so the fault carries the line reached when it is called.
    const auto refuse = [&](std::string what) {
        fault = {number, std::move(what)};
        return false;
    };
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // trimmed() leaves "\r" alone, so it goes first; otherwise blanks before it would stay
        // too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // A lone "[" does not end in "]" and gives an empty name, which is refused, so size()
            // - 2 is never taken of a single character.
            const std::string_view name = line.back() == ']' ? trimmed(line.substr(1, line.size() - 2)) : "";
            if (!is_printer_name(name)) return refuse(std::string(kSettingsBadLine) + text::shown_text(line));
            // Checked before entry(), which would return the existing section and let the second
            // one overwrite its values.
            if (settings.find(name) != nullptr) return refuse(std::string(kSettingsTwice) + text::shown_text(name));
            section = &settings.entry(std::string(name));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return refuse(std::string(kSettingsBadLine) + text::shown_text(line));
        const std::string_view key = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
        // A default is accepted only above the first heading, and a shift or scale only below one;
        // elsewhere they fall through to the refusal at the end.
        if (key == "default" && section == nullptr) {
            if (!is_printer_name(value)) return refuse(std::string(kSettingsBadLine) + text::shown_text(line));
            settings.default_printer = value;
            default_line = number;
        } else if ((key == "shift" || key == "scale") && section != nullptr) {
            const bool shift = key == "shift";
            const auto pair = parse_value_pair(value, shift ? shift_in_range : scale_percent_in_range);
            if (!pair)
                return refuse(std::string(kBadValue) + std::string(key) + ": " + text::shown_text(value) +
                              std::string(shift ? std::string_view(kShiftRange) : std::string_view(kScaleRange)));
            if (shift) {
                section->shift_right = pair->first;
                section->shift_down = pair->second;
            } else {
                section->scale_right = pair->first;
                section->scale_down = pair->second;
            }
        } else {
            return refuse(std::string(kSettingsBadLine) + text::shown_text(line));
        }
    }
    // The default comes before its section, so it can be checked only once every line is read. The
    // fault then goes back to the default's own line: 1, say, in a file of eight lines.
    if (!settings.default_printer.empty() && settings.find(settings.default_printer) == nullptr) {
        number = default_line;
        return refuse(std::string(kSettingsNoSection) + text::shown_text(settings.default_printer));
    }
    return true;
}

std::string printer_settings_text(const PrinterSettings& settings) {
    std::string out;
    for (const std::string_view line : kSettingsHead) (out += line) += '\n';
    // Must come before the sections, since the parser refuses a default below a heading.
    if (!settings.default_printer.empty()) out += "default = " + settings.default_printer + "\n";
    for (const auto& [name, correction] : settings.printers) {
        out += "\n[" + name + "]\n";
        out += "shift = " + pair_text(correction.shift_right, correction.shift_down) + "\n";
        out += "scale = " + pair_text(correction.scale_right, correction.scale_down) + "\n";
    }
    return out;
}

// Shifts add up and scales multiply: a shift of 0.3 with 0.5 saved becomes 0.8, and a saved 102 %
// multiplies the scale by 1.02. A second call on the same marks would apply the correction twice.
void apply_correction(const PrinterCorrection& correction, label::SheetMarks& marks) {
    marks.shift_right += correction.shift_right;
    marks.shift_down += correction.shift_down;
    marks.scale_right *= correction.scale_right / 100;
    marks.scale_down *= correction.scale_down / 100;
}

}  // namespace driver
