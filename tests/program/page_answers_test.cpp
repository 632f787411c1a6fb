// The page's answers in process, through the server's one entry
// (answer_request): for the same list, the page's verdicts, counts and
// sheet against the command line's (the built program run on the file);
// invalid UTF-8 anywhere in a request; a print the disk will not take;
// lists far longer than a page holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/host_error.h"
#include "host/memory_files.h"
#include "page/page_answers.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using Json = nlohmann::json;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

driver::PageAnswer ask(const std::string& path, const std::string& body) {
    return driver::answer_request(driver::PageRequest{"POST", path, "application/json", body}, driver::PageHost{});
}

// An answer's JSON, read strictly: invalid UTF-8 fails the read.
Json answer_json(const driver::PageAnswer& answer) {
    Json value = Json::parse(answer.body, nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << answer.body;
    return value;
}

// The command line's sheet of a list file: its status, its lines, and each
// refused row's words by the place it names ("línea 4", "fila 4, columna B").
struct CommandLine {
    int status = 0;
    std::string output;
    std::map<std::string, std::string> refused;
    std::string sheet;  // the PDF, where it made one
};

CommandLine command_line(const TempDir& dir, const std::string& list, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"--sheet", "a4-3x7"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(list);
    const auto outcome = testing_support::run_program(testing_support::Child{.arguments = arguments, .directory = dir.path()});
    CommandLine out{outcome.exit_status, outcome.output, {}, ""};
    std::size_t at = 0;
    while (at < outcome.output.size()) {
        const std::size_t end = outcome.output.find('\n', at);
        const std::string line = outcome.output.substr(at, end - at);
        at = end == std::string::npos ? outcome.output.size() : end + 1;
        if (!line.starts_with("l\xc3\xadnea ") && !line.starts_with("fila ")) continue;
        const std::size_t colon = line.find(": ");
        out.refused[line.substr(0, colon)] = line.substr(colon + 2);
    }
    const std::string sheet = dir / (list.substr(0, list.rfind('.')) + "-etiquetas.pdf");
    if (std::filesystem::exists(sheet)) out.sheet = read_file(sheet);
    return out;
}

// The page's rows of a list file, as /api/list reads them.
Json page_rows(const std::string& bytes) {
    const Json list = answer_json(driver::answer_request(driver::PageRequest{"POST", "/api/list", "", bytes}, {}));
    return list["rows"];
}

Json sheet_request(const Json& rows, Json settings = Json::object()) {
    if (!settings.contains("sheet")) settings["sheet"] = "a4-3x7";
    return Json{{"settings", settings}, {"rows", rows}};
}

// The console's words for a number refused as invalid name its option; the
// page's, its checkbox. The rest is the same.
std::string without_the_way_out(std::string words) {
    for (const char* tail : {": corr\xc3\xadjalo, o use --allow-invalid", ": corr\xc3\xadjalo, o marque"})
        if (const std::size_t at = words.find(tail); at != std::string::npos) words.resize(at);
    return words;
}

// Every row the command line refuses, the page refuses at the same place,
// for the same reason in the same words (but the way out of an invalid
// number), and every row it takes the page takes.
void expect_same_verdicts(const CommandLine& cli, const Json& rows, const Json& verdicts, const std::string& what) {
    ASSERT_EQ(verdicts.size(), rows.size()) << what;
    std::map<std::string, std::string> page;
    for (const Json& verdict : verdicts)
        if (!verdict["refusal"].get<std::string>().empty())
            page[verdict["place"].get<std::string>()] = without_the_way_out(verdict["refusal"]);
    std::map<std::string, std::string> console;
    for (const auto& [place, words] : cli.refused) console[place] = without_the_way_out(words);
    EXPECT_EQ(page, console) << what << "\n" << cli.output;
    for (const Json& verdict : verdicts)
        EXPECT_EQ(verdict["refusal"].get<std::string>().find("--"), std::string::npos) << verdict;
}

TEST(PageAnswers, VerdictsAreTheCommandLinesForTheSameList) {
    TempDir dir;
    // Each row a fault the sheet tells, or none; ISBNs and quantities repeated.
    const std::string list =
        "ISBN;Cantidad\n"
        "978-84-376-0494-7;3\n"
        "9,79E+12;1\n"           // scientific notation, as a narrow column shows it
        "306406152;2\n"          // the leading zero lost
        "978-84-376-0494-6;1\n"  // a typo: the check digit
        "978-84-376-0494-7;0\n"
        "9788437604183;999\n"
        "9788437604183;1000\n"
        "978-84-376-0494-7;\n"
        "978-84-376-0494-7;3\n"
        "978-0-306-40615-7 5199;1\n"  // an add-on of four digits
        "hola;1\n"
        "9780306406157;tres\n";
    write_file(dir / "pedido.csv", list);
    const CommandLine cli = command_line(dir, "pedido.csv");
    ASSERT_EQ(cli.status, 2) << cli.output;
    ASSERT_EQ(cli.refused.size(), 7U) << cli.output;
    const Json rows = page_rows(list);
    ASSERT_EQ(rows.size(), 12U);
    const Json verdicts = answer_json(ask("/api/rows", sheet_request(rows).dump()));
    expect_same_verdicts(cli, rows, verdicts, "pedido.csv");
    const std::vector<std::string> kinds = {"taken", "scientific", "lost_zero", "invalid", "taken",   "taken",
                                            "quantity", "taken",    "taken",     "add_on",  "not_isbn", "quantity"};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(verdicts[i]["verdict"], kinds[i]) << i;
    // The sheet of these rows is refused as the command line refuses it.
    const driver::PageAnswer sheet = ask("/api/sheet", sheet_request(rows).dump());
    EXPECT_EQ(sheet.status, 422);
    EXPECT_EQ(answer_json(sheet)["lines"].size(), 7U) << sheet.body;

    // A workbook's number cells: "9,79E+12" that holds another book's
    // valid ISBN, and one that holds every digit.
    const std::string workbook = read_file(std::string(LABELGEN_SOURCE_DIR) + "/tests/data/workbooks/libreoffice-numbers.xlsx");
    write_file(dir / "numeros.xlsx", workbook);
    const CommandLine from_workbook = command_line(dir, "numeros.xlsx");
    ASSERT_FALSE(from_workbook.refused.empty()) << from_workbook.output;
    const Json workbook_rows = page_rows(workbook);
    expect_same_verdicts(from_workbook, workbook_rows,
                         answer_json(ask("/api/rows", sheet_request(workbook_rows).dump())), "numeros.xlsx");
    bool damaged = false;
    for (const Json& row : workbook_rows) damaged |= row.value("scientific", false) && row["text"] == "9788480000000";
    EXPECT_TRUE(damaged) << workbook_rows;

    // Allowed on, a typo is a warning and a label, as --allow-invalid makes it.
    const std::string typo = "ISBN;Cantidad\n978-84-376-0494-6;2\n9788437604183;\n";
    write_file(dir / "aviso.csv", typo);
    const CommandLine allowed = command_line(dir, "aviso.csv", {"--allow-invalid"});
    ASSERT_EQ(allowed.status, 3) << allowed.output;
    const Json typo_rows = page_rows(typo);
    const Json settings = {{"allow_invalid", true}};
    const Json warned = answer_json(ask("/api/rows", sheet_request(typo_rows, settings).dump()));
    EXPECT_EQ(warned[0]["verdict"], "warned");
    EXPECT_EQ(warned[0]["warned"], true);
    EXPECT_EQ(warned[0]["refusal"], "");
    const driver::PageAnswer allowed_sheet = ask("/api/sheet", sheet_request(typo_rows, settings).dump());
    EXPECT_TRUE(allowed_sheet.body == allowed.sheet) << "the allowed sheet is not the command line's";
}

// Repeated ISBNs and repeated, zero and blank quantities, each row its own:
// the page's sheet is the command line's byte for byte, its counts the
// command line's closing line.
TEST(PageAnswers, RepeatedRowsAndQuantitiesMakeTheCommandLinesSheet) {
    TempDir dir;
    const std::string list =
        "ISBN;Cantidad\n978-84-376-0494-7;3\n9788437604183;3\n978-84-376-0494-7;0\n9788437604183;\n"
        "978-84-376-0494-7;3\nISSN 0317-8471;999\n9780306406157;\n978-84-376-0494-7;3\n";
    write_file(dir / "stock.csv", list);
    const CommandLine cli = command_line(dir, "stock.csv", {"--copies", "2"});
    ASSERT_EQ(cli.status, 0) << cli.output;
    // 3+3+0+1+3+999+1+3 = 1013 rows' labels, twice.
    ASSERT_NE(cli.output.find("(2026 etiquetas, 97 p\xc3\xa1ginas)"), std::string::npos) << cli.output;
    const Json rows = page_rows(list);
    ASSERT_EQ(rows.size(), 8U);
    EXPECT_EQ(rows[2]["quantity"], "0");
    EXPECT_EQ(rows[3]["quantity"], "");
    const Json settings = {{"copies", 2}};
    const driver::PageAnswer sheet = ask("/api/sheet", sheet_request(rows, settings).dump());
    ASSERT_EQ(sheet.status, 200) << sheet.body;
    EXPECT_TRUE(sheet.body == cli.sheet) << "the page's sheet is not the command line's";
    const Json summary = answer_json(ask("/api/summary", sheet_request(rows, settings).dump()));
    EXPECT_EQ(summary["labels"], 2026);
    EXPECT_EQ(summary["pages"], 97);
}

// A workbook's title and price as text lines: the columns offered as the
// page names them, each row's title, the sheet byte for byte the command
// line's --with of the same columns, and choices it cannot make refused
// in the page's words.
TEST(PageAnswers, TextLinesOfAWorkbookMakeTheCommandLinesSheet) {
    TempDir dir;
    const std::string book = read_file(std::string(LABELGEN_SOURCE_DIR) + "/tests/data/workbooks/libreoffice-stock.ods");
    write_file(dir / "existencias.ods", book);
    const CommandLine cli = command_line(dir, "existencias.ods", {"--with", "T\xc3\xadtulo,PVP"});
    ASSERT_EQ(cli.status, 3) << cli.output;  // a price cell left blank
    const Json list = answer_json(driver::answer_request(driver::PageRequest{"POST", "/api/list", "", book}, {}));
    const Json& columns = list["list"]["columns"];
    ASSERT_EQ(columns.size(), 2U) << list["list"];
    EXPECT_EQ(columns[0], (Json{{"with", "1"}, {"name", "T\xc3\xadtulo (columna A)"}}));
    EXPECT_EQ(columns[1], (Json{{"with", "4"}, {"name", "PVP (columna D, precio)"}}));
    EXPECT_EQ(list["list"]["title"], 0);
    const Json& rows = list["rows"];
    ASSERT_EQ(rows.size(), 6U);
    EXPECT_EQ(rows[0]["title"], "Cien a\xc3\xb1os de soledad");
    EXPECT_EQ(rows[5]["title"], "\xc3\x93pera \xc2\xabprima\xc2\xbb");
    EXPECT_EQ(rows[0]["fields"], (Json{"Cien a\xc3\xb1os de soledad", "978-84-376-0494-7", "3", "22"}));

    const auto request = [&](Json with, std::string sheet = "a4-3x7") {
        Json body = sheet_request(rows, {{"sheet", sheet}, {"with", std::move(with)}});
        body["header"] = list["list"]["header"];
        return body.dump();
    };
    const driver::PageAnswer sheet = ask("/api/sheet", request({"1", "4"}));
    ASSERT_EQ(sheet.status, 200) << sheet.body;
    EXPECT_TRUE(sheet.body == cli.sheet) << "the page's sheet with text lines is not the command line's";
    EXPECT_FALSE(ask("/api/sheet", request(Json::array())).body == cli.sheet) << "no lines asked, yet the same sheet";
    const Json summary = answer_json(ask("/api/summary", request({"1", "4"})));
    EXPECT_EQ(summary["status"], 3) << summary;  // the blank prices' warnings, as the console's
    EXPECT_EQ(summary["labels"], 12);
    // No row yet, the lines chosen: no sheet, for want of rows.
    Json none = Json::parse(request({"1", "4"}));
    none["rows"] = Json::array();
    const Json empty = answer_json(ask("/api/summary", none.dump()));
    EXPECT_EQ(empty["status"], 2) << empty;

    // Refused: a column the list has not, more lines than a label takes, a
    // template too small for them; the page's words, no option named.
    for (const auto& [with, sheet_name, words] :
         {std::tuple{Json{"9"}, "a4-3x7", "la lista no tiene la columna 9 (la lista tiene 4 columnas)"},
          std::tuple{Json{"Autor"}, "a4-3x7", "la lista no tiene la columna Autor; las que tiene: T\xc3\xadtulo, ISBN"},
          std::tuple{Json{"1", "4", "1", "4"}, "a4-3x7", "de 1 a 3 l\xc3\xadneas de texto"},
          std::tuple{Json{"1", "4"}, "l7651", "quite alguna l\xc3\xadnea o elija otra plantilla"}}) {
        const driver::PageAnswer refused = ask("/api/sheet", request(with, sheet_name));
        EXPECT_EQ(refused.status, 422) << with;
        const Json said = answer_json(ask("/api/summary", request(with, sheet_name)));
        EXPECT_EQ(said["status"], 64) << said;
        const std::string first = said["lines"][0];
        EXPECT_NE(first.find(words), std::string::npos) << first;
        EXPECT_EQ(first.find("--"), std::string::npos) << first;
    }
}

bool is_utf8(const std::string& text) {
    try {
        static_cast<void>(Json(text).dump());  // strict: invalid UTF-8 throws
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// Invalid UTF-8 in any field of any request, and in a list file: every
// answer in JSON is valid UTF-8, a byte that is not UTF-8 read as U+FFFD.
TEST(PageAnswers, InvalidUtf8AnywhereGivesValidJson) {
    const std::string bad[] = {"978843760494\xc3", "\xff", "a\xed\xa0\x80z", "\xc0\xaf", "\xf4\x90\x80\x80"};
    const char* const paths[] = {"/api/rows",  "/api/summary",     "/api/sheet",             "/api/preview",
                                 "/api/cover", "/api/print",       "/api/calibration",       "/api/calibration/print",
                                 "/api/correction"};
    for (const std::string& bytes : bad) {
        const std::string in_quotes = "\"" + bytes + "\"";
        const std::string bodies[] = {
            "{\"settings\":{\"sheet\":" + in_quotes + "},\"rows\":[{\"text\":\"9788437604947\"}]}",
            "{\"settings\":{\"printer\":" + in_quotes + "},\"rows\":[{\"text\":\"9788437604947\"}]}",
            "{\"rows\":[{\"text\":" + in_quotes + ",\"quantity\":\"1\"}]}",
            "{\"rows\":[{\"text\":\"9788437604947\",\"quantity\":" + in_quotes + "}]}",
            "{\"format\":" + in_quotes + ",\"rows\":[{\"text\":\"9788437604947\"}]}",
            "{\"print_to\":" + in_quotes + ",\"what\":" + in_quotes + "}",
            "{\"correction\":{\"printer\":" + in_quotes + ",\"shift_right\":" + in_quotes + "}}",
            "{\"correction\":{\"printer\":\"caja\",\"scale_down\":" + in_quotes + "}}",
            "{" + in_quotes + ":1}",
            bytes,
        };
        for (const char* path : paths)
            for (const std::string& body : bodies) {
                const driver::PageAnswer answer = ask(path, body);
                if (answer.content_type.starts_with("application/json"))
                    answer_json(answer);
                else
                    EXPECT_EQ(answer.status, 200) << path << " " << body;  // a document made
            }
        // A row's text holding such a byte: judged, and shown, with U+FFFD.
        const Json verdicts = answer_json(ask("/api/rows", bodies[2]));
        EXPECT_NE(verdicts[0]["refusal"].get<std::string>().find("\xef\xbf\xbd"), std::string::npos) << verdicts;
        EXPECT_TRUE(is_utf8(verdicts[0]["refusal"]));
        EXPECT_EQ(ask("/api/rows", bytes).status, 400);
        // A list file's bytes are read as the command line reads them.
        for (const std::string& list : {"ISBN;Cantidad\n" + bytes + ";1\n9788437604947;" + bytes + "\n", bytes}) {
            const driver::PageAnswer answer = driver::answer_request({"POST", "/api/list", "", list}, {});
            EXPECT_EQ(answer.status, 200);
            const Json rows = answer_json(answer)["rows"];
            // The rows sent back as the page sends them: their verdicts too.
            const Json judged = answer_json(ask("/api/rows", sheet_request(rows).dump()));
            EXPECT_EQ(judged.size(), rows.size());
        }
    }
    // A row's text holding what valid UTF-8 may hold comes back as it went.
    const Json rows = Json::array({{{"text", "sin n\xc3\xbamero \xf0\x9f\x93\x9a"}, {"quantity", ""}}});
    const Json verdicts = answer_json(ask("/api/rows", sheet_request(rows).dump()));
    EXPECT_EQ(verdicts[0]["refusal"], "no es un ISBN: sin n\xc3\xbamero \xf0\x9f\x93\x9a");
}

TEST(PageAnswers, RequestsThatAreNoPagesAreRefusedInJson) {
    const struct {
        const char* method;
        const char* path;
        const char* body;
        int status;
    } cases[] = {
        {"POST", "/api/rows", "[1,2]", 400},
        {"POST", "/api/rows", "{\"rows\":{}}", 400},
        {"POST", "/api/rows", "{\"rows\":[{\"text\":9788437604947}]}", 400},
        {"POST", "/api/rows", "{\"rows\":[{\"quantity\":3}]}", 400},
        {"POST", "/api/sheet", "{\"settings\":{\"start\":1.5}}", 400},
        {"POST", "/api/sheet", "{\"settings\":{\"outline\":\"1\"}}", 400},
        {"POST", "/api/rows", "{\"rows\":[]}", 200},
        {"POST", "/api/nothing", "{}", 404},
        {"GET", "/api/rows", "", 405},
        {"POST", "/api/templates", "", 405},
    };
    for (const auto& c : cases) {
        const driver::PageAnswer answer = driver::answer_request({c.method, c.path, "application/json", c.body}, {});
        EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path << " " << c.body;
        if (c.status == 404 || c.status == 405)
            EXPECT_EQ(answer.body, "");
        else
            answer_json(answer);
    }
}

// A print whose sheet or cover the host's disk will not take: the page's
// line names the file and says why, for each of the disk's faults, and
// nothing is left on the disk.
TEST(PageAnswers, APrintTheDiskWillNotTakeNamesItsFileAndWhy) {
    const struct {
        int error;
        const char* why;
    } faults[] = {
        {host::kDiskFull, "no queda espacio en el disco"},
        {host::kDeviceIoError, "error de entrada y salida del dispositivo"},
        {host::kWriteProtected, "el disco est\xc3\xa1 protegido contra escritura"},
    };
    const Json rows = Json::array({{{"text", "9780306406157"}, {"quantity", "2"}}});
    const struct {
        const char* what;
        const char* file;
    } documents[] = {{"sheet", "lista-etiquetas.pdf"}, {"cover", "9780306406157.pdf"}};
    for (const auto& fault : faults)
        for (const auto& document : documents) {
            SCOPED_TRACE(std::string(document.what) + ": " + fault.why);
            host::MemoryFiles disk;
            disk.write_error = fault.error;
            Json body = sheet_request(rows);
            body["what"] = document.what;
            const driver::PageAnswer answer =
                driver::answer_request({"POST", "/api/print", "application/json", body.dump()}, driver::PageHost{&disk});
            const Json told = answer_json(answer);
            EXPECT_EQ(told["status"], 1);
            EXPECT_EQ(told["lines"], Json::array({std::string("labelgen: no se ha podido escribir ") + document.file +
                                                  ": " + fault.why}));
            EXPECT_TRUE(disk.files.empty());
        }
}

// 100,000 rows through the page's one entry: each row its verdict in
// order, and the sheet the command line makes of the same list.
TEST(PageAnswers, AHundredThousandRows) {
    TempDir dir;
    const char* const isbns[] = {"978-84-376-0494-7", "9788437604183", "ISSN 0317-8471", "9780306406157"};
    const char* const quantities[] = {"1", "", "0", "2", "1"};
    std::string list = "isbn;cantidad\n";
    Json rows = Json::array();
    constexpr int kRows = 100'000;
    for (int i = 0; i < kRows; ++i) {
        const std::string text = isbns[i % 4];
        const std::string quantity = quantities[i % 5];
        list += text + ";" + quantity + "\n";
        rows.push_back({{"text", text}, {"quantity", quantity}});
    }
    write_file(dir / "largo.csv", list);
    const CommandLine cli = command_line(dir, "largo.csv");
    ASSERT_EQ(cli.status, 0) << cli.output;

    const std::string body = sheet_request(rows).dump();
    const Json verdicts = answer_json(ask("/api/rows", body));
    ASSERT_EQ(verdicts.size(), static_cast<std::size_t>(kRows));
    for (int i = 0; i < kRows; ++i) ASSERT_EQ(verdicts[i]["verdict"], "taken") << i;
    EXPECT_EQ(verdicts[kRows - 1]["caption"], "ISBN 978-0-306-40615-7");
    const driver::PageAnswer sheet = ask("/api/sheet", body);
    ASSERT_EQ(sheet.status, 200) << sheet.body.substr(0, 500);
    EXPECT_TRUE(sheet.body == cli.sheet) << "the page's sheet of 100,000 rows is not the command line's";
    // The rows a file of them gives are the same rows.
    EXPECT_EQ(page_rows(list).size(), static_cast<std::size_t>(kRows));
}

}  // namespace

namespace {

// The page's template search is --templates' own: each text finds the
// names the command line lists for it (the built-ins here), a size in
// either decimal form alike, a grid by its columns and rows.
TEST(PageAnswers, TheTemplateSearchIsTheCommandLines) {
    const struct {
        const char* search;
        std::vector<std::string> names;
    } cases[] = {
        {"63,5x38,1", {"a4-3x7"}},
        {"63.5 x 38.1", {"a4-3x7"}},
        {"3x8", {"a4-3x8", "l7159", "3490"}},
        {"5160", {"letter-3x10"}},
        {"ninguna", {}},
    };
    for (const auto& c : cases) {
        const driver::PageAnswer answer = ask("/api/search", Json{{"search", c.search}}.dump());
        EXPECT_EQ(answer.status, 200) << c.search;
        EXPECT_EQ(answer_json(answer), Json(c.names)) << c.search;
    }
}

}  // namespace
