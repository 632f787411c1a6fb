// The page server in-process, over real loopback sockets: the requests it
// refuses, and the sheet a posted list gives against the program's own.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "page/page_server.h"
#include "cli/program.h"
#include "tests/support/http_client.h"
#include "tests/support/memory_host.h"
#include "tests/support/process.h"
#include "tests/support/recording_printers.h"
#include "tests/support/system_font.h"
#include "tests/support/temp_dir.h"

namespace {

namespace httplib = testing_support::http;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// The token each PageServer built here is given. The refusal cases try near misses of it: one ends
// in 8 instead of 9 at the same length, another has an extra character at the end, so a comparison
// that stopped early or ignored the tail would let one through.
const std::string kToken = "test-token-0123456789";

// The members' order matters: server is built first, because client and own_host both read the
// port it ended up with. Asked for port 0, the system picks a free one, so tests can run side by
// side without agreeing on a number. Destruction runs backwards, so the client goes before its
// server.
struct Served {
    driver::PageServer server{kToken, 0};
    httplib::Client client{"127.0.0.1", server.port()};
    std::string own_host = "127.0.0.1:" + std::to_string(server.port());
};

// The token as a header, beside whatever the caller passes. Requests made without this helper
// carry only the token written into their path or headers, which is what the refusal cases rely
// on.
httplib::Headers with_token(httplib::Headers headers = {}) {
    headers.emplace("X-Labelgen-Token", kToken);
    return headers;
}

using Json = nlohmann::json;

// A request of the page: its settings, its rows (a text and its quantity as
// typed), and any member more.
Json page_request(Json settings, const std::vector<std::pair<std::string, std::string>>& rows, Json more = Json::object()) {
    // The extra members come first, so a "settings" or "rows" among them would be overwritten by
    // the arguments. Things such as "format", "print_to" or "what" thus end up beside the
    // settings, not inside them.
    Json out = std::move(more);
    out["settings"] = std::move(settings);
    // Set to an array even when there are no rows: the calibration requests pass none and must
    // send [] rather than lack the member.
    out["rows"] = Json::array();
    // The quantity stays a string, as the page's field holds it, so an empty one can be sent as ""
    // and told apart from "1".
    for (const auto& [text, quantity] : rows) out["rows"].push_back({{"text", text}, {"quantity", quantity}});
    return out;
}

// The result is false when no answer came back at all, so callers check it with ASSERT_TRUE before
// they read a status or a body through it.
httplib::Result post_json(httplib::Client& client, const char* path, const Json& body) {
    return client.Post(path, with_token(), body.dump(), "application/json");
}

// Goes through the refusals by token, Host, Origin and path, then makes two requests that must
// succeed, so that a server refusing everything would not pass.
TEST(PageServer, RefusesEveryRequestThatIsNotThePagesOwn) {
    Served served;
    // The token as the page's address carries it. The cases from the Host ones down use it, so
    // they hold a good token and must fail for their other reason alone.
    const std::string query = "?t=" + kToken;
    // Same scheme and address as the page, with only the port one higher: a browser counts that as
    // another origin, and so must the server.
    const std::string foreign_port = "http://127.0.0.1:" + std::to_string(served.server.port() + 1);
    const struct {
        const char* what;
        std::string path;
        // Sent as they are, without with_token. A Host given here is meant to stand in for the one
        // the client would send by itself.
        httplib::Headers headers;
        int status;
        bool told = false;  // the page's address: told how to open the page
    } cases[] = {
        {"no token", "/", {}, 403, true},
        {"no token, an asset", "/app.js", {}, 403},
        {"a wrong token", "/?t=test-token-0123456788", {}, 403, true},
        {"a token too long", "/?t=" + kToken + "x", {}, 403, true},
        {"a wrong token in the header", "/api/templates", {{"X-Labelgen-Token", "nope"}}, 403},
        {"a name rebound to this machine", "/" + query, {{"Host", "evil.example:" + std::to_string(served.server.port())}}, 403},
        {"another port in Host", "/" + query, {{"Host", "127.0.0.1:1"}}, 403},
        {"a page of another site", "/api/templates" + query, {{"Origin", "http://evil.example"}}, 403},
        {"a page at another port", "/api/templates" + query, {{"Origin", foreign_port}}, 403},
        {"a path outside the page", "/etc/passwd" + query, {}, 404},
        {"a path up the tree", "/../CMakeLists.txt" + query, {}, 404},
        {"the page's source folder", "/web/app.js" + query, {}, 404},
        {"a directory", "/api/" + query, {}, 404},
    };
    // Not every 403 on "/" gets the page of instructions: the two Host cases ask for "/" with the
    // right token and must still get an empty body. The instructions belong to a token that is
    // missing or wrong, not to the path.
    for (const auto& c : cases) {
        const auto answer = served.client.Get(c.path.c_str(), c.headers);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what;
        // The page's address with no token, or a wrong one, is told how to
        // open the page, and nothing more; every other refusal is its status alone.
        if (c.told) {
            // A phrase of the instructions in Spanish, enough to tell them from an empty refusal.
            EXPECT_NE(answer->body.find("Etiquetas de libros"), std::string::npos) << c.what;
            // Whoever gets this answer has not shown the token, so the instructions must not hand
            // it over.
            EXPECT_EQ(answer->body.find(kToken), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(answer->body, "") << c.what;
        }
    }
    // The page itself, and the same with its own Origin.
    const auto page = served.client.Get(("/" + query).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The page's link to its script has to carry the token, since "/app.js" without one is refused
    // with a 403 like any other request.
    EXPECT_NE(page->body.find("app.js?t=" + kToken), std::string::npos);
    // An Origin is no reason to refuse when it is the server's own address and port. This request
    // also shows the token taken from the header, where the one before it had it in the address.
    const auto own = served.client.Get("/api/templates", with_token({{"Origin", "http://" + served.own_host}}));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 200);
    EXPECT_NE(own->body.find("\"l7160\""), std::string::npos);
}

// Three limits, each with a status of its own: 413 for the body, 431 for the number of headers,
// 405 for the method. The requests carry the right token, so none of them can be mistaken for a
// refusal of access.
TEST(PageServer, RefusesOversizedAndOverlongRequests) {
    Served served;
    // One byte over the limit, so that a limit off by one shows here.
    const std::string too_large(driver::kMostBody + 1, '9');
    const auto upload = served.client.Post("/api/list", with_token(), too_large, "text/plain");
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->status, 413);
    httplib::Headers many = with_token();
    // The fillers alone reach kMostHeaders, and the token's header is the one that goes past it.
    // The names are numbered to keep them distinct.
    for (std::size_t i = 0; i < driver::kMostHeaders; ++i) many.emplace("X-Filler-" + std::to_string(i), "x");
    const auto crowded = served.client.Get("/api/templates", many);
    ASSERT_TRUE(crowded);
    EXPECT_EQ(crowded->status, 431);
    // The path exists for POST, so the answer must speak of the method (405) and not of an unknown
    // path (404).
    const auto put = served.client.Put("/api/sheet", with_token(), "{}", "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 405);
}

// The text of a row is only ever read as a number to print. A path in its place is quoted back in
// the complaint, with a 422, and what the file holds must not show up in the answer.
TEST(PageServer, APathSentAsARowIsATextNoFileIsRead) {
    Served served;
    const auto answer =
        post_json(served.client, "/api/sheet", page_request({{"sheet", "a4-3x7"}}, {{"/etc/hostname", "1"}}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 422);
    EXPECT_NE(answer->body.find("/etc/hostname no es un ISBN"), std::string::npos) << answer->body;
    EXPECT_EQ(answer->body.find(read_file("/etc/hostname")), std::string::npos);
}

// A spreadsheet export dropped on the page: its rows, sent back as the
// page sends them, give the program's own sheet of that file byte for byte.
TEST(PageServer, APostedListGivesTheCommandLinesSheet) {
    TempDir dir;
    // Made awkward on purpose: semicolons between fields, CRLF line ends, some fields quoted,
    // prices with a decimal comma, letters outside ASCII, an ISBN with hyphens and one without, an
    // empty quantity, and a serial with its add-on and no price.
    const std::string list =
        "T\xc3\xadtulo;ISBN;Cantidad;PVP\r\n\"Cien a\xc3\xb1os\";978-84-376-0494-7;3;\"22,50\"\r\n"
        "\"La colmena\";9788437604183;;\"18,90\"\r\n\"Revista\";ISSN 0317-8471 05;2;\r\n";
    write_file(dir / "pedido.csv", list);
    // The child runs inside the temporary folder, so the relative list name is found there and the
    // PDF it names after the list, pedido-etiquetas.pdf, lands there too.
    const auto outcome = testing_support::run_program(testing_support::Child{
        .arguments = {"--sheet", "l7160", "--start", "2", "--copies", "2", "--outline", "pedido.csv"},
        .directory = dir.path()});
    // Fatal, because the file read next exists only if the program succeeded.
    ASSERT_EQ(outcome.exit_status, 0) << outcome.output;
    const std::string expected = read_file(dir / "pedido-etiquetas.pdf");

    Served served;
    // The list goes up as the file's raw bytes, not as JSON. The server works out separator,
    // header and columns and answers with the rows.
    const auto rows = served.client.Post("/api/list", with_token(), list, "text/csv");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->status, 200);
    const Json read = Json::parse(rows->body);
    // Columns are counted from 1 in the text meant for people: ISBN is the second and Cantidad the
    // third.
    EXPECT_EQ(read["lines"], Json::array({"Cabecera: ISBN en la columna 2 (ISBN), cantidad en la 3 (Cantidad)"}));
    // The rows as the page holds them: each quantity as the file has it, its
    // line, and, the list having a title and a price, its cells and its title.
    EXPECT_EQ(read["rows"], Json::parse(R"([{"text":"978-84-376-0494-7","quantity":"3","line":2,
          "fields":["Cien años","978-84-376-0494-7","3","22,50"],"title":"Cien años"},
        {"text":"9788437604183","quantity":"","line":3,"fields":["La colmena","9788437604183","","18,90"],
          "title":"La colmena"},
        {"text":"ISSN 0317-8471 05","quantity":"2","line":4,"fields":["Revista","ISSN 0317-8471 05","2",""],
          "title":"Revista"}])"));
    // Here "isbn", "quantity" and "title" count columns from 0 (1, 2 and 0), while "with" holds
    // the column as a string counted from 1 ("1" for the title, "4" for the price). The json
    // delimiter on the raw string is needed because the text itself contains a closing parenthesis
    // followed by a quote, which would end a plain one.
    EXPECT_EQ(read["list"], Json::parse(R"json({"header":["Título","ISBN","Cantidad","PVP"],"workbook":false,"isbn":1,
        "quantity":2,"columns":[{"with":"1","name":"Título (columna 1)"},{"with":"4","name":"PVP (columna 4, precio)"}],
        "title":0})json"));
    // The rows go back exactly as they were received, with "line", "fields" and "title" still in
    // them, and the settings repeat the options given to the program above: start 2, copies 2,
    // outline.
    Json ask = {{"settings", {{"sheet", "l7160"}, {"start", 2}, {"copies", 2}, {"outline", true}}}, {"rows", read["rows"]}};
    const auto sheet = post_json(served.client, "/api/sheet", ask);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->status, 200);
    EXPECT_EQ(sheet->get_header_value("Content-Type"), "application/pdf");
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two whole PDFs.
    // Equality between two processes also means that nothing in the PDF may vary from run to run,
    // such as the time it was made.
    EXPECT_TRUE(sheet->body == expected) << "the page's sheet is not the command line's";
}

