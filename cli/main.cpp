// Program entry: the host's console and files, the command tail, the run.
#include <new>

#include "cli/program.h"
#include "cli/run_end.h"
#include "host/host.h"
#include "host/memory_reserve.h"
#include "host/printer.h"

int main(int argc, char** argv) {
    host::claim_standard_streams();
    const driver::FatalErrorText out_of_memory =
        driver::fatal_error_report(host::HostError{host::kOutOfMemory, host::kAtMemory});
    host::set_aside_memory_for_errors(out_of_memory.view(), host::write_last_words);
    host::watch_for_stop_signals();
    int status = 0;
    try {
        {
            const auto console = host::open_console();
            const auto files = host::open_file_system();
            const auto printers = host::open_printers();
            const auto desktop = host::open_desktop();
            status = driver::run_program(host::command_arguments(argc, argv),
                                         driver::Run{*console, *files, nullptr, printers.get(), desktop.get()});
            // Every line out now: a console that could not take them all
            // makes a run that seemed complete a failure, told on the
            // standard error.
            console->show_now();
            if (const auto failure = console->write_failure())
                status = driver::report_console_failure(*console, *failure, status);
        }
        // A stop that came while the last text went out still ends the run by it.
        if (host::stop_signal() != 0) host::end_by_signal(host::stop_signal());
        host::hold_console_before_exit();
    } catch (const host::Interrupted& stop) {
        host::end_by_signal(stop.signal);  // every file and the terminal have unwound by now
    } catch (const std::bad_alloc&) {
        // Memory ran out before the run had a console to report it on.
        host::write_last_words(out_of_memory.view());
        return driver::kFatalError;
    }
    return status;
}
