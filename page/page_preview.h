// The first page of the page's sheet as a PNG image for its preview: the
// page the sheet's PDF would have, drawn by the raster renderer from the
// same page drawing (document/sheet_preview.h), at a screen's resolution.
// A plain function: any thread, with one font for all.
#pragma once

#include <string>

#include "document/template_catalogue.h"
#include "page/page_jobs.h"
#include "render/raster_font.h"

namespace driver {

// The rows the sheet would take (ISBN texts, valid or allowed), on the
// template as --sheet names it (a database template: from `catalogue`,
// where given); "" when it names none a sheet can be made on, or its page
// has more pixels than a preview may (label::kMostPreviewPixels).
std::string first_page_png(const PageSheet& request, const label::RasterFont& font,
                           const label::TemplateCatalogue* catalogue);

}  // namespace driver
