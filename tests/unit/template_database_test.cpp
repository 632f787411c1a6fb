// The template database's reading and the catalogue built from it, over an
// in-memory host; and sheets of several grids. (The installed database, and
// hostile files through the program: tests/scripts/database.sh.)
#include "document/template_catalogue.h"

#include <gtest/gtest.h>

#include "tests/support/memory_host.h"

namespace {

TEST(TemplateDatabase, LengthsInEveryUnit) {
    const struct {
        const char* text;
        double millimetres;  // < 0: no length
    } cases[] = {
        {"63.5mm", 63.5},  {"2.625in", 66.675}, {"72pt", 25.4},   {"72", 25.4},    {"1cm", 10},
        {"6pc", 25.4},     {" 3 mm ", 3},       {"0", 0},         {"1e1mm", 10},   {"-2mm", -2},
        {"", -1},          {"mm", -1},          {"3furlong", -1}, {"3 m m", -1},   {"nan", -1},
        {"infmm", -1},     {"1e999mm", -1},     {"0x10mm", -1},   {"3mm4", -1},
    };
    for (const auto& c : cases) {
        double millimetres = 0;
        const bool read = label::template_length(c.text, millimetres);
        // The mark for "no length" is exactly -1, not just a negative figure: "-2mm" has to be
        // read, as -2. A readable length of -1 mm therefore can't be a row of this table.
        EXPECT_EQ(read, c.millimetres != -1) << c.text;
        if (read) {
            EXPECT_NEAR(millimetres, c.millimetres, 1e-9) << c.text;
        }
    }
}

// A folder as gLabels installs it: paper sizes beside the templates.
constexpr const char* kPapers = R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <Paper-size id="Half" _name="Half A4" pwg_size="x" width="210mm" height="148.5mm"/>
</Glabels-paper-sizes>
)";
constexpr const char* kTemplates = R"(<?xml version="1.0"?>
<Glabels-templates xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Shop" part="Two Grids" size="Half" _description="Two grids">
    <Meta category="label"/>
    <Label-rectangle id="0" width="70mm" height="35mm" round="2mm">
      <Markup-margin size="1mm"/>
      <Layout nx="3" ny="2" x0="0" y0="5mm" dx="70mm" dy="35mm"/>
      <Layout nx="2" ny="1" x0="35mm" y0="75mm" dx="70mm" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Shop" part="TG-2" equiv="Two Grids"/>
  <Template brand="Shop" part="Nothing" equiv="None such"/>
  <Template brand="Shop" part="Tape" size="roll" width="62mm" _description="Continuous">
    <Label-continuous id="0" width="62mm" min_height="25mm" max_height="1000mm" default_height="40mm">
      <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>
    </Label-continuous>
  </Template>
  <Template brand="Shop" part="Die cut" size="Other" width="54mm" height="25mm">
    <Label-rectangle id="0" width="54mm" height="25mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
  <Template brand="Shop" part="Disc" size="A4">
    <Label-cd id="0" radius="58.5mm" hole="20mm"><Layout nx="1" ny="2" x0="46mm" y0="20mm" dx="0" dy="140mm"/></Label-cd>
  </Template>
  <Template brand="Avery" part="L7160" size="A4">
    <Label-rectangle id="0" width="63.9mm" height="38.1mm"><Layout nx="3" ny="7"/></Label-rectangle>
  </Template>
  <Template brand="SHOP" part="two-grids" size="A4">
    <Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
  <Template brand="Shop" part="Lost" size="B17">
    <Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";