// A roll and each cover format, as the page asks for them, against the
// program's own files for the same request.
TEST(PageServer, RollsAndCoversAreTheCommandLines) {
    TempDir dir;
    // No quantities in the file. The page's request for the roll sends "1" for the first row and
    // "" for the second, and both must come out as the single label the program makes of a bare
    // line, times the two copies.
    write_file(dir / "l.txt", "9780306406157\n9790230671187\n");
    const struct {
        std::vector<std::string> arguments;  // the command line's
        // Named after the list for labels and after the full number for covers: ISSN 0317-8471
        // with add-on 05 becomes 9770317847001-05 (977, the seven digits, 00, check digit 1), and
        // M-2306-7118-7 becomes 9790230671187, the M giving way to 9790.
        std::string file;                    // what it writes
        std::string path;                    // the page's request
        // A cover's format and size are members of the request itself, with the settings left
        // empty. An add-on that the command line takes as a second argument follows the number in
        // the same text, after a space.
        Json body;
        std::string type;
    } cases[] = {
        {{"--roll", "57x32", "--copies", "2", "l.txt"}, "l-etiquetas.pdf", "/api/sheet",
         page_request({{"sheet", "roll:57x32"}, {"copies", 2}}, {{"9780306406157", "1"}, {"9790230671187", ""}}),
         "application/pdf"},
        {{"--cover", "9780306406157", "51995"}, "9780306406157-51995.pdf", "/api/cover",
         page_request(Json::object(), {{"9780306406157 51995", "1"}}, {{"format", "pdf"}}), "application/pdf"},
        {{"--cover", "--format", "svg", "--size", "80", "ISSN 0317-8471 05"}, "9770317847001-05.svg", "/api/cover",
         page_request(Json::object(), {{"ISSN 0317-8471 05", ""}}, {{"format", "svg"}, {"size", 80}}), "image/svg+xml"},
        {{"--cover", "--format", "eps", "M-2306-7118-7"}, "9790230671187.eps", "/api/cover",
         page_request(Json::object(), {{"M-2306-7118-7", ""}}, {{"format", "eps"}}), "application/postscript"},
    };
    Served served;
    // The program runs first and leaves its file in the shared folder, then the page is asked for
    // the same thing. The file names differ, so no case reads what another wrote.
    for (const auto& c : cases) {
        const auto outcome = testing_support::run_program(testing_support::Child{.arguments = c.arguments, .directory = dir.path()});
        ASSERT_EQ(outcome.exit_status, 0) << c.file << outcome.output;
        const auto answer = post_json(served.client, c.path.c_str(), c.body);
        ASSERT_TRUE(answer) << c.file;
        EXPECT_EQ(answer->status, 200) << c.file << answer->body;
        EXPECT_EQ(answer->get_header_value("Content-Type"), c.type) << c.file;
        EXPECT_TRUE(answer->body == read_file(dir / c.file)) << c.file << ": not the command line's";
    }
}

