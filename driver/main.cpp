// Program entry: the host's console and files, the command tail, the run.
#include "driver/program.h"
#include "host/host.h"

int main(int argc, char** argv) {
    host::watch_for_stop_signals();
    int status = 0;
    try {
        const auto console = host::open_console();
        const auto files = host::open_file_system();
        status = driver::run_program(driver::command_tail(host::command_arguments(argc, argv)),
                                     driver::Run{*console, *files});
        host::hold_console_before_exit(*console);
    } catch (const host::Interrupted& stop) {
        host::end_by_signal(stop.signal);  // every file and the terminal have unwound by now
    }
    return status;
}