TEST(TemplateCatalogue, BuiltInsThenTheDatabaseResolved) {
    testing_support::MemoryFileSystem files;
    files.data = {"/share/"};
    files.files["/share/libglabels-3.0/templates/paper-sizes.xml"] = kPapers;
    files.files["/share/libglabels-3.0/templates/shop-templates.xml"] = kTemplates;
    files.files["/share/libglabels-3.0/templates/notes.txt"] = "not read";
    const label::TemplateCatalogue catalogue = label::TemplateCatalogue::load(files);
    // Both XML files of the folder are listed, the paper sizes too, while notes.txt is passed
    // over.
    EXPECT_EQ(catalogue.files(), (std::vector<std::string>{"/share/libglabels-3.0/templates/paper-sizes.xml",
                                                           "/share/libglabels-3.0/templates/shop-templates.xml"}));
    const std::size_t builtins = label::builtin_sheet_templates().size();
    std::vector<std::string> names;
    // An entry with no sheet name is listed by its part, so an unexpected one shows up readably in
    // the comparison.
    for (const label::TemplateEntry& entry : catalogue.entries())
        if (!entry.builtin) names.push_back(entry.sheet.name.empty() ? entry.part : entry.sheet.name);
    // Left out: an equivalent of nothing, a built-in's maker and code, a
    // name read before, a paper no file names.
    EXPECT_EQ(names, (std::vector<std::string>{"Shop Two Grids", "Shop TG-2", "Shop Tape", "Shop Die cut", "Shop Disc"}));
    // Built-ins are counted from their own table, so adding one there does not break this test.
    ASSERT_EQ(catalogue.entries().size(), builtins + 5);

    // Case and the hyphen are ignored, so this text fits both "Two Grids" and the later
    // "two-grids". Paper "Half" and eight cells show that the first one read was kept; the other
    // is a single label on A4.
    const label::TemplateEntry* grids = catalogue.find("shop two-grids");
    ASSERT_NE(grids, nullptr);
    EXPECT_EQ(grids->line, 3);
    EXPECT_EQ(grids->description, "Two grids");
    EXPECT_EQ(grids->sheet.paper, "Half");
    EXPECT_DOUBLE_EQ(grids->sheet.paper_height, 148.5);
    ASSERT_EQ(grids->sheet.cells(), 8);
    EXPECT_EQ(label::sheet_template_problem(grids->sheet), label::SheetProblem::kNone);
    // Cells count from 0 and run on from grid to grid: 0 to 5 are the first layout's, so 7 is the
    // second cell of the second, at 35 + 70 = 105 mm. Its dy of 0 does no harm with a single row.
    const label::CellPlace last = label::cell_place(grids->sheet, 7);
    EXPECT_DOUBLE_EQ(last.left, 105);
    EXPECT_DOUBLE_EQ(last.top, 75);
    EXPECT_EQ(catalogue.find("SHOP TG2")->sheet.grids.size(), 2U);  // the equivalent's
    EXPECT_EQ(catalogue.find("shop tg 2")->description, "Two grids");

    // A roll has no page height of its own, so the label's default_height stands in, not its
    // min_height or max_height.
    const label::SheetTemplate& tape = catalogue.find("Shop Tape")->sheet;
    EXPECT_EQ(tape.paper, label::kRollPaper);
    EXPECT_DOUBLE_EQ(tape.paper_height, 40);  // its default length
    EXPECT_EQ(catalogue.find("Shop Die cut")->sheet.paper, label::kRollPaper);  // a page a label
    EXPECT_EQ(catalogue.find("Shop Disc")->shape, label::LabelShape::kCd);
    // The file's L7160 is 63.9 mm wide under the same maker and code; the name a4-3x7 tells that
    // the built-in answered.
    EXPECT_EQ(catalogue.find("Avery L7160")->sheet.name, "a4-3x7");  // the built-in wins
    EXPECT_EQ(catalogue.find("Shop Nothing"), nullptr);
    EXPECT_EQ(catalogue.find("a4:3x8:70x37"), nullptr);  // a custom sheet is no entry

    // The hyphen matches the blank in the names, and results keep the catalogue's order; "Die cut"
    // and "Disc" fall out at the letter after "Shop".
    std::vector<std::string> found;
    for (const label::TemplateEntry* entry : catalogue.search("shop-t")) found.push_back(entry->sheet.name);
    EXPECT_EQ(found, (std::vector<std::string>{"Shop Two Grids", "Shop TG-2", "Shop Tape"}));
    EXPECT_EQ(catalogue.search("l7163").size(), 1U);  // a built-in's code
    EXPECT_EQ(catalogue.search("").size(), catalogue.entries().size());

    // Files named instead: the installed database unread.
    files.files["/own/shop.xml"] = kTemplates;
    const label::TemplateCatalogue own = label::TemplateCatalogue::load(files, {"/own/shop.xml"});
    EXPECT_EQ(own.files(), std::vector<std::string>{"/own/shop.xml"});
    // Its paper is in the other folder: the next of that name stands.
    EXPECT_EQ(own.find("Shop Two Grids")->sheet.paper, "A4");
    // A roll needs no paper size from any file, so it survives without paper-sizes.xml.
    EXPECT_NE(own.find("Shop Tape"), nullptr);
    // The failure line is reached only if load returns; another type of exception would leave the
    // test body and fail it as well.
    try {
        label::TemplateCatalogue::load(files, {"/own/none.xml"});
        ADD_FAILURE() << "a path that names nothing";
    } catch (const label::TemplateFileError& error) {
        EXPECT_EQ(error.fault, label::TemplateFault::kNoSuchFile);
        EXPECT_EQ(error.file, "/own/none.xml");
    }
}

