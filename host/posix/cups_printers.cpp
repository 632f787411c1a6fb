// The printers of CUPS, through libcups: the server the user's settings
// name (CUPS_SERVER, ~/.cups/client.conf), or the local one. libcups is
// opened when a document is printed, not linked: it brings some thirty
// libraries of its own (TLS, Kerberos, Avahi) whose loading would double
// the start-up of every other run and its address space.
//
// Every wait on the service is bounded: the run talks to it on a
// connection of its own whose waits come back every kStopCheckMs to ask
// whether a stop signal came or the time allowed ran out (kAnswerSeconds,
// and one second more for each MiB of the document), never on libcups'
// shared default connection, whose waits run for minutes.
#include "host/printer.h"

#ifdef LABELGEN_HAVE_CUPS
#include <cups/cups.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/host.h"
#include "host/missing_library.h"
#include "host/posix/library_calls.h"
#include "host/posix/stop_signals.h"
#endif

namespace host {
namespace {

#ifdef LABELGEN_HAVE_CUPS

// The library's soname: the ABI these declarations describe.
constexpr const char* kCupsLibrary = "libcups.so.2";

// The functions used, resolved once from the library; none where it is
// missing or lacks one of them.
struct CupsCalls {
    decltype(&cupsGetNamedDest) get_named_dest;
    decltype(&cupsGetDests) get_dests;
    decltype(&cupsFreeDests) free_dests;
    decltype(&cupsGetOption) get_option;
    decltype(&cupsAddOption) add_option;
    decltype(&cupsFreeOptions) free_options;
    decltype(&cupsPrintFile2) print_file;
    decltype(&cupsLastError) last_error;
    decltype(&cupsLastErrorString) last_error_string;
    decltype(&cupsServer) server;
    decltype(&ippPort) port;
    decltype(&cupsEncryption) encryption;
    decltype(&httpConnect2) connect;
    decltype(&httpClose) close;
    decltype(&httpSetTimeout) set_timeout;
    decltype(&httpGetFd) socket;
    decltype(&ippNewRequest) new_request;
    decltype(&cupsDoRequest) do_request;
    decltype(&ippDelete) delete_ipp;

