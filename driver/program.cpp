/*
 * Joins the arguments into one tail and lets it choose the mode: empty runs manual mode, anything
 * else is one list path. Host errors and exhausted memory from either mode, or from clearing the
 * screen, become the fatal report's exit status.
 */
#include "driver/program.h"

#include <new>

#include "driver/list_mode.h"
#include "driver/manual_mode.h"
#include "driver/run_end.h"

namespace driver {

std::string command_tail(const std::vector<std::string>& arguments) {
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) tail += ' ';
        tail += arguments[i];
    }
    // Empty or blank arguments can leave blanks in front: "" and "a.txt" join to " a.txt". A tail
    // of blanks alone is erased whole, which selects manual mode.
    tail.erase(0, tail.find_first_not_of(' ') == std::string::npos ? tail.size() : tail.find_first_not_of(' '));
    return tail;
}

int run_program(std::string_view tail, Run run) {
    try {
        run.console.clear_screen();
        if (!tail.empty()) return run_list_mode(run, std::string(tail), false);
        return run_manual_mode(run);
    } catch (const host::HostError& error) {
        return report_fatal_error(run.console, error);
    } catch (const std::bad_alloc&) {
        return report_fatal_error(run.console, host::HostError{host::kOutOfMemory, host::kAtMemory});
    }
}

}  // namespace driver