// Printing from the page: the PDF the download gives, left in the current
// folder under the command line's name, one job at its own size, and the
// print step's line back, or the printer's refusal.
TEST(PageServer, PrintingLeavesThePdfAndSendsOneJob) {
    testing_support::MemoryFileSystem disk;
    testing_support::RecordingPrinters printers;
    printers.listed = {"HP LaserJet", "Microsoft Print to PDF"};
    // PageHost holds plain pointers to the fakes, so disk and printers are declared before the
    // server and outlive it. The null members are parts of the host this test does without.
    const driver::PageServer server(kToken, 0, driver::PageHost{&disk, nullptr, nullptr, &printers});
    httplib::Client client("127.0.0.1", server.port());
    // The printers there are, as the host lists them, to print on.
    const auto listed = client.Get("/api/printers", with_token());
    ASSERT_TRUE(listed);
    EXPECT_EQ(Json::parse(listed->body),
              Json::parse("{\"default\":\"\",\"printers\":[],\"installed\":[\"HP LaserJet\",\"Microsoft Print to PDF\"],"
                          "\"system_default\":\"\",\"corrections\":{}}"));
    const Json sheet = page_request({{"sheet", "letter-3x10"}}, {{"9780306406157", "2"}});
    // Copies the sheet's request and lays the given members over it at the top level, so sheet
    // itself stays as it was and can be sent again later as a plain download.
    auto to = [&](Json more) {
        Json out = sheet;
        out.update(more);
        return out;
    };
    // The name "oficina" is not among the printers listed above, and the job is sent to it all the
    // same: the list is there to choose from, not to check against.
    const auto printed = post_json(client, "/api/print", to({{"print_to", "oficina"}}));
    ASSERT_TRUE(printed);
    // The page's rows have no header: the sheet's line, then the print step's.
    EXPECT_EQ(Json::parse(printed->body),
              Json::parse("{\"status\":0,\"lines\":[\"Hoja: lista-etiquetas.pdf (2 etiquetas, 1 p\xc3\xa1gina)\","
                          "\"Impresi\xc3\xb3n: trabajo 7 en oficina\"]}"));
    ASSERT_EQ(printers.jobs.size(), 1U);
    EXPECT_EQ(printers.jobs[0].printer, "oficina");
    EXPECT_EQ(printers.jobs[0].path, "lista-etiquetas.pdf");
    // The paper asked for follows from the sheet: letter-3x10 gives a named size, while the cover
    // further down gives a custom one in millimetres.
    EXPECT_EQ(host::print_media(printers.jobs[0]), "Letter");
    const auto downloaded = post_json(client, "/api/sheet", sheet);
    ASSERT_TRUE(downloaded);
    // The same request, once printed and once downloaded, must give the same bytes. The at()
    // throws if the print step left no such file.
    EXPECT_TRUE(disk.files.at("lista-etiquetas.pdf") == downloaded->body) << "the printed PDF is not the download's";

    // With "what" set to "cover" the same path prints a cover. There is no "print_to" here, which
    // leaves the printer's name empty.
    const auto cover = post_json(client, "/api/print", page_request(Json::object(), {{"9780306406157", ""}}, {{"what", "cover"}}));
    ASSERT_TRUE(cover);
    ASSERT_EQ(printers.jobs.size(), 2U);
    EXPECT_EQ(printers.jobs[1].printer, "");  // the system's default
    EXPECT_EQ(host::print_media(printers.jobs[1]), "Custom.37.29x29.45mm");
    EXPECT_EQ(disk.files.count("9780306406157.pdf"), 1U);

    using K = host::PrintOutcome::Kind;
    // From here on the played printers answer that the printer is stopped, until the end of the
    // test.
    printers.answer = {K::kStopped, 0, "oficina", {}};
    const auto stopped = post_json(client, "/api/print", to({{"print_to", "oficina"}}));
    ASSERT_TRUE(stopped);
    // The outcome is the "status" in the body, the same number the program would exit with. The
    // job was recorded before the refusal came back, so it counts in the total checked below.
    EXPECT_EQ(Json::parse(stopped->body)["status"], 69) << stopped->body;
    EXPECT_NE(stopped->body.find("\"labelgen: la impresora est\xc3\xa1 detenida: oficina; el PDF queda en "
                                 "lista-etiquetas.pdf\"]"),
              std::string::npos)
        << stopped->body;
    // A name the command line refuses is its usage line: nothing written, nothing sent.
    disk.files.clear();
    const auto bad_name = post_json(client, "/api/print", to({{"print_to", "a]b"}}));
    ASSERT_TRUE(bad_name);
    EXPECT_EQ(Json::parse(bad_name->body)["status"], 64) << bad_name->body;
    EXPECT_EQ(disk.files.size(), 0U);
    // Still three: the sheet, the cover and the one the stopped printer turned down.
    EXPECT_EQ(printers.jobs.size(), 3U);

    // Another user's link where the PDF would go: one line naming it,
    // nothing written, nothing sent.
    disk.others_links.insert("lista-etiquetas.pdf");
    const auto linked = post_json(client, "/api/print", to({{"print_to", "oficina"}}));
    ASSERT_TRUE(linked);
    // Status 1, not the 64 of a bad name: the request was well formed and it was the writing that
    // was refused.
    EXPECT_EQ(Json::parse(linked->body)["status"], 1) << linked->body;
    EXPECT_NE(linked->body.find("\"labelgen: no se escribe a trav\xc3\xa9s del enlace simb\xc3\xb3lico de otro usuario "
                                 "en una carpeta compartida: lista-etiquetas.pdf\"]"),
              std::string::npos)
        << linked->body;
    EXPECT_EQ(disk.files.size(), 0U);
    EXPECT_EQ(printers.jobs.size(), 3U);
    // The next server shares this disk and has to be able to write the same file name.
    disk.others_links.clear();

    // A host without printing refuses as Windows does, the PDF left all the same.
    const driver::PageServer unprinted(kToken, 0, driver::PageHost{&disk, nullptr, nullptr, nullptr});
    httplib::Client unprinted_client("127.0.0.1", unprinted.port());
    const auto refused = post_json(unprinted_client, "/api/print", sheet);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->body.find("\"labelgen: en Windows labelgen no imprime; abra e imprima al 100 % "
                                 "lista-etiquetas.pdf\"]"),
              std::string::npos)
        << refused->body;
    // The disk was emptied above and the two requests since then wrote nothing, so this file can
    // only come from the refused print.
    EXPECT_EQ(disk.files.count("lista-etiquetas.pdf"), 1U);
}

