// The pages a printer that is sent pixels draws (Windows' GDI): where a
// band lands on the device, the bands against the whole page's image, and
// which documents carry their pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/program.h"
#include "host/printer.h"
#include "number/ean13_number.h"
#include "printing/print_pages.h"
#include "render/raster_drawing.h"
#include "tests/support/memory_host.h"
#include "tests/support/recording_printers.h"
#include "tests/support/system_font.h"

namespace {

TEST(PrintPages, BandsLandWhereThePaperIsWhateverThePrintableArea) {
    const struct {
        int image_width, top, rows;
        double image_dpi;
        int dpi_x, dpi_y, offset_x, offset_y;
        host::DeviceRectangle at;
    } cases[] = {
        // A pixel a device pixel: the paper's corner is the printable
        // area's less its offsets.
        {4961, 0, 845, 600, 600, 600, 150, 150, {-150, -150, 4961, 845}},
        {4961, 845, 845, 600, 600, 600, 150, 150, {-150, 695, 4961, 845}},
        {2480, 3380, 128, 300, 300, 300, 0, 0, {0, 3380, 2480, 128}},
        // A printer finer down than across: drawn at the finer, the
        // rows stretched across to the device's.
        {1200, 0, 10, 1200, 600, 1200, 50, 100, {-50, -100, 600, 10}},
        {1200, 11, 11, 1200, 600, 1200, 50, 100, {-50, -89, 600, 11}},
        // Bands that meet on the image meet on the device, each edge
        // rounded on its own.
        {100, 3, 3, 600, 600, 400, 0, 0, {0, 2, 100, 2}},
        {100, 6, 3, 600, 600, 400, 0, 0, {0, 4, 100, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << "+" << c.rows << " at " << c.dpi_x << "x" << c.dpi_y);
        EXPECT_EQ(host::band_on_device(c.image_width, c.top, c.rows, c.image_dpi, c.dpi_x, c.dpi_y, c.offset_x,
                                       c.offset_y),
                  c.at);
    }
}

// The bands of a page, top to bottom, as one image.
label::GreyImage stitched(const host::PrintPages& pages, int page, double dpi, int rows) {
    label::GreyImage image;
    for (int top = 0;; top += rows) {
        const host::PageBand band = pages.draw(page, dpi, top, rows);
        if (band.height == 0) break;
        image.width = band.width;
        image.height += band.height;
        image.pixels += band.pixels;
        if (band.height < rows) break;
    }
    return image;
}

void expect_same(const label::GreyImage& bands, const label::GreyImage& whole) {
    EXPECT_EQ(bands.width, whole.width);
    EXPECT_EQ(bands.height, whole.height);
    EXPECT_TRUE(bands.pixels == whole.pixels) << "the bands are not the page's rows";
}

TEST(PrintPages, EachBandIsItsRowsOfTheWholePage) {
    const std::string bytes = testing_support::system_font_bytes();
    if (bytes.empty()) GTEST_SKIP() << testing_support::kSystemFontPath << " is not installed";
    auto font = std::make_shared<const label::RasterFont>(*label::RasterFont::from_bytes(bytes));
    const double dpi = 150;

    // A page of two classic cells under a printer's shift and scale, and a
    // test print's outlines.
    label::PageDrawing page;
    page.width = 100, page.height = 60;
    page.placement = {1.01, 0.985, 4.2, -7.3};
    for (int cell = 0; cell < 2; ++cell) {
        label::PageCell& placed = page.cells.emplace_back();
        placed.cell = cell;
        placed.number = label::make_ean13_number(cell == 0 ? "9780306406157" : "9791090636071");
        placed.classic = {0.8, 0.8, 10.0 + 140 * cell, 40};
        page.outlines.push_back({5.0 + 140 * cell, 30, 130, 120});
    }
    page.outline_width = 0.25;
    const label::GreyImage whole = label::raster_page(page, *font, dpi);
    const host::PrintPages sheet = driver::sheet_print_pages({page, page}, font);
    EXPECT_EQ(sheet.count, 2);
    // Bands of one row, of an odd count, of the whole page and more.
    for (const int rows : {1, 37, whole.height, whole.height + 5}) {
        SCOPED_TRACE(rows);
        expect_same(stitched(sheet, 1, dpi, rows), whole);
    }
    EXPECT_EQ(sheet.draw(2, dpi, 0, 10).height, 0);  // no page past the last
    EXPECT_EQ(sheet.draw(0, dpi, whole.height, 10).height, 0);

    const label::SymbolDrawing cover = label::cover_drawing(label::make_ean13_number("9780306406157"), 120);
    const host::PrintPages one = driver::drawing_print_pages(cover, font);
    EXPECT_EQ(one.count, 1);
    expect_same(stitched(one, 0, 600, 100), label::raster_drawing(cover, *font, 600));
}

struct Ran {
    int status = 0;
    std::string screen;
};

Ran run(const std::vector<std::string>& arguments, testing_support::MemoryFileSystem& files,
        host::Printers& printers) {
    testing_support::MemoryConsole console;
    Ran ran;
    ran.status = driver::run_program(arguments, driver::Run{console, files, nullptr, &printers});
    ran.screen = console.screen;
    return ran;
}

// A host that draws the pages gets each sheet's and roll's pages, a
// cover's and a calibration page's, a printer correction's shift in them;
// one sent the file gets none.
TEST(PrintPages, EachDocumentCarriesItsPagesToAHostThatDrawsThem) {
    if (testing_support::system_font_bytes().empty())
        GTEST_SKIP() << testing_support::kSystemFontPath << " is not installed";
    testing_support::MemoryFileSystem files = testing_support::files_with_font();
    std::string list;
    for (int i = 0; i < 22; ++i) list += "9780306406157\n";
    files.files["l.txt"] = list;
    testing_support::RecordingPrinters printers;
    printers.pixels = true;
    EXPECT_EQ(run({"--sheet", "a4-3x7", "--print=oficina", "l.txt"}, files, printers).screen,
              "Hoja: l-etiquetas.pdf (22 etiquetas, 2 páginas)\nImpresión: trabajo 7 en oficina\n");
    EXPECT_EQ(run({"--sheet", "a4-3x7", "--shift", "3;0", "--preview", "1", "--print", "l.txt"}, files, printers).status, 0);
    EXPECT_EQ(run({"--roll", "57x32", "--print", "l.txt"}, files, printers).status, 0);
    EXPECT_EQ(run({"--cover", "--print", "9780306406157"}, files, printers).status, 0);
    EXPECT_EQ(run({"--calibrate", "a4-3x7", "--print"}, files, printers).status, 0);
    ASSERT_EQ(printers.jobs.size(), 5U);
    const double dpi = 100;
    const host::PrintJob& sheet = printers.jobs[0];
    ASSERT_EQ(sheet.pages.count, 2);
    const host::PageBand top = sheet.pages.draw(0, dpi, 0, 10000);
    EXPECT_EQ(top.width, label::raster_side(210, dpi));
    EXPECT_EQ(top.height, label::raster_side(297, dpi));
    // The shift moves the ink 3 mm (about 12 pixels) right.
    const host::PageBand shifted = printers.jobs[1].pages.draw(0, dpi, 0, 10000);
    ASSERT_EQ(printers.jobs[1].pages.count, 2);
    const auto first_ink = [](const host::PageBand& band) {
        int left = band.width;
        for (int row = 0; row < band.height; ++row)
            for (int x = 0; x < left; ++x)
                if (static_cast<unsigned char>(band.pixels[static_cast<std::size_t>(row * band.width + x)]) < 128) left = x;
        return left;
    };
    EXPECT_NEAR(first_ink(shifted) - first_ink(top), 3 * dpi / 25.4, 1);
    EXPECT_GE(printers.jobs[2].pages.count, 22);  // a roll's label a page
    EXPECT_EQ(printers.jobs[2].pages.draw(0, dpi, 0, 10000).width, label::raster_side(57, dpi));
    EXPECT_EQ(printers.jobs[3].pages.count, 1);
    ASSERT_EQ(printers.jobs[4].pages.count, 1);
    EXPECT_EQ(printers.jobs[4].pages.draw(0, dpi, 0, 10000).height, label::raster_side(297, dpi));

    // Without a font to draw them with, the sheet is refused before it is made.
    testing_support::MemoryFileSystem bare;
    bare.files["l.txt"] = list;
    const Ran refused = run({"--sheet", "a4-3x7", "--print", "l.txt"}, bare, printers);
    EXPECT_EQ(refused.status, 64);
    EXPECT_EQ(refused.screen, "labelgen: no hay fuente para imprimir las páginas (Arial o Liberation Sans):\n"
                              "LABELGEN_FONT=FICHERO\nNo se ha escrito la hoja.\n");
    EXPECT_EQ(bare.files.count("l-etiquetas.pdf"), 0U);

    // A host sent the file keeps no pages.
    printers.pixels = false;
    EXPECT_EQ(run({"--sheet", "a4-3x7", "--print", "l.txt"}, bare, printers).status, 0);
    EXPECT_EQ(printers.jobs.back().pages.count, 0);
}

}  // namespace
