/*
 * Turns one ISBN text into a PDF named after the number's file stem, reporting it on the console
 * before the bars are built and written.
 */
#include "driver/label_job.h"

#include <string>

#include "label/bar_list.h"
#include "label/ean13_number.h"
#include "label/label_file.h"

namespace driver {

void run_label_job(Run run, std::string_view isbn_text, std::string_view output_directory) {
    const label::Ean13Number number = label::make_ean13_number(isbn_text);
    const std::string path = std::string(output_directory) + number.file_stem + ".pdf";
    // Created ahead of the progress line, so a creation that throws leaves no line announcing the
    // label.
    const auto file = label::create_label_file(run.files, path);

    run.console.print("Generando ");
    run.console.print(path);
    run.console.print("    EAN= 9 ");
    run.console.print(number.left_group);
    run.console.print(" ");
    run.console.print(number.right_group);
    run.console.line_end();

    const label::BarList bars = label::build_bar_list(number);
    label::write_label_file(*file, number, bars);
}

}  // namespace driver
