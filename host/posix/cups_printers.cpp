// The printers of CUPS, through libcups: the server the user's settings
// name (CUPS_SERVER, ~/.cups/client.conf), or the local one.
#include <cups/cups.h>

#include <cstring>

#include "host/printer.h"

namespace host {
namespace {

// A destination's options, let go however the print ends.
class Destination {
public:
    explicit Destination(cups_dest_t* dest) : dest_(dest) {}
    ~Destination() {
        if (dest_ != nullptr) cupsFreeDests(1, dest_);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    cups_dest_t* get() const { return dest_; }
    const char* option(const char* name) const { return cupsGetOption(name, dest_->num_options, dest_->options); }

private:
    cups_dest_t* dest_;
};

class JobOptions {
public:
    ~JobOptions() { cupsFreeOptions(count_, options_); }
    void add(const char* name, const std::string& value) { count_ = cupsAddOption(name, value.c_str(), count_, &options_); }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// Long enough for a server on the network, short enough for a user waiting.
constexpr int kConnectMilliseconds = 5000;

class CupsPrinters final : public Printers {
public:
    PrintOutcome print(const PrintJob& job) override {
        PrintOutcome outcome;
        outcome.printer = job.printer;
        const Destination dest(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, job.printer.empty() ? nullptr : job.printer.c_str(), nullptr));
        if (dest.get() == nullptr) {
            // No such printer, or no server to ask: libcups says "not
            // found" for both, so the server is asked whether it is there.
            const ipp_status_t status = cupsLastError();
            outcome.kind = PrintOutcome::Kind::kUnknownPrinter;
            if (status != IPP_STATUS_OK && status != IPP_STATUS_ERROR_NOT_FOUND) {
                outcome.kind = PrintOutcome::Kind::kRejected;
                outcome.reason = cupsLastErrorString();
            } else if (http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                                   kConnectMilliseconds, nullptr)) {
                httpClose(http);
            } else {
                outcome.kind = PrintOutcome::Kind::kNoService;
                outcome.reason = cupsServer();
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
        JobOptions options;
        options.add("media", print_media(job));
        options.add("print-scaling", "none");
        options.add("copies", "1");
        const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest.get()->name, job.path.c_str(), job.title.c_str(),
                                      options.count(), options.options());
        if (id == 0) {
            outcome.kind = PrintOutcome::Kind::kRejected;
            outcome.reason = cupsLastErrorString();
            // The service's sentence, without its full stop: the line goes on.
            if (!outcome.reason.empty() && outcome.reason.back() == '.') outcome.reason.pop_back();
            return outcome;
        }
        outcome.job = id;
        return outcome;
    }
};

}  // namespace

std::unique_ptr<Printers> open_printers() { return std::make_unique<CupsPrinters>(); }

}  // namespace host
