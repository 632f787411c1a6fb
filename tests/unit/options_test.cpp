// The command line's options and the sheet templates, in-process.
#include "cli/options.h"

#include <gtest/gtest.h>

#include "cli/console_texts.h"
#include "document/sheet_template.h"
#include "text/characters.h"

namespace {

using Kind = driver::Options::Kind;

// The table covers the verdict for a whole command line, its kind and the start of its problem
// text. The checks after the loop look at single fields of the parsed result, which the table
// cannot show: which list went where, which defaults stand, and what is kept when parsing ends in
// a problem.
TEST(Options, CommandLinesAndTheirMeaning) {
    const struct {
        // Arguments stand without the program's name in front: a row's first string is already the
        // user's first word.
        std::vector<std::string> arguments;
        Kind kind;
        const char* problem;  // its start, for kWrong
    } cases[] = {
        {{}, Kind::kNone, ""},
        {{"l.txt"}, Kind::kNone, ""},
        {{"my", "-list.txt"}, Kind::kNone, ""},  // no option: one list path, joined
        {{"pedido.txt", "--sheet", "a4-3x7"}, Kind::kSheet, ""},  // options after the list
        {{"--sheet=a4-3x7", "--copies=2", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet=", "l.txt"}, Kind::kWrong, "plantilla desconocida: "},
        {{"--help=x"}, Kind::kWrong, "--help no lleva valor"},
        {{"--sheet", "a4-3x7", "--allow-invalid", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet", "a4-3x7", "--allow-invalid=yes", "l.txt"}, Kind::kWrong, "--allow-invalid no lleva valor"},
        {{"--help"}, Kind::kHelp, ""},
        {{"-h"}, Kind::kHelp, ""},
        {{"--version"}, Kind::kVersion, ""},
        {{"--templates"}, Kind::kTemplates, ""},
        {{"--sheet", "a4-3x7", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet", "a4:3x8:70x37", "--start", "4", "--copies", "2", "--output", "o.pdf", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet", "a4-3x7", "--", "-x.txt"}, Kind::kSheet, ""},
        {{"--sheet"}, Kind::kWrong, "falta el valor de --sheet"},
        {{"--sheet", "a5-3x7", "l.txt"}, Kind::kSheet, ""},  // for the database to know or not
        {{"--sheet", "Avery L7160"}, Kind::kWrong, "falta la lista"},  // a built-in by maker and code
        {{"--templates", "avery", "l71"}, Kind::kTemplates, ""},
        {{"--template-file", "t.xml", "--templates"}, Kind::kTemplates, ""},
        {{"--templates", "--copies", "2"}, Kind::kWrong, "la opción --templates va sola"},
        {{"--templates", "--help"}, Kind::kWrong, "la opción --templates va sola"},
        {{"--template-file=", "--sheet", "a4-3x7", "l.txt"}, Kind::kWrong, "valor no válido de --template-file: (vacío)"},
        {{"--sheet", "a4-3x7"}, Kind::kWrong, "falta la lista"},
        {{"--sheet", "a4-3x7", "a.txt", "b.txt"}, Kind::kSheet, ""},  // a sheet for each
        {{"--copies", "2", "l.txt"}, Kind::kWrong, "falta --sheet"},
        {{"--sheet", "a4-3x7", "--copies", "0", "l.txt"}, Kind::kWrong, "valor no válido de --copies: 0 (de 1 a 999)"},
        {{"--sheet", "a4-3x7", "--copies", "999", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet", "a4-3x7", "--copies", "1000", "l.txt"}, Kind::kWrong, "valor no válido de --copies: 1000 (de 1 a 999)"},
        {{"--sheet", "a4-3x7", "--copies=2147483647", "l.txt"}, Kind::kWrong, "valor no válido de --copies: 2147483647"},
        {{"--sheet", "a4-3x7", "--start", "x", "l.txt"}, Kind::kWrong, "valor no válido de --start: x"},
        {{"--frobnicate"}, Kind::kWrong, "opción desconocida: --frobnicate"},
        {{"--help", "l.txt"}, Kind::kWrong, "la opción --help va sola"},
        {{"--serve"}, Kind::kServe, ""},
        {{"--serve", "--port", "8080"}, Kind::kServe, ""},
        {{"--port=8080", "--serve"}, Kind::kServe, ""},
        {{"--serve", "--template-file", "plantillas", "--template-file=mias.xml"}, Kind::kServe, ""},
        {{"--serve", "--port", "65536"}, Kind::kWrong, "valor no válido de --port: 65536 (de 1 a 65535)"},
        {{"--serve", "l.txt"}, Kind::kWrong, "--serve no lleva listas"},
        {{"--serve", "--sheet", "a4-3x7"}, Kind::kWrong, "--serve no lleva listas"},
        {{"--port", "8080", "--sheet", "a4-3x7", "l.txt"}, Kind::kWrong, "--port solo va con --serve"},
        {{"--sheet", "a4-3x7", "--preview", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet", "a4-3x7", "--preview", "3", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet", "a4-3x7", "--preview=0", "l.txt"}, Kind::kWrong, "valor no válido de --preview: 0 (de 1 a 100 páginas)"},
        {{"--sheet", "a4-3x7", "--preview", "101", "l.txt"}, Kind::kWrong, "valor no válido de --preview: 101"},
        {{"--sheet", "a4-3x7", "--preview", "--dpi", "300", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet", "a4-3x7", "--dpi", "300", "l.txt"}, Kind::kWrong, "--dpi solo vale con --format png o --preview"},
        {{"--sheet", "a4-3x7", "--preview", "--output", "-", "l.txt"}, Kind::kWrong, "--preview no vale con --output -"},
        {{"--cover", "--preview", "9780306406157"}, Kind::kWrong, "--preview no vale con --cover"},
        {{"--cover", "--format", "PNG", "--dpi", "600", "9780306406157"}, Kind::kCover, ""},
        {{"--cover", "--format", "png", "--dpi", "71", "9780306406157"}, Kind::kWrong, "valor no válido de --dpi: 71 (de 72 a 1200 ppp)"},
        {{"--cover", "--dpi", "300", "9780306406157"}, Kind::kWrong, "--dpi solo vale con --format png o --preview"},
    };
    for (const auto& c : cases) {
        // The first row has no arguments, and front() on an empty vector is undefined, so that row
        // gets a fixed label.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front() + " ...");
        const driver::Options options = driver::parse_options(c.arguments);
        EXPECT_EQ(options.kind, c.kind);
        // Only the start is compared, so a row may stop early: the one for 2147483647 copies ends
        // at the value and leaves out the range, which the row for 1000 spells out.
        EXPECT_TRUE(options.problem.starts_with(c.problem)) << options.problem;
    }
    const driver::Options full = driver::parse_options(
        {"--sheet", "a4:3x8:70x37", "--start", "4", "--copies", "2", "--output", "o.pdf", "l.txt"});
    EXPECT_EQ(full.sheet.start, 4);
    EXPECT_EQ(full.sheet.copies, 2);
    EXPECT_FALSE(full.sheet.allow_invalid);
    // The flag comes before --sheet here, so it must take effect whichever of the two is read
    // first.
    EXPECT_TRUE(driver::parse_options({"--allow-invalid", "--sheet", "a4-3x7", "l.txt"}).sheet.allow_invalid);
    EXPECT_EQ(full.sheet.output, "o.pdf");
    EXPECT_EQ(full.sheet.lists, std::vector<std::string>{"l.txt"});
    EXPECT_EQ(driver::parse_options({"--sheet", "a4-3x7", "--", "-x.txt"}).sheet.lists, std::vector<std::string>{"-x.txt"});
    // Lists are gathered in command-line order from both sides of an option, and after "--" even a
    // word that starts with dashes is a list. The expected vector needs its outer parentheses: the
    // preprocessor does not group by braces, so its commas would otherwise split it into extra
    // macro arguments.
    EXPECT_EQ(driver::parse_options({"a.txt", "--sheet", "a4-3x7", "b.txt", "--", "--c.txt"}).sheet.lists,
              (std::vector<std::string>{"a.txt", "b.txt", "--c.txt"}));
    // The same options with their values joined by "=" must fill the same fields as the spaced
    // form.
    const driver::Options joined = driver::parse_options({"--sheet=a4-3x7", "--copies=2", "l.txt"});
    EXPECT_EQ(joined.sheet.sheet.name, "a4-3x7");
    EXPECT_EQ(joined.sheet.copies, 2);
    EXPECT_EQ(driver::parse_options({"pedido.txt", "--sheet", "a4-3x7"}).sheet.lists, std::vector<std::string>{"pedido.txt"});
    // --preview: every page up to its bounds, or the count after it.
    const driver::Options preview = driver::parse_options({"--sheet", "a4-3x7", "--preview", "3", "l.txt"});
    EXPECT_EQ(preview.sheet.preview_pages, 3);
    // No --dpi was given, so this is the preview's own default. A PNG cover without --dpi gets 300
    // instead, as checked below.
    EXPECT_EQ(preview.sheet.preview_dpi, 96);
    // The "3" was taken as the page count, so it must not turn up among the lists as well.
    EXPECT_EQ(preview.sheet.lists, std::vector<std::string>{"l.txt"});
    // The word after --preview is no number here, so it stays a list and the page count falls back
    // to the upper bound.
    EXPECT_EQ(driver::parse_options({"--sheet", "a4-3x7", "--preview", "l.txt"}).sheet.preview_pages, driver::kMostPreviewPages);
    EXPECT_EQ(driver::parse_options({"--sheet", "a4-3x7", "--preview", "--dpi=150", "l.txt"}).sheet.preview_dpi, 150);
    EXPECT_EQ(driver::parse_options({"--cover", "--format", "png", "9780306406157"}).cover.dpi, 300);

    // A name for the database: kept, also past a later problem (its being
    // unknown comes first), and dropped by a later built-in.
    const driver::Options named = driver::parse_options({"--template-file", "a.xml", "--sheet", "Herma 4270", "--copies", "0", "l.txt"});
    // Zero copies makes the whole line wrong, yet the sheet name and template file read before it
    // must still be filled in.
    EXPECT_EQ(named.kind, Kind::kWrong);
    EXPECT_EQ(named.database_sheet, "Herma 4270");
    EXPECT_EQ(named.template_files, std::vector<std::string>{"a.xml"});
    EXPECT_EQ(driver::parse_options({"--sheet", "Herma 4270", "--sheet", "a4-3x7", "l.txt"}).database_sheet, "");
    // The words after --templates make up one search text, joined by single spaces.
    EXPECT_EQ(driver::parse_options({"--templates", "Herma", "42"}).search, "Herma 42");
}

TEST(Options, DefaultSheetIsBesideTheList) {
    const auto path = [](const char* list, const char* output = "") {
        driver::SheetRequest request;
        request.output = output;
        return driver::sheet_output_path(request, list);
    };
    EXPECT_EQ(path("pedido.txt"), "pedido-etiquetas.pdf");
    EXPECT_EQ(path("c:\\libros\\pedido.csv"), "c:\\libros\\pedido-etiquetas.pdf");
    // The only dot belongs to the folder. Cutting at the last dot of the whole path would give
    // "dir-etiquetas.pdf", in the wrong place, so an extension counts only after the last
    // separator.
    EXPECT_EQ(path("dir.v2/lista"), "dir.v2/lista-etiquetas.pdf");
    // An output that was asked for is used as it stands, and the list's name plays no part.
    EXPECT_EQ(path("l.txt", "o.pdf"), "o.pdf");
}

TEST(SheetTemplate, CustomTemplatesAndWhatMakesOneUnusable) {
    const auto custom = label::sheet_template("a4:3x8:70x37");
    // ASSERT rather than EXPECT, because the lines below dereference the optional and must not run
    // without a value.
    ASSERT_TRUE(custom.has_value());
    EXPECT_DOUBLE_EQ(custom->grids[0].left, 0);   // 3 x 70 mm fill the 210 mm width
    EXPECT_DOUBLE_EQ(custom->grids[0].top, 0.5);  // 8 x 37 mm centred in 297 mm
    // With no pitch in the text, columns follow each other at the label's own width, without a
    // gap.
    EXPECT_DOUBLE_EQ(custom->grids[0].column_pitch, 70);
    const auto placed = label::sheet_template("letter:2x5:90x50:10;12:100;52");
    ASSERT_TRUE(placed.has_value());
    EXPECT_DOUBLE_EQ(placed->grids[0].left, 10);
    // Pairs read across first, then down: "100;52" is a column pitch of 100 and a row pitch of 52,
    // which leaves 2 mm between labels 50 mm tall.
    EXPECT_DOUBLE_EQ(placed->grids[0].row_pitch, 52);
    EXPECT_DOUBLE_EQ(placed->paper_width, 215.9);
    // Each text breaks the form in one place or more: parts left out, a paper that is not known,
    // zero columns, a size without its height, or a lone number where a pair is needed.
    for (const char* wrong : {"a4", "a4:3x8", "a5:3x8:70x37", "a4:0x8:70x37", "a4:3x8:70x", "a4:3x8:70x37:1", "a4:3x8:70x37:1,2:3"})
        EXPECT_FALSE(label::sheet_template(wrong).has_value()) << wrong;
    // Sizes take a decimal comma; a pair whose comma may be a decimal comma
    // reads two ways and makes no template, but is told apart from a typo.
    EXPECT_DOUBLE_EQ(label::sheet_template("a4:3x8:70,5x37")->label_width, 70.5);
    // Both numbers carry a decimal point, so the comma between them can only separate: 7.25 from
    // the left, 15.15 from the top.
    EXPECT_DOUBLE_EQ(label::sheet_template("a4:3x7:63.5x38.1:7.25,15.15")->grids[0].top, 15.15);
    // With semicolons between the numbers of a pair, every comma is a decimal one: "66;38,1" is a
    // pitch of 66 by 38.1.
    EXPECT_DOUBLE_EQ(label::sheet_template("a4:3x7:63,5x38,1:7,25;15,15:66;38,1")->grids[0].row_pitch, 38.1);
    // "10,12" may be the pair 10 and 12 or the single number 10.12, and "70,5" likewise. The
    // second text shows that the pitch is examined as well as the margins.
    for (const char* ambiguous : {"letter:2x5:90x50:10,12", "a4:3x8:70x37:0;0:70,5"}) {
        EXPECT_FALSE(label::sheet_template(ambiguous).has_value()) << ambiguous;
        EXPECT_TRUE(label::ambiguous_template(ambiguous).has_value()) << ambiguous;
    }
    const auto margins = label::ambiguous_template("letter:2x5:90x50:10,12:100;52");
    ASSERT_TRUE(margins.has_value());
    // The text is cut right around the doubtful pair "10,12": each side keeps its own colon, so a
    // pair put between them gives a whole template again.
    EXPECT_EQ(margins->before, "letter:2x5:90x50:");
    EXPECT_EQ(margins->after, ":100;52");
    // A pitch of just "3" is incomplete but has only one reading, so it is plainly wrong and not
    // ambiguous.
    EXPECT_FALSE(label::ambiguous_template("a4:3x8:70x37:1;2:3").has_value());

    // Names and makers' codes, in any case.
    EXPECT_EQ(label::sheet_template("L7160")->name, "a4-3x7");
    EXPECT_EQ(label::sheet_template("5160")->name, "letter-3x10");
    EXPECT_EQ(label::sheet_template("A4-3X7")->name, "a4-3x7");
    EXPECT_DOUBLE_EQ(label::sheet_template("l7159")->grids[0].column_pitch, 66.54);
    EXPECT_FALSE(label::sheet_template("l7999").has_value());
    using Problem = label::SheetProblem;
    for (const auto& builtin : label::builtin_sheet_templates())
        EXPECT_EQ(label::sheet_template_problem(builtin), Problem::kNone) << builtin.name;
    // These texts are all well formed, and what fails is the geometry. Four columns of 60 mm need
    // 240 of A4's 210 mm, and a 60 mm pitch puts labels 63.5 mm wide over each other. For the
    // smallest cell, 0.75 of 122 points is 91.5 points, about 32.28 mm: 32.3 passes and 32.2 falls
    // just short, which leaves the compact drawing. A grid of 40 by 26 is 1,040 cells, and 100,000
    // squared is 10^10, far past a 32-bit int.
    const struct {
        const char* text;
        Problem problem;
    } cases[] = {
        {"a4:8x12:25x24", Problem::kTooSmall},  // too narrow for either drawing
        {"a4:4x7:60x38", Problem::kOffPaper},   // wider than the paper
        {"a4:3x7:63.5x38.1:0;0:60,38.1", Problem::kOverlapping},
        // The smallest cell that holds a label: 0.75 of 122 by 95 points.
        {"a4:3x7:32.3x25.2", Problem::kNone},
        {"a4:3x7:32.2x25.2", Problem::kNone},  // the compact drawing
        {"a4:3x7:31.8x25.2", Problem::kTooSmall},
        {"a4:3x7:40x16.8", Problem::kTooSmall},
        // A grid past 1,000 cells, also where columns x rows overflows an int.
        {"a4:40x26:0.001x0.001", Problem::kTooManyCells},
        {"a4:100000x100000:0.001x0.001", Problem::kTooManyCells},
        {"a4:2147483647x2147483647:0.001x0.001", Problem::kTooManyCells},
        {"a4:1000x1:0.1x0.1", Problem::kTooSmall},  // 1,000 cells is still a grid
    };
    // The result is dereferenced unchecked, so a new row must be a text that parses; malformed
    // ones belong in the list of wrong texts above.
    for (const auto& c : cases) EXPECT_EQ(label::sheet_template_problem(*label::sheet_template(c.text)), c.problem) << c.text;
}

// Every line the options print fits an 80-column console as written.
TEST(Options, HelpAndUsageFitEightyColumns) {
    // Characters are counted, not bytes: an accented letter such as the "ó" in "opción" takes two
    // bytes in UTF-8 but one column.
    for (std::string_view line : driver::kUsageHelp) EXPECT_LE(text::character_count(line), 80U) << line;
    // The braced list compiles only while the three usage texts share one type, since the loop
    // deduces a single element type from them.
    for (const auto& usage : {driver::kSheetUsage, driver::kRollUsage, driver::kCoverUsage})
        for (std::string_view line : usage) EXPECT_LE(text::character_count(line), 80U) << line;
}

}  // namespace
