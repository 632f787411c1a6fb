// The sheet job itself (jobs/sheet_job.h): each row's verdict as a kind at
// its place, the same verdict with or without a sheet run, and the rows held
// in memory making the command line's PDF of the same list, byte for byte.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "host/memory_files.h"
#include "jobs/row_verdict.h"
#include "jobs/sheet_job.h"
#include "page/page_jobs.h"
#include "page/page_preview.h"
#include "page/page_words.h"
#include "tests/support/system_font.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using driver::RowPlace;
using driver::RowVerdict;
using driver::RowVerdictKind;
using driver::SheetRow;
using Kind = RowVerdictKind;

// What a job told, in order.
struct Told final : driver::SheetJobSink {
    std::vector<RowVerdict> verdicts;
    std::vector<driver::ListHeader> headers;
    void header(const driver::ListHeader& header) override { headers.push_back(header); }
    void verdict(const RowVerdict& verdict) override { verdicts.push_back(verdict); }
};

driver::SheetJobRequest request_on(const std::string& name) {
    driver::SheetJobRequest request;
    request.sheet = *label::sheet_template(name);
    return request;
}

// The thirteen digits of an EAN-13 from its first twelve.
std::string with_check_digit(std::string twelve) {
    int sum = 0;
    for (std::size_t i = 0; i < twelve.size(); ++i) sum += (twelve[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return twelve + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// A table of rows a spreadsheet and a shop make: each verdict's kind and
// place (the line, and the column of the field it is about), and what the
// front doors word it with; a refused row does not stop the others being told.
TEST(SheetJob, EachRowsVerdictIsAKindAtItsPlace) {
    const std::string list =
        "isbn;cantidad\n"           // 1: the header
        "9,79E+12;1\n"              // 2: a number cell shown in scientific notation
        "306406152;1\n"             // 3: 0306406152 without its 0
        "9780306406158;1\n"         // 4: a typo: its check digit would be 7
        "9780306406157;0\n"         // 5
        "9780306406157;999\n"       // 6
        "9780306406157;1000\n"      // 7
        "9780306406157;\n"          // 8: blank, one
        "9780306406157;3\n"         // 9: the same book again
        "hola;1\n"                  // 10
        "9780306406157 123;1\n";    // 11: an add-on of three digits
    const struct {
        Kind kind;
        std::uint64_t line;
        std::size_t column;
        int labels;
    } expected[] = {
        {Kind::kScientificNotation, 2, 0, 0}, {Kind::kLostLeadingZero, 3, 0, 0}, {Kind::kNotValid, 4, 0, 0},
        {Kind::kTaken, 5, 0, 0},              {Kind::kTaken, 6, 0, 999},         {Kind::kBadQuantity, 7, 1, 0},
        {Kind::kTaken, 8, 0, 1},              {Kind::kTaken, 9, 0, 3},           {Kind::kNotAnIsbn, 10, 0, 0},
        {Kind::kBadAddOn, 11, 0, 0},
    };
    host::MemoryInputFile file(list);
    driver::ListFileRows rows(file, "");
    host::MemoryFiles files;
    Told told;
    const driver::SheetJobResult result = driver::run_sheet_job(request_on("a4-3x7"), rows, files, "l.pdf", told);
    EXPECT_EQ(result.outcome, driver::SheetJobResult::Outcome::kBadRows);
    EXPECT_EQ(result.bad_rows, 6);
    EXPECT_EQ(files.files.count("l.pdf"), 0U) << "a sheet with refused rows is not written";
    ASSERT_EQ(told.headers.size(), 1U);
    EXPECT_EQ(told.headers[0].columns.quantity, std::optional<std::size_t>(1));
    ASSERT_EQ(told.verdicts.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RowVerdict& verdict = told.verdicts[i];
        EXPECT_EQ(verdict.kind, expected[i].kind) << "line " << expected[i].line;
        EXPECT_EQ(verdict.place.source, RowPlace::Source::kListLine);
        EXPECT_EQ(verdict.place.line, expected[i].line);
        EXPECT_EQ(verdict.place.column, expected[i].column) << "line " << expected[i].line;
        EXPECT_EQ(verdict.labels, expected[i].labels) << "line " << expected[i].line;
    }
    EXPECT_EQ(told.verdicts[0].text, "9,79E+12");
    EXPECT_EQ(told.verdicts[1].detail, "0306406152");
    ASSERT_TRUE(told.verdicts[2].number);
    EXPECT_EQ(told.verdicts[2].number->expected_check, '7');
    EXPECT_EQ(told.verdicts[5].text, "1000");
    EXPECT_EQ(told.verdicts[9].detail, "123");

    // The same rows judged one at a time, as the page judges a scanned
    // row: the same kinds, with no sheet run.
    const driver::RowRules rules = driver::row_rules(request_on("a4-3x7").sheet, {}, false, 1);
    const std::vector<std::pair<std::string, std::string>> page_rows = {
        {"9,79E+12", "1"}, {"306406152", "1"}, {"9780306406158", "1"}, {"9780306406157", "0"},
        {"9780306406157", "999"}, {"9780306406157", "1000"}, {"9780306406157", ""}, {"9780306406157", "3"},
        {"hola", "1"}, {"9780306406157 123", "1"}};
    for (std::size_t i = 0; i < page_rows.size(); ++i) {
        const RowVerdict verdict = driver::judge_row(rules, driver::page_row(i, page_rows[i].first, page_rows[i].second));
        EXPECT_EQ(verdict.kind, expected[i].kind) << page_rows[i].first;
        EXPECT_EQ(verdict.place.source, RowPlace::Source::kPageRow);
        EXPECT_EQ(verdict.place.line, i);
        EXPECT_EQ(verdict.labels, expected[i].labels) << page_rows[i].first;
    }
    // The page's verdict on a scanned or typed row is that one, in its words.
    driver::PageSheet page;
    const driver::PageRowVerdict shown = driver::page_row_verdict(page, "9,79E+12", nullptr);
    EXPECT_EQ(shown.verdict.kind, Kind::kScientificNotation);
    EXPECT_TRUE(shown.refusal.starts_with("9,79E+12 es un número en notación científica")) << shown.refusal;
    const driver::PageRowVerdict typed = driver::page_row_verdict(page, "978-0-306-40615-8", nullptr);
    EXPECT_EQ(typed.verdict.kind, Kind::kNotValid);
    EXPECT_EQ(typed.caption, "ISBN 978-0-306-40615-8");
    EXPECT_NE(typed.refusal.find("(su carácter de control sería 7)"), std::string::npos) << typed.refusal;

    // With --allow-invalid the typo is taken, with its warning.
    const driver::RowRules allowing = driver::row_rules(request_on("a4-3x7").sheet, {}, true, 2);
    const RowVerdict typo = driver::judge_row(allowing, driver::page_row(0, "9780306406158", ""));
    EXPECT_EQ(typo.kind, Kind::kTakenNotValid);
    EXPECT_TRUE(typo.warned);
    EXPECT_EQ(typo.labels, 2);
}

// Rows held in memory (the page's) and the same rows as a list file given
// to the program: the same PDF, byte for byte, with repeated ISBNs and
// repeated, zero and blank quantities, the printer's shift and scale.
TEST(SheetJob, RowsInMemoryMakeTheCommandLinesPdf) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"978-84-376-0494-7", "3"}, {"9788437604183", ""},  {"978-84-376-0494-7", "3"}, {"9790230671187", "0"},
        {"ISSN 0317-8471 05", "2"}, {"9780306406157", "1"}, {"9788437604183", ""},      {"9780306406157 51995", "2"}};
    std::string list = "isbn;cantidad\n";
    for (const auto& [isbn, quantity] : rows) list += isbn + ";" + quantity + "\n";
    testing_support::TempDir dir;
    testing_support::write_file(dir / "pedido.csv", list);
    const auto outcome = testing_support::run_program(testing_support::Child{
        .arguments = {"--sheet", "l7160", "--start", "2", "--copies", "2", "--outline", "--shift", "1;-0,5", "--scale",
                      "99;101", "pedido.csv"},
        .directory = dir.path()});
    ASSERT_EQ(outcome.exit_status, 0) << outcome.output;
    const std::string expected = testing_support::read_file(dir / "pedido-etiquetas.pdf");

    driver::SheetJobRequest request = request_on("l7160");
    request.start = 2;
    request.copies = 2;
    request.marks = {true, 1, -0.5, 0.99, 1.01};
    std::vector<SheetRow> sheet_rows;
    for (std::size_t i = 0; i < rows.size(); ++i) sheet_rows.push_back(driver::page_row(i, rows[i].first, rows[i].second));
    driver::MemoryRowSource source(std::move(sheet_rows));
    host::MemoryFiles files;
    Told told;
    const driver::SheetJobResult result = driver::run_sheet_job(request, source, files, "sheet.pdf", told);
    ASSERT_EQ(result.outcome, driver::SheetJobResult::Outcome::kWritten);
    EXPECT_EQ(result.labels, 2 * (3 + 1 + 3 + 0 + 2 + 1 + 1 + 2));
    EXPECT_EQ(told.verdicts.size(), rows.size());
    EXPECT_TRUE(files.files.at("sheet.pdf") == expected) << "the job's sheet is not the command line's";

    // The page's run of the same rows: the same document, its counts from the job.
    driver::PageSheet page;
    page.sheet = "l7160";
    page.start = 2;
    page.copies = 2;
    page.marks = request.marks;
    for (const auto& [isbn, quantity] : rows) page.rows.push_back({isbn, 1, quantity});
    const driver::PageRun run = driver::page_sheet_run(page, nullptr, nullptr);
    EXPECT_EQ(run.status, driver::kPageDone);
    EXPECT_EQ(run.labels, result.labels);
    EXPECT_EQ(run.pages, result.pages);
    EXPECT_EQ(run.verdicts.size(), rows.size());
    EXPECT_TRUE(run.document == expected) << "the page's sheet is not the command line's";
}