// Printers that are sent pixels (Windows') get the sheet's and the cover's
// pages from the page's "Imprimir" as from --print; without a font to draw
// them, nothing is made or sent.
TEST(PageServer, PrintingToADrawingHostCarriesThePages) {
    testing_support::MemoryFileSystem disk = testing_support::files_with_font();
    // The font comes from the machine running the test. Where it is missing the entry is empty,
    // and the test is skipped instead of failing for want of a font.
    if (disk.files.at("fonts/sans.otf").empty()) GTEST_SKIP() << testing_support::kSystemFontPath << " is not installed";
    testing_support::RecordingPrinters printers;
    // Marks the printers as wanting pixels, which is what makes the jobs carry pages that can be
    // drawn and not just a path.
    printers.pixels = true;
    const driver::PageServer server(kToken, 0, driver::PageHost{&disk, nullptr, nullptr, &printers});
    httplib::Client client("127.0.0.1", server.port());
    // A 3x7 sheet holds 21 labels, so 22 need a second page: the smallest quantity that does.
    const Json sheet = page_request({{"sheet", "a4-3x7"}}, {{"9780306406157", "22"}});
    ASSERT_TRUE(post_json(client, "/api/print", sheet));
    ASSERT_TRUE(post_json(client, "/api/print", page_request(Json::object(), {{"9780306406157", ""}}, {{"what", "cover"}})));
    ASSERT_EQ(printers.jobs.size(), 2U);
    EXPECT_EQ(printers.jobs[0].pages.count, 2);
    EXPECT_EQ(printers.jobs[1].pages.count, 1);
    // Drawn after the request has been answered, so whatever the job's pages refer to has to live
    // on with the job and not end with the request.
    EXPECT_GT(printers.jobs[0].pages.draw(1, 50, 0, 1000).height, 0);

    testing_support::MemoryFileSystem bare;
    // The same printers with an empty disk: only the font is gone, so the refusal can have no
    // other cause. The job count below therefore starts from the two already recorded.
    const driver::PageServer unfonted(kToken, 0, driver::PageHost{&bare, nullptr, nullptr, &printers});
    httplib::Client other("127.0.0.1", unfonted.port());
    const auto refused = post_json(other, "/api/print", sheet);
    ASSERT_TRUE(refused);
    EXPECT_EQ(Json::parse(refused->body)["status"], 64) << refused->body;
    EXPECT_EQ(printers.jobs.size(), 2U);
    EXPECT_EQ(bare.files.count("lista-etiquetas.pdf"), 0U);
}

