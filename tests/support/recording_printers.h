// A printer that records its jobs and answers as told, standing in for the
// system's print service in tests of printing.
#pragma once

#include <vector>

#include "host/printer.h"

namespace testing_support {

class RecordingPrinters final : public host::Printers {
public:
    host::PrintOutcome answer{host::PrintOutcome::Kind::kQueued, 7, "oficina", {}};
    std::vector<host::PrintJob> jobs;
    std::vector<std::string> there;  // names()
    std::vector<std::string> names() override { return there; }
    host::PrintOutcome print(const host::PrintJob& job) override {
        jobs.push_back(job);
        return answer;
    }
};

}  // namespace testing_support
