#include "cli/serve_mode.h"

#include <chrono>
#include <stdexcept>

#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/database_sheet.h"
#include "page/page_server.h"
#include "jobs/png_font.h"
#include "document/template_catalogue.h"
#include "host/host_error.h"
#include "text/number_text.h"

namespace driver {

// A token's characters: 62 possible each, 22 of them over 128 bits.
inline constexpr std::size_t kTokenCharacters = 22;
// How long a stop waits for an answer being made: with the stop note's
// own look every 0.1 s, a stop ends the run within half a second.
inline constexpr std::chrono::milliseconds kStopGrace{250};

int run_serve_mode(Run run, int port, const std::vector<std::string>& template_files) {
    if (run.desktop == nullptr) return kUsage;
    const std::string token = run.desktop->random_text(kTokenCharacters);
    // Read once: the system's font for the preview (without one the page
    // has none) and the templates the page lists (where an installed
    // database file is refused, the built-ins alone: --templates names the
    // file; one the user named is told now).
    const std::optional<label::RasterFont> font = find_png_font(run.files, run.in_use ? &run.in_use->list : nullptr);
    label::TemplateCatalogue catalogue;
    try {
        catalogue = label::TemplateCatalogue::load(run.files, template_files);
    } catch (const label::TemplateFileError& error) {
        if (!template_files.empty()) {
            print_wrapped(run.console, std::string(kProblemStart) + template_file_problem(error));
            return kUsage;
        }
    }
    std::optional<PageServer> server;
    try {
        server.emplace(token, port, PageHost{&run.files, font ? &*font : nullptr, &catalogue, run.printers});
    } catch (const std::runtime_error&) {
        print_wrapped(run.console, std::string(kProblemStart) + std::string(kCannotListen) +
                                       text::decimal_text(static_cast<std::uint64_t>(port)));
        return kUsage;
    }
    print_line(run.console, server->address());
    print_line(run.console, kServeHint);
    run.console.show_now();
    run.desktop->open_in_browser(server->address());
    try {
        run.desktop->wait_for_stop();
    } catch (const host::Interrupted& stop) {
        // An answer still running past the grace (a long sheet, a print)
        // does not hold the stop: the process ends without unwinding what
        // it uses. What it writes of the user's goes in place whole or not
        // at all (the host's safe write).
        if (!server->stop(kStopGrace)) run.desktop->end_at_once(stop.signal);
        throw;
    }
    return kCompleted;  // a stop ends the run, as host::Interrupted
}

}  // namespace driver
