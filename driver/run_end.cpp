#include "driver/run_end.h"

#include "driver/console_texts.h"
#include "label/number_text.h"

namespace driver {

int finish_run(host::Console& console) {
    console.print(kClosingMessage);
    console.line_end();
    return kCompleted;
}

int report_fatal_error(host::Console& console, const host::HostError& error) {
    console.line_end();
    console.print("Error");
    console.print(label::number_text(error.number) + " ");
    console.print(" at pgm-ctr:");
    console.print(label::number_text(error.location) + " ");
    console.line_end();
    return kFatalError;
}

}  // namespace driver
