// A label's text lines: the letters their fonts hold, prices as a sticker
// shows them, lines fitted to their cell, and the layouts of the templates
// with lines above the symbol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/sheet_template.h"
#include "render/compact_label.h"
#include "render/label_lines.h"
#include "symbol/win_ansi.h"
#include "text/price_text.h"

namespace {

constexpr double kPoints = 72.0 / 25.4;

TEST(LabelLines, TitlesOfEveryLanguageInTheFontsOwnEncoding) {
    const struct {
        const char* text;
        std::string bytes;
        std::size_t unprintable;
    } cases[] = {
        {"Cien años, ¿qué?", "Cien a\xF1os, \xBFqu\xE9?", 0},
        {"col·lecció", "col\xB7lecci\xF3", 0},                         // Catalan
        {"Memórias, ação", "Mem\xF3rias, a\xE7\xE3o", 0},              // Portuguese, Galician
        {"Straße, Übel, œuvre", "Stra\xDF" "e, \xDC" "bel, \x9Cuvre", 0},  // German, French
        {"19,95 € «Ya» — 1–2", "19,95 \x80 \xABYa\xBB \x97 1\x96" "2", 0},
        {"“A” ‘b’ …", "\x93" "A\x94 \x91" "b\x92 \x85", 0},
        {"Ωmega 😀", "?mega ?", 2},
        {"\xFF" "x", "?x", 1},  // no UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(label::win_ansi_text(c.text), c.bytes);
        EXPECT_EQ(label::unprintable_characters(c.text), c.unprintable);
    }
    // Every Latin-1 letter has a glyph in both fonts.
    for (unsigned code = 0xC0; code <= 0xFF; ++code)
        for (const auto font : {label::TextFont::kRegular, label::TextFont::kBold})
            EXPECT_GT(label::win_ansi_glyph(font, static_cast<unsigned char>(code)).width, 0) << code;
}

TEST(LabelLines, PricesAsAStickerShowsThem) {
    const struct {
        const char* field;
        const char* shown;  // nullptr: no price
    } cases[] = {
        {"19,95 €", "19,95 €"},   {"€ 19.95", "€ 19.95"}, {"19,95\xC2\xA0" "EUR", "19,95\xC2\xA0" "EUR"},
        {"19,95", "19,95"},       {"19.95", "19,95"},     {"19.949999", "19,95"},
        {"2E1", "20,00"},         {"1.995e1", "19,95"},   {"22,5", "22,50"},
        {"20", "20,00"},          {"1.234,5", "1234,50"}, {"1,234.50", "1234,50"},
        {" 7 ", "7,00"},          {"consultar", nullptr}, {"", nullptr},
        {"19,95 $ aprox.", nullptr}, {"€", nullptr},       {"1e300", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const auto shown = text::shown_price(c.field);
        if (c.shown == nullptr) EXPECT_FALSE(shown.has_value()) << *shown;
        else EXPECT_EQ(shown.value_or("(none)"), c.shown);
    }
    for (const char* name : {"PVP", "P.V.P.", "pvp", "Precio", "PRECIO", "Price", "Importe"})
        EXPECT_TRUE(text::is_price_name(name)) << name;
    for (const char* name : {"Título", "ISBN", "Precios", "Cantidad"}) EXPECT_FALSE(text::is_price_name(name)) << name;
}

TEST(LabelLines, ALongTitleIsSetSmallerThenCutAtAWord) {
    const label::LineStyle style = label::line_style(label::LineKind::kText, 1);
    const double width = 100;  // points
    const auto extent = [](const label::FittedLine& line) {
        return (std::max(line.ink.advance, line.ink.right) - std::min(0.0, line.ink.left)) * line.size;
    };
    // Short: as it is.
    const label::FittedLine short_title = label::fitted_line("La colmena", style, width);
    EXPECT_EQ(short_title.bytes, "La colmena");
    EXPECT_EQ(short_title.size, 9);
    // Longer: smaller, never below 6 points.
    const label::FittedLine smaller = label::fitted_line("Cien años de soledad y más", style, width);
    EXPECT_EQ(smaller.bytes, label::win_ansi_text("Cien años de soledad y más"));
    EXPECT_LT(smaller.size, 9);
    EXPECT_GE(smaller.size, 6);
    EXPECT_LE(extent(smaller), width);
    // Far too long: 6 points, cut after a word, an ellipsis after it.
    const std::string title = "À la recherche du temps perdu, Du côté de chez Swann";
    const label::FittedLine cut = label::fitted_line(title, style, width);
    EXPECT_EQ(cut.size, 6);
    EXPECT_LE(extent(cut), width);
    ASSERT_TRUE(cut.bytes.ends_with('\x85'));
    const std::string start = cut.bytes.substr(0, cut.bytes.size() - 1);
    const std::string whole = label::win_ansi_text(title);
    EXPECT_TRUE(whole.starts_with(start)) << start;
    EXPECT_TRUE(whole[start.size()] == ' ' || whole[start.size()] == ',') << start;
    // One word longer than the cell: cut after a glyph.
    const label::FittedLine word = label::fitted_line(std::string(60, 'W'), style, width);
    EXPECT_TRUE(word.bytes.ends_with('\x85'));
    EXPECT_LE(extent(word), width);
}

TEST(LabelLines, EveryTemplateHoldsItsLinesOrIsRefusedNamingACellThatDoes) {
    const std::vector<label::LineKind> title_and_price = {label::LineKind::kText, label::LineKind::kPrice};
    for (const label::SheetTemplate& sheet : label::builtin_sheet_templates()) {
        SCOPED_TRACE(sheet.name);
        const double width = sheet.label_width * kPoints, height = sheet.label_height * kPoints;
        const auto layout = label::compact_layout(width, height, 0, title_and_price);
        EXPECT_EQ(label::sheet_template_problem(sheet, title_and_price),
                  layout ? label::SheetProblem::kNone : label::SheetProblem::kTooSmallForLines);
        // Without lines every template is as it was.
        EXPECT_EQ(label::sheet_template_problem(sheet), label::SheetProblem::kNone);
        if (layout) {
            // The symbol keeps the compact drawing's least module and bars;
            // the lines their least sizes.
            EXPECT_GE(layout->module, 0.264 * kPoints - 1e-9);
            EXPECT_LE(layout->module, 1);
            ASSERT_EQ(layout->lines.size(), 2U);
            EXPECT_GE(layout->lines[0].size, 6);
            EXPECT_LE(layout->lines[0].size, 9);
            EXPECT_EQ(layout->lines[1].font, label::TextFont::kBold);
            EXPECT_GT(layout->lines[1].size, layout->lines[0].size);
            continue;
        }
        // The cell named holds them; a tenth of a millimetre lower does not.
        const label::CellSize smallest = label::smallest_cell_with_lines(title_and_price, sheet.label_width);
        EXPECT_GE(smallest.width, sheet.label_width);
        EXPECT_TRUE(label::compact_layout(smallest.width * kPoints, smallest.height * kPoints, 0, title_and_price));
        EXPECT_FALSE(label::compact_layout(smallest.width * kPoints, (smallest.height - 0.1) * kPoints, 0, title_and_price));
    }
}

}  // namespace
