#include "printing/printer_mode.h"

#include "host/console_lines.h"
#include "printing/print_texts.h"
#include "printing/printer_settings.h"
#include "text/byte_order_mark.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "text/utf16_source.h"
#include "text/windows_1252.h"

namespace driver {
namespace {

// Far more than any number of printers takes, and a bound on what is read.
constexpr std::size_t kMostSettingsBytes = 1 << 20;

// The settings in the user's folder at `path` (none where there is no
// file): kCompleted, or kSettingsRefused after its line.
int read_settings(Run run, const std::string& path, PrinterSettings& settings) {
    settings = {};
    // is_file() is false also for a file that is there but could not be
    // looked at (a refused folder, a disk's error): only a file that is
    // not there (or a folder in its place, as always) means no settings.
    // Any other failure is told as the file's, not taken for none: no
    // sheet goes out without its printer's correction, unsaid.
    if (!run.files.is_file(path)) {
        if (run.files.is_directory(path)) return kCompleted;
        try {
            run.files.open_for_reading(path);
        } catch (const host::HostError& error) {
            if (error.number == host::kFileNotFound || error.number == host::kPathNotFound) return kCompleted;
            run.note_list(path);
            throw;
        }
    }
    run.note_list(path);
    std::string text;
    {
        // As a list is read: Notepad's "Unicode" (UTF-16) as the text it
        // holds, the byte order mark of its "UTF-8" skipped, and its
        // "ANSI" below.
        const auto file = run.files.open_for_reading(path);
        text::Utf16Source decoded(*file);
        char buffer[4096];
        for (std::size_t n; (n = decoded.read(buffer, sizeof buffer)) > 0;) {
            text.append(buffer, n);
            if (text.size() > kMostSettingsBytes) {
                print_wrapped(run.console, std::string(kProblemStart) + path + ": " + std::string(kSettingsTooLarge));
                return kSettingsRefused;
            }
        }
    }
    if (text.starts_with(text::kByteOrderMark)) text.erase(0, text::kByteOrderMark.size());
    // Notepad's "ANSI" (Windows-1252) as the characters it means, as a
    // list's: a printer named with an accent is the name typed.
    if (!text::is_utf8(text)) text = text::windows_1252_as_utf8(text);
    SettingsFault fault;
    if (parse_printer_settings(text, settings, fault)) return kCompleted;
    print_wrapped(run.console, std::string(kProblemStart) + path + ":" +
                                   text::decimal_text(static_cast<std::uint64_t>(fault.line)) + ": " + fault.what);
    return kSettingsRefused;
}

// The settings file's path, or "" after the line that says none is known.
std::string settings_path(Run run) {
    const std::string folder = run.files.settings_directory();
    if (folder.empty()) print_wrapped(run.console, std::string(kProblemStart) + std::string(kNoSettingsFolder));
    return folder.empty() ? folder : folder + std::string(kPrinterSettingsName);
}

}  // namespace

int apply_printer_correction(Run run, const PrinterUse& use, label::SheetMarks& marks) {
    const std::string folder = run.files.settings_directory();
    if (folder.empty() && use.name.empty()) return kCompleted;  // nothing saved anywhere
    const std::string path = settings_path(run);
    if (path.empty()) return kUsage;
    PrinterSettings settings;
    if (const int status = read_settings(run, path, settings); status != kCompleted) return status;
    const std::string name = use.name.empty() ? settings.default_printer : use.name;
    if (name.empty()) return kCompleted;
    const PrinterCorrection* correction = settings.find(name);
    if (correction == nullptr) {
        print_wrapped(run.console, std::string(kProblemStart) + std::string(kUnknownCorrection) +
                                       text::shown_text(name) + std::string(kSavedInEnd) + path);
        return kUsage;
    }
    apply_correction(*correction, marks);
    return kCompleted;
}

int read_saved_printers(Run run, PrinterSettings& settings) {
    settings = {};
    const std::string folder = run.files.settings_directory();
    return folder.empty() ? kCompleted : read_settings(run, folder + std::string(kPrinterSettingsName), settings);
}

int run_save_printer(Run run, const PrinterSave& save) {
    const std::string path = settings_path(run);
    if (path.empty()) return kUsage;
    // Read, changed and written back under the settings' lock: two saves
    // at once each keep the other's printer.
    run.note_output(path);
    run.files.make_directory(run.files.settings_directory());
    run.note_output(path + ".lock");
    const auto lock = run.files.lock(path);
    if (!lock) {
        print_wrapped(run.console, std::string(kProblemStart) + path + ": " + std::string(kSettingsLocked));
        return kFatalError;
    }
    PrinterSettings settings;
    if (const int status = read_settings(run, path, settings); status != kCompleted) return status;
    PrinterCorrection& correction = settings.entry(save.name);
    if (save.shift) {
        correction.shift_right = save.shift->first;
        correction.shift_down = save.shift->second;
    }
    if (save.scale) {
        correction.scale_right = save.scale->first;
        correction.scale_down = save.scale->second;
    }
    if (settings.default_printer.empty()) settings.default_printer = save.name;
    run.note_output(path);
    const auto file = run.files.create(path, host::OutputKind::kSettings);
    file->write(printer_settings_text(settings));
    file->finish();
    print_wrapped(run.console, std::string(kCorrectionSaved) + text::shown_text(save.name) +
                                   std::string(kCorrectionSavedIn) + path);
    return kCompleted;
}

}  // namespace driver
