// The two endings every mode shares.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "driver/run.h"
#include "host/host_error.h"

namespace driver {

// Prints the closing message; the caller has closed the list file. The
// status says whether a label warned.
int finish_run(host::Console& console, bool warned);

// "Error" number " at pgm-ctr:" location, after a line end.
int report_fatal_error(host::Console& console, const host::HostError& error);

// The same report as one text with its line ends, built without taking
// memory: for a run that ran out of it before it had a console.
struct FatalErrorText {
    std::array<char, 64> bytes{};
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};
FatalErrorText fatal_error_text(const host::HostError& error);

}  // namespace driver
