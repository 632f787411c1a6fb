// Drawings as pixels and PNG files: the exact coverage of bars, placed,
// and the PNG's chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/png_file.h"
#include "render/raster_drawing.h"
#include "tests/support/system_font.h"

namespace {

using testing_support::png_field;
using testing_support::system_font_bytes;

TEST(RasterDrawing, BarsDarkenEachPixelByTheirExactCover) {
    const std::string font_file = system_font_bytes();
    if (font_file.empty()) GTEST_SKIP() << testing_support::kSystemFontPath << " is not installed";
    const auto font = label::RasterFont::from_bytes(font_file);
    ASSERT_TRUE(font);
    // At 25.4 dpi a pixel is a millimetre; a canvas of 4 x 1 mm.
    const struct {
        std::vector<label::DrawnBar> bars;
        std::string pixels;  // the row's greys
        label::ShapeMatrix placement = {};
    } cases[] = {
        {{}, "\xFF\xFF\xFF\xFF"},
        {{{1, 0, 1, 1}}, std::string("\xFF\x00\xFF\xFF", 4)},
        {{{0.25, 0, 1.5, 1}}, "\x40\x40\xFF\xFF"},          // three quarters of two pixels
        {{{0.5, 0, 1, 0.5}}, "\xBF\xBF\xFF\xFF"},           // half the height of half of each
        {{{0.5, 0, 1, 1}, {1.5, 0, 1, 1}}, std::string("\x80\x00\x80\xFF", 4)},  // bars that meet fill as one
        {{{3.5, 0, 2, 1}}, "\xFF\xFF\xFF\x80"},              // cut at the canvas's edge
        // Placed as a PDF's matrix places it: scaled from the origin, moved.
        {{{1, 0, 1, 1}}, "\xFF\x80\xFF\xFF", {0.5, 1, 1, 0}},   // half as wide from 1.5
        {{{0, 0, 1, 1}}, "\xFF\xFF\x80\xFF", {1, 0.5, 2, 0}},   // half as tall, two to the right
        {{{0, 0, 1, 1}}, "\x80\xFF\xFF\xFF", {1, 1, 0, 0.5}},   // half of it above the canvas
    };
    for (const auto& c : cases) {
        label::SymbolDrawing drawing;
        drawing.width = 4;
        drawing.height = 1;
        drawing.bars = c.bars;
        const label::GreyImage image = label::raster_drawing(drawing, *font, 25.4, c.placement);
        EXPECT_EQ(image.width, 4);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.pixels, c.pixels);
    }
    EXPECT_FALSE(label::RasterFont::from_bytes("not a font"));
}

TEST(PngFile, GreyPixelsWithTheirResolution) {
    const label::GreyImage image{3, 2, "\x00\x80\xFF\xFF\x80\x00"};
    for (const double dpi : {96.0, 300.0}) {
        const std::string png = label::png_bytes(image, dpi);
        ASSERT_GT(png.size(), 60U);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(png_field(png, 16), 3U);
        EXPECT_EQ(png_field(png, 20), 2U);
        EXPECT_EQ(png.substr(24, 2), std::string("\x08\x00", 2));  // 8 bits of grey
        EXPECT_EQ(png.substr(37, 4), "pHYs");
        EXPECT_EQ(png_field(png, 41), dpi == 96 ? 3780U : 11811U);  // a metre's pixels
        EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    }
}

}  // namespace
