#include "driver/serve_mode.h"

#include <stdexcept>

#include "driver/console_lines.h"
#include "driver/console_texts.h"
#include "driver/page_server.h"
#include "document/font_file.h"
#include "text/number_text.h"

namespace driver {

// A token's characters: 62 possible each, 22 of them over 128 bits.
inline constexpr std::size_t kTokenCharacters = 22;

int run_serve_mode(Run run, int port) {
    if (run.desktop == nullptr) return kUsage;
    const std::string token = run.desktop->random_text(kTokenCharacters);
    // The system's font for the preview, read once; without one the page has none.
    const std::optional<label::RasterFont> font = label::load_raster_font(run.files);
    std::optional<PageServer> server;
    try {
        server.emplace(token, port, font ? &*font : nullptr);
    } catch (const std::runtime_error&) {
        print_wrapped(run.console, std::string(kProblemStart) + std::string(kCannotListen) +
                                       text::decimal_text(static_cast<std::uint64_t>(port)));
        return kUsage;
    }
    print_line(run.console, server->address());
    print_line(run.console, kServeHint);
    run.console.show_now();
    run.desktop->open_in_browser(server->address());
    run.desktop->wait_for_stop();
    return kCompleted;  // a stop ends the run, as host::Interrupted
}

}  // namespace driver