// The page's controls go through the one check of a sheet request's
// values (jobs/sheet_values.h): none past its bounds reaches a sheet or a
// preview, and a quantity past a list's is the row's refusal.
TEST(SheetJob, ThePagesValuesAreCheckedAsTheOptionsCheckThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        label::SheetMarks marks;
        int copies, start;
        driver::SheetValue refused;
    } cases[] = {
        {"shift nan", {false, nan, 0, 1, 1}, 1, 1, driver::SheetValue::kShift},
        {"shift 1e9", {false, 0, 1e9, 1, 1}, 1, 1, driver::SheetValue::kShift},
        {"scale 0", {false, 0, 0, 0, 1}, 1, 1, driver::SheetValue::kScale},
        {"copies 1000000", {}, 1'000'000, 1, driver::SheetValue::kCopies},
        {"start 0", {}, 1, 0, driver::SheetValue::kStart},
        {"start past the cells", {}, 1, 22, driver::SheetValue::kStart},
    };
    const auto font = label::RasterFont::from_bytes(testing_support::system_font_bytes());
    for (const auto& c : cases) {
        driver::PageSheet page;
        page.marks = c.marks;
        page.copies = c.copies;
        page.start = c.start;
        page.rows = {{"9780306406157", 1, "1"}};
        const driver::PageRun run = driver::page_sheet_run(page, nullptr, nullptr);
        EXPECT_EQ(run.status, driver::kPageUsage) << c.what;
        EXPECT_TRUE(run.document.empty()) << c.what;
        EXPECT_EQ(run.lines, std::vector<std::string>{driver::page_value_refused(c.refused)}) << c.what;
        if (font) {
            EXPECT_EQ(driver::first_page_png(page, *font, nullptr), "") << c.what;
        }
    }
    driver::PageSheet page;
    page.copies = 999;
    page.rows = {{"9780306406157", 1'000'000, std::nullopt}, {"9780306406157", 999, std::nullopt}};
    const driver::PageRun run = driver::page_sheet_run(page, nullptr, nullptr);
    EXPECT_EQ(run.status, driver::kPageRefused);
    ASSERT_EQ(run.verdicts.size(), 2U);
    EXPECT_EQ(run.verdicts[0].kind, Kind::kBadQuantity);
    EXPECT_EQ(run.verdicts[0].text, "1000000");
    EXPECT_EQ(run.verdicts[1].labels, 999 * 999);
}

