// Windows prints a PDF only through a viewer that reads it (none comes with
// the system for a console program to drive): the PDF is left to the user.
#include "host/printer.h"

namespace host {
namespace {

class NoPrinters final : public Printers {
public:
    PrintOutcome print(const PrintJob& job) override {
        return {PrintOutcome::Kind::kUnsupported, 0, job.printer, {}};
    }
};

}  // namespace

std::unique_ptr<Printers> open_printers() { return std::make_unique<NoPrinters>(); }

}  // namespace host
