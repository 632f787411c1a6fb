// The first page of the page's sheet as an SVG picture for its preview: the
// paper, every cell's outline and, in each cell filled, its symbol drawn
// from the one symbol model (render/symbol_drawing.h) as a cover's SVG
// draws it, fitted to the cell. A plain function: any thread.
#pragma once

#include <string>

#include "driver/page_jobs.h"

namespace driver {

// "" when the template is none the options take.
std::string first_page_svg(const PageSheet& request);

}  // namespace driver