// A saved correction chosen on the page gives the command line's sheet
// with --printer, and the page lists the printers saved.
TEST(PageServer, ASavedCorrectionIsTheCommandLinesPrinterOption) {
    TempDir dir;
    // Each pair is rightwards first, then downwards, split by a semicolon because the comma is the
    // decimal mark. For oficina, "1;-0,5" is 1.0 right and -0.5 down, and "99;101" is 99 % across
    // and 101 % down, as the JSON below spells out.
    const std::string settings = "default = caja\n\n[caja]\nshift = 0;0\n\n[oficina]\nshift = 1;-0,5\nscale = 99;101\n";
    std::filesystem::create_directories(dir / "cfg" / "labelgen");
    write_file(dir / "cfg" / "labelgen" / "printers.conf", settings);
    write_file(dir / "l.txt", "9780306406157\n9790230671187\n");
    // The env wrapper points the child's settings folder into the temporary one, so it reads the
    // file written above and not the settings of whoever runs the tests.
    const auto outcome = testing_support::run_program(testing_support::Child{
        .arguments = {"--sheet", "l7160", "--printer", "oficina", "l.txt"},
        .directory = dir.path(),
        .wrapper = {"env", "XDG_CONFIG_HOME=" + (dir / "cfg").string()}});
    ASSERT_EQ(outcome.exit_status, 0) << outcome.output;

    testing_support::MemoryFileSystem files;
    // The same settings text is given to the server through its in-memory disk, so both sides
    // start from identical corrections.
    files.settings_folder = "/cfg/labelgen/";
    files.files["/cfg/labelgen/printers.conf"] = settings;
    // The printers there are (the print service's) listed beside the saved corrections.
    testing_support::RecordingPrinters there;
    there.listed = {"oficina", "almac\xc3\xa9n"};
    there.listed_default = "almac\xc3\xa9n";
    const driver::PageServer server(kToken, 0, driver::PageHost{&files, nullptr, nullptr, &there});
    httplib::Client client("127.0.0.1", server.port());
    const auto listed = client.Get("/api/printers", with_token());
    ASSERT_TRUE(listed);
    // Compared as text, not parsed, which also fixes how it is written: members in alphabetical
    // order, whole numbers with their ".0" and letters outside ASCII as plain UTF-8. "printers"
    // are the saved corrections and "installed" what the print service lists, each with its own
    // default.
    EXPECT_EQ(listed->body, "{\"corrections\":{\"caja\":{\"scale_down\":100.0,\"scale_right\":100.0,\"shift_down\":0.0,"
                            "\"shift_right\":0.0},\"oficina\":{\"scale_down\":101.0,\"scale_right\":99.0,"
                            "\"shift_down\":-0.5,\"shift_right\":1.0}},\"default\":\"caja\","
                            "\"installed\":[\"oficina\",\"almac\xc3\xa9n\"],\"printers\":[\"caja\",\"oficina\"],"
                            "\"system_default\":\"almac\xc3\xa9n\"}");
    // The "printer" in the settings picks the saved correction to apply to the PDF. It is not
    // "print_to", which says where a job is sent.
    const auto sheet = post_json(client, "/api/sheet",
                                 page_request({{"sheet", "l7160"}, {"printer", "oficina"}},
                                              {{"9780306406157", "1"}, {"9790230671187", "1"}}));
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->status, 200) << sheet->body;
    EXPECT_TRUE(sheet->body == read_file(dir / "l-etiquetas.pdf")) << "the corrected sheet is not the command line's";
    const auto unknown = post_json(client, "/api/sheet",
                                   page_request({{"sheet", "l7160"}, {"printer", "nadie"}}, {{"9780306406157", "1"}}));
    ASSERT_TRUE(unknown);
    // A correction that does not exist is an error naming it. Falling back to an uncorrected sheet
    // would give misplaced labels with no word about why.
    EXPECT_EQ(unknown->status, 422);
    EXPECT_NE(unknown->body.find("impresora nadie"), std::string::npos) << unknown->body;
}

