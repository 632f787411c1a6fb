// The two endings every mode shares.
#pragma once

#include "driver/run.h"
#include "host/host_error.h"

namespace driver {

// Prints the closing message; the caller has closed the list file.
int finish_run(host::Console& console);

// "Error" number " at pgm-ctr:" location, after a line end.
int report_fatal_error(host::Console& console, const host::HostError& error);

}  // namespace driver