// A source that makes its rows as they are pulled, and checks that each is
// told before many more are pulled: the job streams its list.
struct MadeRows final : driver::SheetRowSource {
    explicit MadeRows(std::size_t count, const std::vector<RowVerdict>& told) : count_(count), told_(told) {}
    std::optional<SheetRow> next() override {
        if (ahead_) {
            std::optional<SheetRow> row = std::move(ahead_);
            ahead_.reset();
            return row;
        }
        return make();
    }
    const SheetRow* peek() override {
        if (!ahead_) ahead_ = make();
        return ahead_ ? &*ahead_ : nullptr;
    }
    const driver::ListHeader* header() const override { return nullptr; }
    const text::ListRow* header_row() const override { return nullptr; }
    std::optional<RowPlace> unknown_header() const override { return std::nullopt; }
    std::size_t most_ahead = 0;  // rows pulled and not yet told, at the most

private:
    std::optional<SheetRow> make() {
        if (made_ == count_) return std::nullopt;
        most_ahead = std::max(most_ahead, made_ - told_.size());
        const std::string quantities[] = {"", "0", "1", "2"};
        const std::size_t i = made_++;
        return driver::page_row(i, with_check_digit("978" + std::to_string(100000000 + i % 50000)), quantities[i % 4]);
    }
    std::size_t count_, made_ = 0;
    std::optional<SheetRow> ahead_;
    const std::vector<RowVerdict>& told_;
};