// The calibration page of the page is the command line's, downloaded and
// printed; the offsets typed are checked as --shift and --scale are, and
// saved as --save saves them: the next sheet for that printer is the
// command line's with --printer. A value refused saves nothing.
TEST(PageServer, ACalibrationIsTheCommandLinesAndItsOffsetsAreSavedAsSaveDoes) {
    TempDir dir;
    std::filesystem::create_directories(dir / "cfg" / "labelgen");
    write_file(dir / "l.txt", "9780306406157\n");
    const std::vector<std::string> env = {"env", "XDG_CONFIG_HOME=" + (dir / "cfg").string()};
    // The order counts: the second run saves the correction for caja that the third one applies.
    // The program's three results are what the page's answers are held against below.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--calibrate", "l7160"},
          std::vector<std::string>{"--printer", "caja", "--shift", "0,5;-1,25", "--scale", "100,2;99,8", "--save"},
          std::vector<std::string>{"--sheet", "l7160", "--printer", "caja", "l.txt"}}) {
        const auto outcome = testing_support::run_program(
            testing_support::Child{.arguments = arguments, .directory = dir.path(), .wrapper = env});
        ASSERT_EQ(outcome.exit_status, 0) << outcome.output;
    }
    // Kept as bytes, since the page must later write exactly this file.
    const std::string saved = read_file(dir / "cfg" / "labelgen" / "printers.conf");

    testing_support::MemoryFileSystem files;
    files.settings_folder = "/cfg/labelgen/";
    testing_support::RecordingPrinters printers;
    const driver::PageServer server(kToken, 0, driver::PageHost{&files, nullptr, nullptr, &printers});
    httplib::Client client("127.0.0.1", server.port());
    const auto calibration = post_json(client, "/api/calibration", page_request({{"sheet", "l7160"}}, {}));
    ASSERT_TRUE(calibration);
    ASSERT_EQ(calibration->status, 200) << calibration->body;
    // The request says l7160 and the file is named a4-3x7: the name comes from the sheet it stands
    // for, not from what was typed.
    EXPECT_TRUE(calibration->body == read_file(dir / "a4-3x7-calibracion.pdf")) << "not the command line's page";
    const auto printed =
        post_json(client, "/api/calibration/print", page_request({{"sheet", "l7160"}}, {}, {{"print_to", "caja"}}));
    ASSERT_TRUE(printed);
    EXPECT_EQ(Json::parse(printed->body)["status"], 0) << printed->body;
    ASSERT_EQ(printers.jobs.size(), 1U);
    EXPECT_EQ(printers.jobs[0].printer, "caja");
    EXPECT_EQ(printers.jobs[0].path, "a4-3x7-calibracion.pdf");
    // The printed file is held against the page's download, which was itself held against the
    // program's file, so all three are the same page.
    EXPECT_TRUE(files.files.at("a4-3x7-calibracion.pdf") == calibration->body);

    // The four values travel as the text typed into the fields. This one mixes a decimal point in
    // "-1.25" with commas elsewhere and puts spaces round " 100.2 ": all of it must read as the
    // -1,25 and 100,2 given to the program above.
    const auto correction = [&](const char* shift_right, const char* scale_down) {
        return Json{{"correction",
                     {{"printer", "caja"}, {"shift_right", shift_right}, {"shift_down", "-1.25"},
                      {"scale_right", " 100.2 "}, {"scale_down", scale_down}}}};
    };
    const struct {
        const char* shift_right;
        const char* scale_down;
        // Some literals are split right after a hex escape because such an escape takes in every
        // hex digit that follows: without the split, the 0 of "0,5" or the b of "balo" would be
        // read as part of the character before it.
        const char* said;
    } refused[] = {
        {"5,5", "99,8", "labelgen: desplazamiento: de -5 a 5 mm"},
        {"0,5", "104", "labelgen: escala: de 97 a 103 %"},
        {"0,5;1", "99,8", "labelgen: desplazamiento a la derecha: \xc2\xab" "0,5;1\xc2\xbb no es un n\xc3\xba" "mero (escr\xc3\xad" "balo as\xc3\xad: 0,5 o -1,2)"},
        {"", "99,8", "labelgen: falta el n\xc3\xba" "mero de desplazamiento a la derecha"},
    };
    // Run before the good correction is posted, while there is no settings file yet, so the file's
    // absence after each refusal shows that nothing was saved, not even the values that were
    // right.
    for (const auto& each : refused) {
        const auto answer = post_json(client, "/api/correction", correction(each.shift_right, each.scale_down));
        ASSERT_TRUE(answer);
        // The inner parentheses keep the commas within the braces from being taken as separate
        // arguments of the macro.
        EXPECT_EQ(Json::parse(answer->body), (Json{{"status", 64}, {"lines", {each.said}}})) << each.shift_right;
        EXPECT_EQ(files.files.count("/cfg/labelgen/printers.conf"), 0U) << each.shift_right;
    }
    const auto stored = post_json(client, "/api/correction", correction("0,5", "99,8"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(Json::parse(stored->body)["status"], 0) << stored->body;
    // Byte for byte the program's file, although the values were typed differently, so they are
    // stored as numbers written out afresh and not as the text received.
    EXPECT_EQ(files.files.at("/cfg/labelgen/printers.conf"), saved);
    const auto sheet = post_json(client, "/api/sheet",
                                 page_request({{"sheet", "l7160"}, {"printer", "caja"}}, {{"9780306406157", "1"}}));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->body == read_file(dir / "l-etiquetas.pdf")) << "the corrected sheet is not the command line's";

    // A section name left open makes the file unreadable. Good values must then be refused too,
    // and the file left alone, because rewriting it would lose whatever someone had put there by
    // hand.
    files.files["/cfg/labelgen/printers.conf"] = "[caja\n";
    const auto broken = post_json(client, "/api/correction", correction("0,5", "99,8"));
    ASSERT_TRUE(broken);
    EXPECT_EQ(Json::parse(broken->body)["status"], 78) << broken->body;
    EXPECT_EQ(files.files.at("/cfg/labelgen/printers.conf"), "[caja\n");
}

