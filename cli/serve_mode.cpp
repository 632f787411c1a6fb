#include "cli/serve_mode.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <chrono>
#include <stdexcept>

#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/database_sheet.h"
#include "cli/options.h"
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

// The page's port where none is given: the same at every start, so that
// the address a bookmark or a tab left open holds keeps working after a
// restart; where another program holds it, the next free of a few, else
// one the system picks.
inline constexpr int kServePort = 8470;
inline constexpr int kServePorts = 10;
// How long a page already running has to answer: its reads have a thread
// of their own, so it answers at once however busy it is.
inline constexpr std::chrono::milliseconds kRunningAnswers{1500};

namespace {

// The first of serve mode's own ports: kServePort, or the one
// LABELGEN_SERVE_PORT names (1024 to 65525), so that pages meant to stay
// apart (the tests' side by side) each keep an address of their own.
int first_serve_port() {
    const char* given = std::getenv("LABELGEN_SERVE_PORT");
    if (given == nullptr) return kServePort;
    int port = 0;
    const std::string_view text(given);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1024 || port > 65535 - kServePorts)
        return kServePort;
    return port;
}

// The token kept in the user's settings folder (beside printers.conf),
// for the same reason; a new one each start where there is none.
std::string page_token(Run& run) {
    const std::string folder = run.files.settings_directory();
    try {
        if (!folder.empty()) run.files.make_directory(folder);
    } catch (const host::HostError&) {
        return run.desktop->random_text(kTokenCharacters);
    }
    return run.desktop->kept_token(folder, kTokenCharacters);
}

}  // namespace

int run_serve_mode(Run run, int port, const std::vector<std::string>& template_files) {
    if (run.desktop == nullptr) return kUsage;
    const std::string token = page_token(run);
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
    // Started again while the page runs (the desktop entry clicked twice):
    // the running page is opened, and no second server started.
    const int first = first_serve_port();
    for (int own = first; port == Options::kDefaultPort && own < first + kServePorts; ++own) {
        if (!page_answers(own, token, kRunningAnswers)) continue;
        print_line(run.console, page_address(own, token));
        print_line(run.console, kServeRunning);
        run.console.show_now();
        run.desktop->open_in_browser(page_address(own, token));
        run.desktop->leave_page_file();
        return kCompleted;
    }
    std::optional<PageServer> server;
    const PageHost host{&run.files, font ? &*font : nullptr, &catalogue, run.printers};
    for (int own = first; port == Options::kDefaultPort && !server && own < first + kServePorts; ++own) {
        try {
            server.emplace(token, own, host);
        } catch (const std::runtime_error&) {
        }
    }
    if (port == Options::kDefaultPort) port = 0;
    try {
        if (!server) server.emplace(token, port, host);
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