// 100,000 rows in process: each row told in order as it is read (the job
// holds none of them), and the sheet the command line makes of that list.
TEST(SheetJob, AHundredThousandRowsStreamIntoTheCommandLinesSheet) {
    constexpr std::size_t kRows = 100'000;
    Told told;
    MadeRows rows(kRows, told.verdicts);
    host::MemoryFiles files;
    const driver::SheetJobResult result = driver::run_sheet_job(request_on("a4-3x7"), rows, files, "big.pdf", told);
    ASSERT_EQ(result.outcome, driver::SheetJobResult::Outcome::kWritten);
    EXPECT_LE(rows.most_ahead, 1U) << "rows were pulled before the ones before them were told";
    ASSERT_EQ(told.verdicts.size(), kRows);
    long labels = 0;
    for (std::size_t i = 0; i < kRows; ++i) {
        ASSERT_EQ(told.verdicts[i].place.line, i);
        labels += told.verdicts[i].labels;
    }
    EXPECT_EQ(result.labels, labels);
    EXPECT_EQ(result.pages, static_cast<int>((labels + 20) / 21));

    std::string list = "isbn;cantidad\n";
    const std::string quantities[] = {"", "0", "1", "2"};
    for (std::size_t i = 0; i < kRows; ++i)
        list += with_check_digit("978" + std::to_string(100000000 + i % 50000)) + ";" + quantities[i % 4] + "\n";
    testing_support::TempDir dir;
    testing_support::write_file(dir / "big.txt", list);
    const auto outcome = testing_support::run_program(
        testing_support::Child{.arguments = {"--sheet", "a4-3x7", "big.txt"}, .directory = dir.path()});
    ASSERT_EQ(outcome.exit_status, 0) << outcome.output;
    const std::string expected = testing_support::read_file(dir / "big-etiquetas.pdf");
    EXPECT_TRUE(files.files.at("big.pdf") == expected) << "the job's sheet of 100,000 rows is not the command line's";

    // The page's run of those rows held in memory: the same sheet, every row's verdict.
    driver::PageSheet page;
    for (std::size_t i = 0; i < kRows; ++i)
        page.rows.push_back({with_check_digit("978" + std::to_string(100000000 + i % 50000)), 1, quantities[i % 4]});
    const driver::PageRun run = driver::page_sheet_run(page, nullptr, nullptr);
    EXPECT_EQ(run.status, driver::kPageDone);
    EXPECT_EQ(run.verdicts.size(), kRows);
    EXPECT_EQ(run.labels, labels);
    EXPECT_TRUE(run.document == expected) << "the page's sheet of 100,000 rows is not the command line's";
}

}  // namespace
