// Serve mode: the page for the shop counter (page/page_server.h), until
// a stop signal ends the run.
#pragma once

#include <string>
#include <vector>

#include "printing/run.h"

namespace driver {

// Listens at `port` (0: a free one), shows the page's address as the
// console's first line and opens it in the browser (run.desktop); then
// waits for a stop, which passes through as host::Interrupted once the
// server has stopped. A port it cannot listen at: one line and kUsage.
// The page lists the templates of `template_files` (--template-file's, as
// given), else of the installed database; a file of those given that is
// refused is named in one line, kUsage.
int run_serve_mode(Run run, int port, const std::vector<std::string>& template_files = {});

}  // namespace driver