    // The library is kept open for the rest of the run.
    static const CupsCalls* open() {
        static const CupsCalls* const calls = [] () -> const CupsCalls* {
            const posix::SharedLibrary library{kCupsLibrary};
            static CupsCalls found{};
            bool all = true;
            const auto find = [&](auto& call, const char* name) {
                if (!all) return;  // the library is missing, or one function already
                try {
                    call = library.call<std::remove_reference_t<decltype(call)>>(name);
                } catch (const MissingLibrary&) {
                    all = false;
                }
            };
            find(found.get_named_dest, "cupsGetNamedDest");
            find(found.get_dests, "cupsGetDests");
            find(found.free_dests, "cupsFreeDests");
            find(found.get_option, "cupsGetOption");
            find(found.add_option, "cupsAddOption");
            find(found.free_options, "cupsFreeOptions");
            find(found.print_file, "cupsPrintFile2");
            find(found.last_error, "cupsLastError");
            find(found.last_error_string, "cupsLastErrorString");
            find(found.server, "cupsServer");
            find(found.port, "ippPort");
            find(found.encryption, "cupsEncryption");
            find(found.connect, "httpConnect2");
            find(found.close, "httpClose");
            find(found.set_timeout, "httpSetTimeout");
            find(found.socket, "httpGetFd");
            find(found.new_request, "ippNewRequest");
            find(found.do_request, "cupsDoRequest");
            find(found.delete_ipp, "ippDelete");
            return all ? &found : nullptr;
        }();
        return calls;
    }
};

// A destination's options, let go however the print ends.
class Destination {
public:
    Destination(const CupsCalls& cups, cups_dest_t* dest) : cups_(cups), dest_(dest) {}
    ~Destination() {
        if (dest_ != nullptr) cups_.free_dests(1, dest_);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    cups_dest_t* get() const { return dest_; }
    const char* option(const char* name) const { return cups_.get_option(name, dest_->num_options, dest_->options); }

private:
    const CupsCalls& cups_;
    cups_dest_t* dest_;
};

class JobOptions {
public:
    explicit JobOptions(const CupsCalls& cups) : cups_(cups) {}
    ~JobOptions() { cups_.free_options(count_, options_); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    void add(const char* name, const std::string& value) { count_ = cups_.add_option(name, value.c_str(), count_, &options_); }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    const CupsCalls& cups_;
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// The connection to the service, shut down by a stop signal, closed
// however the print ends.
class Connection {
public:
    Connection(const CupsCalls& cups, http_t* http) : cups_(cups), http_(http) {
        if (http_ != nullptr) posix::shut_on_stop(cups_.socket(http_));
    }
    ~Connection() {
        if (http_ == nullptr) return;
        posix::shut_on_stop(-1);
        cups_.close(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* get() const { return http_; }

private:
    const CupsCalls& cups_;
    http_t* http_;
};

// The time allowed: long enough for a server on the network, short
// enough for a user waiting (README, "Calibration and printing").
constexpr int kAnswerSeconds = 10;
constexpr std::uint64_t kBytesPerExtraSecond = std::uint64_t{1} << 20;

using Clock = std::chrono::steady_clock;

// What the connection's waits ask at every kStopCheckMs without an answer.
struct Patience {
    const CupsCalls& cups;
    Clock::time_point deadline;
    bool ran_out = false;
};

int keep_waiting(http_t* http, void* data) {
    auto& patience = *static_cast<Patience*>(data);
    posix::shut_on_stop(patience.cups.socket(http));  // libcups may have connected again
    if (host::stop_signal() != 0) return 0;
    if (Clock::now() >= patience.deadline) {
        patience.ran_out = true;
        return 0;
    }
    return 1;
}

int seconds_allowed(const std::string& path) {
    struct stat file {};
    const std::uint64_t size = ::stat(path.c_str(), &file) == 0 ? static_cast<std::uint64_t>(file.st_size) : 0;
    return kAnswerSeconds + static_cast<int>(std::min<std::uint64_t>(size / kBytesPerExtraSecond, 3600));
}

class CupsPrinters final : public Printers {
public:
    std::vector<std::string> names() override {
        const CupsCalls* cups = CupsCalls::open();
        if (cups == nullptr) return {};
        cups_dest_t* dests = nullptr;
        const int count = cups->get_dests(&dests);
        std::vector<std::string> found;
        for (int i = 0; i < count; ++i)
            if (dests[i].instance == nullptr && dests[i].name != nullptr) found.emplace_back(dests[i].name);
        cups->free_dests(count, dests);
        return found;
    }

    std::string default_name() override {
        const CupsCalls* cups = CupsCalls::open();
        if (cups == nullptr) return {};
        cups_dest_t* dests = nullptr;
        const int count = cups->get_dests(&dests);
        std::string found;
        for (int i = 0; i < count; ++i)
            if (dests[i].is_default != 0 && dests[i].instance == nullptr && dests[i].name != nullptr) found = dests[i].name;
        cups->free_dests(count, dests);
        return found;
    }

    PrintOutcome print(const PrintJob& job) override {
        PrintOutcome outcome;
        outcome.printer = job.printer;
        const CupsCalls* found = CupsCalls::open();
        if (found == nullptr) {
            outcome.kind = PrintOutcome::Kind::kNoLibrary;
            outcome.reason = kCupsLibrary;
            return outcome;
        }
        const CupsCalls& cups = *found;
        const int seconds = seconds_allowed(job.path);
        Patience patience{cups, Clock::now() + std::chrono::seconds(seconds)};
        const auto silent = [&] {
            posix::stop_if_signalled();
            if (!patience.ran_out) return false;
            outcome.kind = PrintOutcome::Kind::kNoAnswer;
            outcome.reason = cups.server();
            outcome.seconds = seconds;
            return true;
        };
        const Connection http(cups, cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                                                 seconds * 1000, posix::stop_flag()));
        if (http.get() == nullptr) {
            posix::stop_if_signalled();
            outcome.kind = PrintOutcome::Kind::kNoService;
            outcome.reason = cups.server();
            return outcome;
        }
        cups.set_timeout(http.get(), posix::kStopCheckMs / 1000.0, keep_waiting, &patience);
        // Whether the service answers at all, before libcups is let ask it
        // about the printer: where that finds none it looks on the network
        // through its default connection, whose waits no one bounds.
        ipp_t* answer = cups.do_request(http.get(), cups.new_request(IPP_OP_CUPS_GET_DEFAULT), "/");
        if (answer != nullptr) cups.delete_ipp(answer);
        if (silent()) return outcome;
        if (answer == nullptr) {
            outcome.kind = PrintOutcome::Kind::kNoService;
            outcome.reason = cups.server();
            return outcome;
        }
        const Destination dest(
            cups, cups.get_named_dest(http.get(), job.printer.empty() ? nullptr : job.printer.c_str(), nullptr));
        if (silent()) return outcome;
        if (dest.get() == nullptr) {
            // No such printer (libcups says "not found"), or the service
            // failed to look.
            const ipp_status_t status = cups.last_error();
            outcome.kind = PrintOutcome::Kind::kUnknownPrinter;
            if (status != IPP_STATUS_OK && status != IPP_STATUS_ERROR_NOT_FOUND) {
                outcome.kind = PrintOutcome::Kind::kRejected;
                outcome.reason = cups.last_error_string();
            }
            return outcome;
        }
        outcome.printer = dest.get()->name;
        // A stopped printer (IPP's printer-state 5) would hold the job
        // unprinted: it is told, not queued. One that takes no jobs says
        // so itself, as the service's refusal.
        const char* state = dest.option("printer-state");
        if (state != nullptr && std::strcmp(state, "5") == 0) {
            outcome.kind = PrintOutcome::Kind::kStopped;
            return outcome;
        }
        JobOptions options(cups);
        options.add("media", print_media(job));
        options.add("print-scaling", "none");
        options.add("copies", "1");
        const int id = cups.print_file(http.get(), dest.get()->name, job.path.c_str(), job.title.c_str(),
                                       options.count(), options.options());
        if (silent()) return outcome;
        if (id == 0) {
            outcome.kind = PrintOutcome::Kind::kRejected;
            outcome.reason = cups.last_error_string();
            // The service's sentence, without its full stop: the line goes on.
            if (!outcome.reason.empty() && outcome.reason.back() == '.') outcome.reason.pop_back();
            return outcome;
        }
        outcome.job = id;
        return outcome;
    }
};

#else

// Built without CUPS: no printing, as on a system without a print service.
class CupsPrinters final : public Printers {
public:
    PrintOutcome print(const PrintJob& job) override { return {PrintOutcome::Kind::kUnsupported, 0, job.printer, {}}; }
};

#endif

}  // namespace

std::unique_ptr<Printers> open_printers() { return std::make_unique<CupsPrinters>(); }

}  // namespace host