TEST(SheetTemplate, SeveralGridsFitTheirPaperWithoutOverlapping) {
    using Problem = label::SheetProblem;
    // Three 70 mm columns fill the 210 mm width exactly, and eight rows of 37 mm take 296 of the
    // 297 mm height, so the cases vary little but the second grid's top.
    const auto sheet = [](std::vector<label::SheetGrid> grids) {
        return label::SheetTemplate{.name = "t", .paper = "A4", .paper_width = 210, .paper_height = 297,
                                    .label_width = 70, .label_height = 37, .grids = std::move(grids), .codes = {},
                                    .brand = {}};
    };
    const label::SheetGrid top{.columns = 3, .rows = 4, .left = 0, .top = 0, .column_pitch = 70, .row_pitch = 37};
    const auto below = [](double top_mm, int rows) {
        return label::SheetGrid{.columns = 3, .rows = rows, .left = 0, .top = top_mm, .column_pitch = 70, .row_pitch = 37};
    };
    // The first grid ends at 4 * 37 = 148 mm. A second at 147.995 overlaps by 0.005 and passes; at
    // 140 it overlaps by 8 yet still ends on the paper, at 288. From 260.5 two rows reach 334.5,
    // off the paper without touching the first grid. The last case has 1024 cells and also
    // overlaps, so the cell count must be reported ahead of the overlap.
    const struct {
        std::vector<label::SheetGrid> grids;
        Problem problem;
    } cases[] = {
        {{top, below(148, 4)}, Problem::kNone},
        {{top, below(147.995, 4)}, Problem::kNone},  // within the figures' rounding
        {{top, below(140, 4)}, Problem::kOverlapping},
        {{top, top}, Problem::kOverlapping},
        {{top, below(260.5, 2)}, Problem::kOffPaper},
        {{top, below(148, 4), {.columns = 1000, .rows = 1, .left = 0, .top = 0, .column_pitch = 0.1, .row_pitch = 37}},
         Problem::kTooManyCells},
    };
    for (const auto& c : cases) EXPECT_EQ(label::sheet_template_problem(sheet(c.grids)), c.problem);
    const label::SheetTemplate two = sheet({top, below(148, 4)});
    EXPECT_EQ(two.cells(), 24);
    // Cells run along a row before going down: 11 is the fourth row's last, 3 * 37 = 111 mm down,
    // and 23 is the third column of the second grid, 2 * 70 = 140 mm across.
    EXPECT_DOUBLE_EQ(label::cell_place(two, 11).top, 111);
    EXPECT_DOUBLE_EQ(label::cell_place(two, 12).top, 148);  // the second grid's first cell
    EXPECT_DOUBLE_EQ(label::cell_place(two, 23).left, 140);

    // Built-ins by their maker and code, in any case and spacing.
    EXPECT_EQ(label::sheet_template("Avery L7160")->name, "a4-3x7");
    EXPECT_EQ(label::sheet_template("avery-l7159")->name, "l7159");
    EXPECT_EQ(label::sheet_template("Zweckform 3474")->name, "a4-3x8");
    EXPECT_EQ(label::sheet_template("AVERY ZWECKFORM 3490")->name, "3490");
    // Maker and code must both fit: another maker with a known code finds nothing, nor does a
    // maker alone.
    EXPECT_FALSE(label::sheet_template("Herma L7160").has_value());
    EXPECT_FALSE(label::sheet_template("Avery").has_value());
}

}  // namespace

// A size is found in either decimal form and with or without blanks, to
// the precision typed; two whole numbers are a grid too.
TEST(TemplateCatalogue, SearchFindsSizesAndGrids) {
    // Made without load, the catalogue holds the built-ins alone, so the expected names depend on
    // no file.
    const label::TemplateCatalogue builtins;
    const auto names = [&](std::string_view text) {
        std::vector<std::string> found;
        for (const label::TemplateEntry* entry : builtins.search(text)) found.push_back(entry->sheet.name);
        return found;
    };
    // The last form uses the multiplication sign in UTF-8. Its literal is split because the digits
    // "38" would otherwise be read as part of the \x97 escape.
    for (const std::string_view text : {"63,5x38,1", "63.5x38.1", "63.5 x 38.1", " 63,5 X 38,1 ", "63,5\xc3\x97" "38,1"})
        EXPECT_EQ(names(text), std::vector<std::string>{"a4-3x7"}) << text;
    EXPECT_EQ(names("64x38"), std::vector<std::string>{"a4-3x7"});  // to the millimetre typed
    // One decimal typed means a comparison to the tenth, so 63.6 misses 63.5, although 64 above
    // finds it.
    EXPECT_TRUE(names("63,6x38,1").empty());
    for (const std::string_view text : {"3x8", "3 x 8"})
        EXPECT_EQ(names(text), (std::vector<std::string>{"a4-3x8", "l7159", "3490"})) << text;
    EXPECT_EQ(names("63,5"), (std::vector<std::string>{"a4-3x7", "l7161"}));  // a width or a height
    EXPECT_EQ(names("63.5"), names("63,5"));
    EXPECT_EQ(names("l7163"), std::vector<std::string>{"a4-2x7"});  // codes as before
}
