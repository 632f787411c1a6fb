// Cover mode: one file of artwork, the symbol at the standard's size for a
// book's, a periodical's or a score's cover (render/symbol_drawing.h). A text
// that is no ISBN, ISMN or ISSN, or one whose check character is wrong
// (unless --allow-invalid), is one line and kTextRefused with nothing
// written; a wrong output is a usage problem. An existing file is replaced
// only by a complete one; a file error ends with the fatal error report at
// the cover's own steps (host::OutputKind::kCover).
#pragma once

#include "cli/options.h"
#include "printing/run.h"
#include "jobs/cover_job.h"

namespace driver {

int run_cover_mode(Run run, const CoverRequest& request);

}  // namespace driver
