#include "host/printer.h"

#include "text/number_text.h"

namespace host {

std::string print_media(const PrintJob& job) {
    if (job.paper == "A4" || job.paper == "Letter") return job.paper;
    // A hundredth of a millimetre is finer than any printer feeds.
    return "Custom." + text::dimension_text(job.width, 2) + "x" + text::dimension_text(job.height, 2) + "mm";
}

}  // namespace host