// The host's part of serve mode, played: random bytes counted up, the
// browser remembered, and a stop once the page has been fetched.
class PlayedDesktop final : public host::Desktop {
public:
    std::string opened;
    std::string page;
    std::string templates;  // what /api/templates answered
    void random_bytes(unsigned char* bytes, std::size_t count) override {
        // The counter is an unsigned char and wraps from 255 to 0. With 62 characters to pick
        // from, 240 gives index 54, "s", and 247 gives 61, "z"; 248 to 255 are passed over, and
        // from 0 on come "0" to "9" and "A" to "D", which makes 22.
        for (std::size_t i = 0; i < count; ++i) bytes[i] = next_++;
    }
    void open_in_browser(const std::string& url) override { opened = url; }
    // Stands in for the user: called once the server is up, it visits the opened address and then
    // stops the program. It leaves by throwing, so run_program never returns a status on this path
    // and the tests expect the exception.
    [[noreturn]] void wait_for_stop() override {
        // What follows the fixed start of the address, for example "8600/?t=stuv". Reading a
        // number from it stops at the slash and gives the port, and the part from the slash on is
        // the path to fetch.
        const std::string rest = opened.substr(std::string("http://127.0.0.1:").size());
        httplib::Client client("127.0.0.1", std::stoi(rest));
        // If the fetch fails, page stays empty, and the test's search for the title fails in its
        // place.
        if (const auto answer = client.Get(rest.substr(rest.find('/')).c_str())) page = answer->body;
        // The first "t=" in the address is the query's, since nothing before it has a t followed
        // by an equals sign.
        const httplib::Headers token{{"X-Labelgen-Token", opened.substr(opened.find("t=") + 2)}};
        if (const auto answer = client.Get("/api/templates", token)) templates = answer->body;
        throw host::Interrupted{2};
    }

private:
    unsigned char next_ = 240;  // 240 to 247 give "stuvwxyz"; 248 to 255 are drawn again
};

