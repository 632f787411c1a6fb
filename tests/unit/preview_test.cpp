// Drawings as pixels and PNG files: the exact coverage of bars, the PNG's
// chunks, and previews and PNG covers through the driver over the
// in-memory console and files, with the system's font read into them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/png_file.h"
#include "document/sheet_preview.h"
#include "driver/program.h"
#include "render/raster_drawing.h"
#include "tests/support/memory_host.h"

namespace {

using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

constexpr const char* kFontPath = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

std::string font_bytes() {
    std::ifstream in(kFontPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

unsigned long big_endian(const std::string& bytes, std::size_t at) {
    unsigned long value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(RasterDrawing, BarsDarkenEachPixelByTheirExactCover) {
    const std::string font_file = font_bytes();
    if (font_file.empty()) GTEST_SKIP() << kFontPath << " is not installed";
    const auto font = label::RasterFont::from_bytes(font_file);
    ASSERT_TRUE(font);
    // At 25.4 dpi a pixel is a millimetre; a canvas of 4 x 1 mm.
    const struct {
        std::vector<label::DrawnBar> bars;
        std::string pixels;  // the row's greys
    } cases[] = {
        {{}, "\xFF\xFF\xFF\xFF"},
        {{{1, 0, 1, 1}}, std::string("\xFF\x00\xFF\xFF", 4)},
        {{{0.25, 0, 1.5, 1}}, "\x40\x40\xFF\xFF"},          // three quarters of two pixels
        {{{0.5, 0, 1, 0.5}}, "\xBF\xBF\xFF\xFF"},           // half the height of half of each
        {{{0.5, 0, 1, 1}, {1.5, 0, 1, 1}}, std::string("\x80\x00\x80\xFF", 4)},  // bars that meet fill as one
        {{{3.5, 0, 2, 1}}, "\xFF\xFF\xFF\x80"},              // cut at the canvas's edge
    };
    for (const auto& c : cases) {
        label::SymbolDrawing drawing;
        drawing.width = 4;
        drawing.height = 1;
        drawing.bars = c.bars;
        const label::GreyImage image = label::raster_drawing(drawing, *font, 25.4);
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
        EXPECT_EQ(big_endian(png, 16), 3U);
        EXPECT_EQ(big_endian(png, 20), 2U);
        EXPECT_EQ(png.substr(24, 2), std::string("\x08\x00", 2));  // 8 bits of grey
        EXPECT_EQ(png.substr(37, 4), "pHYs");
        EXPECT_EQ(big_endian(png, 41), dpi == 96 ? 3780U : 11811U);  // a metre's pixels
        EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    }
}

struct Ran {
    int status = 0;
    std::string screen;
    MemoryFileSystem files;
};

Ran run(const std::vector<std::string>& arguments, bool with_font, const std::string& list = {}) {
    MemoryConsole console;
    Ran ran;
    if (with_font) {
        ran.files.files["fonts/sans.otf"] = font_bytes();
        ran.files.fonts = {"fonts/none.otf", "fonts/sans.otf"};  // the first is not there
    }
    if (!list.empty()) ran.files.files["l.txt"] = list;
    ran.status = driver::run_program(arguments, driver::Run{console, ran.files});
    ran.screen = console.screen;
    return ran;
}

std::string lines_of(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\n";
    return text;
}

TEST(Preview, PagesBesideTheSheetOnlyOnceItIsWritten) {
    if (font_bytes().empty()) GTEST_SKIP() << kFontPath << " is not installed";
    // 30 labels: two pages of a4-3x7, the first previewed.
    const std::string list = lines_of(30, "978-0-306-40615-7");
    Ran ran = run({"--sheet", "a4-3x7", "--preview", "1", "l.txt"}, true, list);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.screen, "Hoja: l-etiquetas.pdf (30 etiquetas, 2 páginas)\nVista previa: l-etiquetas-1.png (1 página)\n");
    EXPECT_EQ(ran.files.files.count("l-etiquetas-2.png"), 0U);
    const std::string& png = ran.files.files["l-etiquetas-1.png"];
    ASSERT_GT(png.size(), 24U);
    EXPECT_EQ(big_endian(png, 16), 794U);  // A4 at 96 dpi
    EXPECT_EQ(big_endian(png, 20), 1123U);
    // The page as a caller draws it in memory is the file's.
    const auto font = label::RasterFont::from_bytes(font_bytes());
    ASSERT_TRUE(font);
    const label::SheetLabel label{label::make_ean13_number("978-0-306-40615-7"), 30};
    EXPECT_EQ(label::sheet_page_png(*label::sheet_template("a4-3x7"), 0, {}, {label}, 1, *font), png);
    EXPECT_NE(label::sheet_page_png(*label::sheet_template("a4-3x7"), 0, {}, {label}, 2, *font), png);

    // All pages, and a list with a bad line: no sheet, no preview.
    ran = run({"--sheet", "a4-3x7", "--preview", "l.txt"}, true, list);
    EXPECT_EQ(ran.files.files.count("l-etiquetas-2.png"), 1U);
    ran = run({"--sheet", "a4-3x7", "--preview", "l.txt"}, true, list + "no es un ISBN\n");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.files.files.size(), 2U);  // the list and the font
    EXPECT_EQ(ran.files.unfinished.now(), 0U);
}

TEST(Preview, WithoutAFontNothingIsWritten) {
    Ran ran = run({"--sheet", "a4-3x7", "--preview", "l.txt"}, false, "978-0-306-40615-7\n");
    EXPECT_EQ(ran.status, 64);
    const std::string no_font = "labelgen: no hay fuente para el PNG (Nimbus Sans o Arial): LABELGEN_FONT=FICHERO\n";
    EXPECT_EQ(ran.screen, no_font + "No se ha escrito la hoja.\n");
    EXPECT_EQ(ran.files.files.size(), 1U);
    ran = run({"--cover", "--format", "png", "978-0-306-40615-7"}, false);
    EXPECT_EQ(ran.status, 64);
    EXPECT_EQ(ran.screen, no_font + "No se ha escrito la portada.\n");
    EXPECT_TRUE(ran.files.files.empty());
}

TEST(Preview, CoverAsPngAtItsResolution) {
    if (font_bytes().empty()) GTEST_SKIP() << kFontPath << " is not installed";
    for (const auto& [dpi, width] : {std::pair{"300", 651U}, std::pair{"600", 1302U}}) {
        Ran ran = run({"--cover", "--format", "png", "--dpi", dpi, "978-0-306-40615-7", "51995"}, true);
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.screen, "Portada: 9780306406157-51995.png (100 %, 55,11 x 29,45 mm)\n");
        const std::string& png = ran.files.files["9780306406157-51995.png"];
        ASSERT_GT(png.size(), 24U);
        EXPECT_EQ(big_endian(png, 16), width);  // 55.11 mm
    }
}

}  // namespace
