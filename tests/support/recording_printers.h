// A printer that records its jobs and answers as told, standing in for the
// system's print service in tests of printing.
#pragma once

#include <string>
#include <vector>

#include "host/printer.h"

namespace testing_support {

class RecordingPrinters final : public host::Printers {
public:
    host::PrintOutcome answer{host::PrintOutcome::Kind::kQueued, 7, "oficina", {}};
    std::vector<host::PrintJob> jobs;
    std::vector<std::string> listed;  // the system's printers, as a host that lists them gives them
    std::string listed_default;       // the system's default printer, "" for none
    bool pixels = false;              // a host that draws the pages (Windows'), not one sent the file
    std::vector<std::string> names() override { return listed; }
    std::string default_name() override { return listed_default; }
    bool draws_pages() const override { return pixels; }
    host::PrintOutcome print(const host::PrintJob& job) override {
        jobs.push_back(job);
        return answer;
    }
};

}  // namespace testing_support