// Serve mode's own ports a range of each test's own: two of these tests at
// once (the same played token) would each take the other's page for its
// own already running.
void own_serve_ports(const char* first) { ::setenv("LABELGEN_SERVE_PORT", first, 1); }

TEST(ServeMode, ShowsTheAddressFirstOpensItAndEndsAtAStop) {
    // Has to come before run_program. The variable belongs to the whole process and stays set when
    // the test ends, so the next test that serves sets its own range.
    own_serve_ports("8600");
    testing_support::MemoryConsole console;
    testing_support::MemoryFileSystem files;
    PlayedDesktop desktop;
    EXPECT_THROW(driver::run_program({"--serve"}, driver::Run{console, files, nullptr, nullptr, &desktop}), host::Interrupted);
    const std::string first_line = console.screen.substr(0, console.screen.find('\n'));
    EXPECT_TRUE(first_line.starts_with("http://127.0.0.1:")) << console.screen;
    // The token: 22 characters of [0-9A-Za-z], bytes from 248 up drawn again.
    EXPECT_TRUE(first_line.ends_with("/?t=stuvwxyz0123456789ABCD")) << first_line;
    // What the browser is given is the very line shown on the screen, token included, so a user
    // can copy it if no browser opens.
    EXPECT_EQ(desktop.opened, first_line);
    EXPECT_NE(desktop.page.find("<title>labelgen"), std::string::npos);
}

TEST(ServeMode, ThePageListsTheTemplateFilesGivenAndARefusedOneIsTold) {
    own_serve_ports("8620");
    testing_support::MemoryConsole console;
    testing_support::MemoryFileSystem files;
    // A small but complete template: 3 by 4 labels of 70 by 37 mm on A4. The page lists it by
    // brand and part together, "Mine M-1".
    files.files["/t/own.xml"] =
        "<?xml version=\"1.0\"?>\n<Glabels-templates>\n<Template brand=\"Mine\" part=\"M-1\" size=\"A4\" "
        "_description=\"Own\">\n<Label-rectangle id=\"0\" width=\"70mm\" height=\"37mm\">\n<Layout nx=\"3\" ny=\"4\" "
        "x0=\"0\" y0=\"0\" dx=\"70mm\" dy=\"37mm\"/>\n</Label-rectangle>\n</Template>\n</Glabels-templates>\n";
    // Cut off inside a tag, so it cannot be parsed.
    files.files["/t/bad.xml"] = "<Glabels-templates><Template";
    PlayedDesktop desktop;
    EXPECT_THROW(driver::run_program({"--serve", "--template-file", "/t/own.xml"},
                                     driver::Run{console, files, nullptr, nullptr, &desktop}),
                 host::Interrupted);
    EXPECT_NE(desktop.templates.find("Mine M-1"), std::string::npos) << desktop.templates;

    testing_support::MemoryConsole refused;
    PlayedDesktop unopened;
    // Here run_program returns instead of throwing, which shows that it gave up before waiting for
    // a stop: the file is refused before any address is opened.
    EXPECT_EQ(driver::run_program({"--serve", "--template-file", "/t/bad.xml"},
                                  driver::Run{refused, files, nullptr, nullptr, &unopened}),
              driver::kUsage);
    EXPECT_TRUE(refused.screen.starts_with("labelgen: /t/bad.xml")) << refused.screen;
    EXPECT_EQ(unopened.opened, "");
}

TEST(ServeMode, APortInUseIsOneLineAndAUsageStatus) {
    // Holds its port until the test ends, so the port is certain to be busy when serve mode asks
    // for it.
    const driver::PageServer taken(kToken, 0);
    testing_support::MemoryConsole console;
    testing_support::MemoryFileSystem files;
    PlayedDesktop desktop;
    const std::string port = std::to_string(taken.port());
    // A port named with --port is the only one tried. The program does not move on to another, so
    // this test needs no range of its own.
    EXPECT_EQ(driver::run_program({"--serve", "--port", port}, driver::Run{console, files, nullptr, nullptr, &desktop}),
              driver::kUsage);
    // The whole screen is compared, so no address may be shown before the error.
    EXPECT_EQ(console.screen, "labelgen: no se puede escuchar en 127.0.0.1, puerto " + port + "\n");
    EXPECT_EQ(desktop.opened, "");
}

}  // namespace
