// The server's one entry into the page's answers: a request routed by its
// method and path, its JSON body read into a PageAsk (page/page_answers.h
// gives the wire format).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "page/page_answers.h"
#include "text/windows_1252.h"

namespace driver {
namespace {

using Json = nlohmann::json;

// A member of the wrong type: the request is refused whole.
struct BadMember {
    // The key at fault as the error answer shows it: the key alone, without its parent or row
    // number, or "(body)" when the whole body is no object.
    std::string name;
};

// Null counts as left out, so each reader below gives its default for both. The pointer points
// into `object` and is good only while that value lives unchanged.
const Json* member(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// The fallback stands in for a missing or null member only: an empty string that was sent comes
// back empty.
std::string text_of(const Json& object, const char* name, std::string fallback = "") {
    const Json* value = member(object, name);
    if (value == nullptr) return fallback;
    if (!value->is_string()) throw BadMember{name};
    return value->get<std::string>();
}

bool flag_of(const Json& object, const char* name) {
    const Json* value = member(object, name);
    if (value == nullptr) return false;
    if (!value->is_boolean()) throw BadMember{name};
    return value->get<bool>();
}

double decimal_of(const Json& object, const char* name) {
    const Json* value = member(object, name);
    if (value == nullptr) return 0;
    // Whole numbers pass too. No range is checked here, unlike whole_of, which clamps.
    if (!value->is_number()) throw BadMember{name};
    return value->get<double>();
}

// A whole number, kept within int: a value past it goes to the run as the
// most it can be, which refuses it with its own line.
int whole_of(const Json& object, const char* name, int fallback) {
    const Json* value = member(object, name);
    if (value == nullptr) return fallback;
    if (!value->is_number()) throw BadMember{name};
    const double number = value->get<double>();
    // 2.0 passes as 2, while 2.5 is refused.
    if (std::isnan(number) || number != std::floor(number)) throw BadMember{name};
    constexpr double kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    // Clamped while still a double, since converting a double outside int's range is undefined:
    // 3000000000 becomes 2147483647. Both bounds are exact in a double.
    return static_cast<int>(std::clamp(number, kLeast, kMost));
}

// An array of strings; none where it is left out or null.
std::optional<std::vector<std::string>> texts_of(const Json& object, const char* name) {
    const Json* value = member(object, name);
    // Kept apart from an empty array, which comes back as a list with no texts.
    if (value == nullptr) return std::nullopt;
    if (!value->is_array()) throw BadMember{name};
    std::vector<std::string> texts;
    texts.reserve(value->size());
    for (const Json& each : *value) {
        // One element that is no string refuses the whole array, under the array's name.
        if (!each.is_string()) throw BadMember{name};
        texts.push_back(each.get<std::string>());
    }
    return texts;
}

// The text lines' columns as --with reads them: blanks around each name dropped.
std::vector<std::string> columns_of(const Json& object, const char* name) {
    std::vector<std::string> columns = texts_of(object, name).value_or(std::vector<std::string>{});
    for (std::string& column : columns) {
        const std::size_t first = column.find_first_not_of(' ');
        // For "  a b " first is 2 and the last non-blank is 4, so 3 characters are kept: "a b". A
        // name of blanks alone becomes "" but keeps its place in the list. Tabs are not dropped.
        column = first == std::string::npos ? "" : column.substr(first, column.find_last_not_of(' ') - first + 1);
    }
    return columns;
}

std::uint64_t count_of(const Json& object, const char* name) {
    const Json* value = member(object, name);
    if (value == nullptr) return 0;
    // Stricter than whole_of: the parser marks only integers without a sign or fraction as
    // unsigned, so -1 and 3.0 are both refused.
    if (!value->is_number_unsigned()) throw BadMember{name};
    return value->get<std::uint64_t>();
}

// The body with each byte that is not UTF-8 made U+FFFD: a text sent with
// such a byte is judged, and answered, as the text it shows as.
std::string valid_utf8(std::string_view bytes) {
    if (text::is_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 16);
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // The sequence length its first byte announces. 0 marks a byte that can start none: a
        // continuation byte (80 to BF), C0, C1, or F5 and above.
        const std::size_t size = lead < 0x80                   ? 1
                                 : lead >= 0xC2 && lead <= 0xDF ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                : 0;
        // The length is compared first because substr would silently cut a sequence that runs past
        // the end. is_utf8 then judges the bytes after the lead.
        if (size > 0 && at + size <= bytes.size() && text::is_utf8(bytes.substr(at, size))) {
            out.append(bytes.substr(at, size));
            at += size;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is passed over, so the next gets its own chance as a lead: E2 82 41
            // gives two replacement characters and then "A", and the good letter is not lost.
            ++at;
        }
    }
    return out;
}

// /api/correction's fields, as typed.
void read_correction(const Json& body, PageAsk& ask) {
    const Json* correction = member(body, "correction");
    if (correction == nullptr) return;
    if (!correction->is_object()) throw BadMember{"correction"};
    // These stay strings, so a JSON number in any of them is refused here.
    ask.correction.printer = text_of(*correction, "printer");
    ask.correction.shift_right = text_of(*correction, "shift_right");
    ask.correction.shift_down = text_of(*correction, "shift_down");
    ask.correction.scale_right = text_of(*correction, "scale_right");
    ask.correction.scale_down = text_of(*correction, "scale_down");
}

PageAsk ask_of(const Json& body) {
    // Checked before any member is looked up; an array or a bare string is valid JSON and gets
    // this far.
    if (!body.is_object()) throw BadMember{"(body)"};
    PageAsk ask;
    if (const Json* settings = member(body, "settings")) {
        if (!settings->is_object()) throw BadMember{"settings"};
        PageSheet& sheet = ask.settings;
        sheet.sheet = text_of(*settings, "sheet", sheet.sheet);
        // An empty name counts as none given and takes the default of a fresh PageSheet.
        if (sheet.sheet.empty()) sheet.sheet = PageSheet{}.sheet;
        sheet.start = whole_of(*settings, "start", 1);
        sheet.copies = whole_of(*settings, "copies", 1);
        sheet.marks.outline = flag_of(*settings, "outline");
        sheet.marks.shift_right = decimal_of(*settings, "shift_right");
        sheet.marks.shift_down = decimal_of(*settings, "shift_down");
        sheet.allow_invalid = flag_of(*settings, "allow_invalid");
        sheet.printer = text_of(*settings, "printer");
        sheet.with = columns_of(*settings, "with");
    }
    // Sent beside "settings", not inside it, yet stored with them; it is read even when "settings"
    // is left out.
    ask.settings.header = texts_of(body, "header");
    if (const Json* rows = member(body, "rows")) {
        if (!rows->is_array()) throw BadMember{"rows"};
        ask.rows.reserve(rows->size());
        for (const Json& row : *rows) {
            if (!row.is_object()) throw BadMember{"rows"};
            PageListRow& out = ask.rows.emplace_back();
            out.text = text_of(row, "text");
            out.quantity = text_of(row, "quantity");
            out.line = count_of(row, "line");
            if (member(row, "row") != nullptr) out.line = count_of(row, "row");
            out.column = static_cast<std::size_t>(count_of(row, "column"));
            out.scientific = flag_of(row, "scientific");
            out.fields = texts_of(row, "fields");
        }
    }
    // The value PageAsk starts with is passed as the fallback, so a missing member leaves it
    // unchanged; "size" and "what" do the same.
    ask.format = text_of(body, "format", ask.format);
    ask.size = whole_of(body, "size", ask.size);
    ask.print_to = text_of(body, "print_to");
    ask.what = text_of(body, "what", ask.what);
    ask.search = text_of(body, "search");
    read_correction(body, ask);
    return ask;
}

// A path the page has not, or a method it does not use: the status alone.
PageAnswer refusal(int status) { return PageAnswer{status, "", "", ""}; }

PageAnswer bad_request(std::string words) {
    const Json body = {{"error", std::move(words)}};
    // With the replace handler, dump writes U+FFFD for bytes that are not UTF-8, where the default
    // handler would throw.
    return PageAnswer{400, "application/json; charset=utf-8", body.dump(-1, ' ', false, Json::error_handler_t::replace),
                      ""};
}

}  // namespace

PageAnswer answer_request(const PageRequest& request, const PageHost& host) {
    if (request.method == "GET") {
        if (request.path == "/api/templates") return answer_templates(host);
        if (request.path == "/api/printers") return answer_printers(host);
    }
    using Answer = PageAnswer (*)(const PageAsk&, const PageHost&);
    // Serves both the check for known paths and the dispatch at the end, so a new POST path that
    // takes a PageAsk needs only its entry here.
    static constexpr std::pair<std::string_view, Answer> kPosts[] = {
        {"/api/rows", answer_rows},       {"/api/summary", answer_summary}, {"/api/sheet", answer_sheet},
        {"/api/preview", answer_preview}, {"/api/cover", answer_cover},     {"/api/print", answer_print},
        {"/api/search", answer_search},
        {"/api/calibration", answer_calibration},
        {"/api/calibration/print", answer_print_calibration},
        {"/api/correction", answer_correction},
    };
    // The path is judged before the method: an unknown path gives 404 whatever the method, a known
    // one with the wrong method 405.
    const bool known = request.path == "/api/templates" || request.path == "/api/printers" ||
                       request.path == "/api/list" ||
                       std::any_of(std::begin(kPosts), std::end(kPosts),
                                   [&](const auto& post) { return post.first == request.path; });
    if (!known) return refusal(404);
    // GET on the two listing paths has already returned above, so whatever reaches here for them
    // uses a wrong method.
    if (request.method != "POST" || request.path == "/api/templates" || request.path == "/api/printers")
        return refusal(405);
    // Answered before the JSON steps: this body goes on as the raw bytes received, with no UTF-8
    // repair.
    if (request.path == "/api/list") return answer_list(request.body, host);
    // A body that is no JSON is refused.
    const Json body = Json::parse(valid_utf8(request.body), nullptr, false);
    if (body.is_discarded()) return bad_request("el cuerpo de la petición no es JSON");
    PageAsk ask;
    try {
        // The whole body is read before an answer function runs, so a bad member in the last row
        // refuses the request before any of it is acted on.
        ask = ask_of(body);
    } catch (const BadMember& bad) {
        return bad_request("la petición tiene un campo que no vale: " + bad.name);
    }
    for (const auto& [path, answer] : kPosts)
        if (path == request.path) return answer(ask, host);
    return refusal(404);
}

}  // namespace driver
