/*
 * Checks PDF sheets and labels from their bytes alone, returning the facts found and a text of
 * problems joined by "; ". The sheet check follows the file's own pointers: startxref to the
 * cross-reference table, its offsets to the objects, the page tree to the pages, and each page's
 * stream, inflated, to drawing lines read one by one. The label check searches for fixed strings
 * instead, as its stream is plain text. Both note a problem and go on, but return early with the
 * facts so far where a part that later steps rest on is missing.
 */
#include "tests/support/label_checks.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <regex>
#include <sstream>

namespace testing_support {
namespace {

// Reads a PDF literal string starting at `at` ("("); returns the position
// after its closing ")" or npos if it is not well formed.
std::size_t read_literal(const std::string& s, std::size_t at, std::string& text) {
    // Decoded bytes are appended to `text`, which is not cleared first; after a failure it holds
    // what was read up to there.
    if (at >= s.size() || s[at] != '(') return std::string::npos;
    // Unescaped parentheses inside the string are text as long as they balance: "(a(b)c)" gives
    // "a(b)c" and returns 7.
    int depth = 1;
    for (std::size_t i = at + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            if (++i >= s.size()) return std::string::npos;
            const char e = s[i];
            if (e >= '0' && e <= '7') {
                // One to three octal digits make one byte: "\101" gives 1, then 8, then 65, an
                // "A".
                int value = 0, digits = 0;
                while (digits < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') value = value * 8 + (s[i++] - '0'), ++digits;
                // The digit loop stops one past the last digit and the outer loop steps on by
                // itself, so without this the next character would be lost.
                --i;
                text += static_cast<char>(value);
            } else if (e == '(' || e == ')' || e == '\\') {
                text += e;
            } else {
                return std::string::npos;  // the writer uses no other escape
            }
        } else if (c == '(') {
            ++depth;
            text += c;
        } else if (c == ')') {
            // The outermost ")" ends the string and is not part of its text.
            if (--depth == 0) return i + 1;
            text += c;
        } else {
            text += c;
        }
    }
    return std::string::npos;
}

// The body of object `number` ("N 0 obj\n" to "endobj"), found by its
// cross-reference entry; empty when the entry does not point at it.
std::string object_body(const std::string& d, const std::vector<std::size_t>& offsets, int number) {
    // Number 0 is what reference_after() returns for a missing key, so a broken reference ends
    // here as an empty body.
    if (number < 1 || static_cast<std::size_t>(number) > offsets.size()) return {};
    const std::size_t at = offsets[static_cast<std::size_t>(number) - 1];
    const std::string header = std::to_string(number) + " 0 obj\n";
    // The object's own header must stand at the offset, number included, so an entry pointing at
    // another object gives an empty body.
    if (d.compare(at, header.size(), header) != 0) return {};
    // The body keeps the line feed before "endobj", which the check of "\nendstream\n" at a
    // stream's end needs.
    const std::size_t end = d.find("endobj\n", at);
    return end == std::string::npos ? std::string() : d.substr(at + header.size(), end - at - header.size());
}

// The first number after the key: "/Pages 2 0 R" gives 2, and a plain "/Count 3" gives 3. A
// missing key gives 0, as does a value that is no number, such as a dictionary written in place.
int reference_after(const std::string& body, const std::string& key) {
    const std::size_t at = body.find(key + " ");
    return at == std::string::npos ? 0 : std::atoi(body.c_str() + at + key.size() + 1);
}

std::string inflated(const std::string& data, bool& ok) {
    // uncompress() needs its room beforehand and the inflated size is not known, so this is a
    // first guess, doubled until it is enough: 100 bytes in start with 3024 bytes of room, then
    // 6048.
    std::string out(data.size() * 20 + 1024, '\0');
    for (;;) {
        // uncompress() reads the room from `size` and writes the length back into it, so it is set
        // anew for each try.
        uLongf size = static_cast<uLongf>(out.size());
        const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                      reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
        if (result == Z_BUF_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = result == Z_OK;
        out.resize(size);
        return out;
    }
}

}  // namespace

// Each step needs the one before it: the offsets give the objects, object 1 the page tree, the
// tree the pages, and the first page the form names that the drawings are checked against.
SheetFacts check_sheet_document(const std::string& d) {
    SheetFacts facts;
    auto problem = [&](const std::string& what) { facts.problems += what + "; "; };
    if (d.rfind("%PDF-1.4\n", 0) != 0) problem("no PDF header");
    if (!d.ends_with("%%EOF\n")) problem("does not end with %%EOF and LF");
    const std::size_t startxref_at = d.rfind("\nstartxref\n");
    if (startxref_at == std::string::npos) {
        problem("no startxref");
        return facts;
    }
    // "\nstartxref\n" is 11 characters long, and the number ends at the line feed after it.
    const std::size_t xref_at = std::stoul(d.substr(startxref_at + 11));
    if (d.compare(xref_at, 5, "xref\n") != 0) {
        problem("startxref is not the offset of xref");
        return facts;
    }
    // Skips "xref\n0 ", 7 characters, to the number of entries. It counts entry 0 too, so "0 12"
    // stands for objects 1 to 11.
    const std::size_t count = std::stoul(d.substr(xref_at + 7));
    const std::size_t entries = d.find('\n', xref_at + 5) + 1;
    std::vector<std::size_t> offsets;
    // Entries are 20 bytes each and start with a ten-digit offset, so object 3's is 60 bytes in.
    // Entry 0 is left out, which puts object n at offsets[n - 1].
    for (std::size_t n = 1; n < count; ++n) offsets.push_back(std::stoul(d.substr(entries + n * 20, 10)));
    const std::string trailer = d.substr(entries + count * 20);
    // The trailer must follow the last entry directly and name object 1 as the root, which is why
    // the catalogue is read from object 1 below.
    if (!trailer.starts_with("trailer\n<</Root 1 0 R\n/Size " + std::to_string(count) + "\n>>\n"))
        problem("trailer");
    for (std::size_t n = 1; n < count; ++n)
        if (object_body(d, offsets, static_cast<int>(n)).empty()) problem("xref entry " + std::to_string(n));

    const std::string catalog = object_body(d, offsets, 1);
    const int tree_number = reference_after(catalog, "/Pages");
    if (catalog.find("/Type /Catalog") == std::string::npos || tree_number == 0) problem("catalogue");
    const std::string tree = object_body(d, offsets, tree_number);
    facts.pages = reference_after(tree, "/Count");
    const std::size_t kids_at = tree.find("/Kids [");
    std::vector<int> kids;
    if (kids_at == std::string::npos) {
        problem("page tree");
    } else {
        // References come as three words each: "4 0 R 6 0 R" gives pages 4 and 6.
        std::istringstream refs(tree.substr(kids_at + 7, tree.find(']', kids_at) - kids_at - 7));
        for (int number = 0, generation = 0; refs >> number >> generation;) {
            std::string r;
            refs >> r;
            kids.push_back(number);
        }
    }
    if (static_cast<int>(kids.size()) != facts.pages) problem("/Count is not the number of /Kids");
    // The bar forms every page shares, named in the resources the pages
    // refer to (a sheet's; a cover's page has resources of its own).
    std::set<std::string> form_names;
    // Stays 0 where the first page holds its resources in place, as reference_after() then finds
    // no number.
    std::size_t shared_objects = 0;
    if (!kids.empty()) {
        const int resources = reference_after(object_body(d, offsets, kids.front()), "/Resources");
        if (resources != 0) {
            const std::string body = object_body(d, offsets, resources);
            const std::size_t forms_at = body.find("/XObject <<");
            // Without an /XObject dictionary the text to read is empty, and no form is named.
            std::istringstream names(body.substr(forms_at == std::string::npos ? body.size() : forms_at + 11));
            for (std::string name; names >> name && name.starts_with("/");) {
                int number = 0, generation = 0;
                std::string r;
                names >> number >> generation >> r;
                // The last reference may have the closing brackets joined to it, "R>>", and is cut
                // back to "R".
                if (r.ends_with(">>")) r.resize(1);
                const std::string form = object_body(d, offsets, number);
                if (form.find("/Subtype /Form") == std::string::npos || form.find("\nstream\n") == std::string::npos)
                    problem("form " + name);
                form_names.insert(name.substr(1));
                if (r != "R") break;
            }
            // The resources object itself and one object for each form name; the text fonts are
            // added below.
            shared_objects = 1 + form_names.size();
            // The text lines' fonts, named beside the captions'.
            for (const char* font : {"/F2 ", "/F3 "}) {
                const std::size_t at = body.find(font);
                if (at == std::string::npos) continue;
                const std::string object = object_body(d, offsets, std::atoi(body.c_str() + at + 4));
                if (object.find("/Type /Font") == std::string::npos || object.find("/Encoding /WinAnsiEncoding") == std::string::npos)
                    problem(std::string("font ") + font);
                ++shared_objects;
            }
        }
    }
    // `count` includes entry 0, so the 4 are that entry, the catalogue, the tree and the captions'
    // font. Each page adds two, itself and its contents. Two pages sharing resources with three
    // forms and no text fonts make 4 + 4 + 4 = 12.
    if (count != 4 + 2 * kids.size() + shared_objects) problem("objects besides the catalogue, tree, fonts, forms and pages");

    static const std::regex cell_start(R"(^q ([0-9.]+) 0 0 ([0-9.]+) (-?[0-9.]+) (-?[0-9.]+) cm$)");
    for (std::size_t page = 0; page < kids.size(); ++page) {
        const std::string object = object_body(d, offsets, kids[page]);
        if (object.find("/Type /Page\n") == std::string::npos || object.find("/Parent " + std::to_string(tree_number) + " 0 R") == std::string::npos)
            problem("page " + std::to_string(page));
        const std::size_t box = object.find("/MediaBox ");
        // A page without a box still gets an entry, so that the index stays the page's number.
        facts.media_boxes.push_back(box == std::string::npos ? "" : object.substr(box + 10, object.find('\n', box) - box - 10));
        const std::string stream = object_body(d, offsets, reference_after(object, "/Contents"));
        const std::size_t data_at = stream.find("\nstream\n");
        if (!stream.starts_with("<</Length ") || stream.find("/Filter /FlateDecode") == std::string::npos ||
            data_at == std::string::npos) {
            problem("contents of page " + std::to_string(page));
            continue;
        }
        // The header was checked to begin with "<</Length ", 10 characters, so the number starts
        // here.
        const std::size_t length = std::stoul(stream.substr(10));
        // The data starts 8 characters on, after "\nstream\n", and the stated length must lead
        // exactly to "\nendstream\n".
        if (stream.compare(data_at + 8 + length, 11, "\nendstream\n") != 0) problem("/Length of page " + std::to_string(page));
        bool ok = false;
        const std::string drawing = inflated(stream.substr(data_at + 8, length), ok);
        if (!ok) problem("page " + std::to_string(page) + " does not inflate");
        std::vector<std::string> all_lines;
        {
            std::istringstream in(drawing);
            for (std::string line; std::getline(in, line);) all_lines.push_back(line);
        }
        // Points into facts.cells, where a push_back may move the elements, so it is set again
        // after each one. It is null outside a cell.
        SheetCell* cell = nullptr;
        // `depth` counts the open "q"s, and `base` is its value outside any cell: 0, or 1 once a
        // matrix for the whole page is open.
        int depth = 0, base = 0;
        bool first = true, in_outline = false;
        facts.outlines.push_back(0);
        static const std::regex page_matrix(R"(^q ([0-9.]+) 0 0 ([0-9.]+) (-?[0-9.]+) (-?[0-9.]+) cm$)");
        static const std::regex outline(R"(^-?[0-9.]+ -?[0-9.]+ [0-9.]+ [0-9.]+ re$)");
        // A compact cell's ink: the forms' bars (the classic label's modules,
        // lines of width 1 at x = 16 to 110 from y = 15 to 70) and the
        // add-on's lines under the cell's matrix, and its texts.
        static const std::regex add_on_line(R"(^([0-9.]+) 15 m [0-9.]+ ([0-9.]+) l B\*$)");
        // Captures size, x, y and the string with its parentheses. The next pattern captures the
        // font first, which moves the others up by one.
        static const std::regex placed(R"(^BT /F1 ([0-9.]+) Tf 1 0 0 1 (-?[0-9.]+) (-?[0-9.]+) Tm (\(.*\)) Tj ET$)");
        static const std::regex placed_line(R"(^BT /(F[23]) ([0-9.]+) Tf 1 0 0 1 (-?[0-9.]+) (-?[0-9.]+) Tm (\(.*\)) Tj ET$)");
        // A point of the drawing where the page's matrix puts it.
        const auto page_x = [&facts](double x) { return facts.scale_x * x + facts.shift_x; };
        const auto page_y = [&facts](double y) { return facts.scale_y * y + facts.shift_y; };
        // Takes a box in the bars' own units through the cell's matrix, which must have been read
        // by then. With an origin at x = 100 and a scale of 2, the left edge 15.5 lands at 131.
        const auto bars_ink = [](SheetCell& c, double left, double bottom, double right, double top) {
            c.ink.add(c.x + left * c.scale, c.y + bottom * c.bar_scale_y, c.x + right * c.scale, c.y + top * c.bar_scale_y);
        };
        for (std::size_t n = 0; n < all_lines.size(); ++n) {
            const std::string& line = all_lines[n];
            std::smatch m;
            // Only gathers ink and texts; the same line still goes through the chain below, which
            // keeps the depth and finds the caption.
            if (cell != nullptr && cell->compact) {
                if (line.starts_with("1 w")) {
                    // The classic bars are taken as one box, not read from the forms. Half a
                    // line's width is added at each side: 16 - 0.5 and 110 + 0.5.
                    bars_ink(*cell, 15.5, 15, 110.5, 70);
                } else if (std::regex_match(line, m, add_on_line)) {
                    bars_ink(*cell, std::stod(m[1]) - 0.5, 15, std::stod(m[1]) + 0.5, std::stod(m[2]));
                } else if (std::regex_match(line, m, placed)) {
                    std::string text;
                    read_literal(m[4].str(), 0, text);
                    const double size = std::stod(m[1]);
                    cell->ink.add(text_ink(text, page_x(std::stod(m[2])), page_y(std::stod(m[3])), size,
                                           facts.problems));
                    // The leading space and "IS" are common to ISBN, ISMN and ISSN captions, and
                    // tell the caption from the cell's other F1 texts.
                    if (text.starts_with(" IS")) cell->caption_size = size;
                } else if (std::regex_match(line, m, placed_line)) {
                    std::string text;
                    read_literal(m[5].str(), 0, text);
                    cell->lines.push_back({m[1].str(), std::stod(m[2]), text});
                    // A character without a box goes to the cell's line_problems, so here, unlike
                    // in the F1 texts above, it does not count against the document.
                    cell->ink.add(text_ink(text, page_x(std::stod(m[3])), page_y(std::stod(m[4])), std::stod(m[2]),
                                           cell->line_problems, m[1] == "F3"));
                }
            }
            // Kept before the flag is cleared, so that only a page's very first line can be the
            // page's matrix.
            const bool was_first = first;
            first = false;
            // A shift (and scale) of the whole page opens it, before any
            // cell (whose matrix may read the same, but a drawing follows it).
            if (was_first && std::regex_match(line, m, page_matrix) && n + 1 < all_lines.size() &&
                all_lines[n + 1].starts_with("q ")) {
                facts.scale_x = std::stod(m[1]);
                facts.scale_y = std::stod(m[2]);
                facts.shift_x = std::stod(m[3]);
                facts.shift_y = std::stod(m[4]);
                // The page's "q" stays open around all its cells, so cells now begin at depth 1.
                base = depth = 1;
            } else if (line == "q .5 G .25 w") {
                if (depth++ != base) problem("outlines inside a cell");
                in_outline = true;
            } else if (in_outline && std::regex_match(line, outline)) {
                ++facts.outlines.back();
            } else if (in_outline && line == "S") {
            } else if (line == "q" && depth == base) {
                // A compact cell: its bars under a matrix of their own, then its texts.
                ++depth;
                // Scale and origin are not known yet; the matrix line of the cell's bars fills
                // them in.
                facts.cells.push_back({static_cast<int>(page), 0, 0, 0, "", true, 0, {}, 0, {}, {}});
                cell = &facts.cells.back();
            } else if (std::regex_match(line, m, cell_start)) {
                // One level inside a compact cell a matrix belongs to its bars; elsewhere it opens
                // a cell. With base 0, "q" gives depth 1, the bars' matrix 2, their "Q" 1 again,
                // and the cell's "Q" 0.
                const bool compact_bars = cell != nullptr && cell->compact && depth == base + 1;
                if (!compact_bars && depth != base) problem("cell inside a cell");
                ++depth;
                if (compact_bars) {
                    cell->scale = std::stod(m[1]);
                    cell->bar_scale_y = std::stod(m[2]);
                    cell->x = page_x(std::stod(m[3]));
                    cell->y = page_y(std::stod(m[4]));
                } else {
                    // The origin is put where the page's matrix takes it, while the scale is kept
                    // as the cell's own line states it.
                    facts.cells.push_back({static_cast<int>(page), std::stod(m[1]), page_x(std::stod(m[3])),
                                           page_y(std::stod(m[4])), "", false, 0, {}, 0, {}, {}});
                    cell = &facts.cells.back();
                    // Compares the two numbers as written, not by value.
                    if (m[1] != m[2]) problem("cell scaled unevenly");
                }
            } else if (line == "Q") {
                if (--depth < 0) problem("Q without q");
                in_outline = false;
                // The "Q" after a compact cell's bars does not come down to `base`, so the texts
                // that follow still belong to the cell.
                if (depth == base) cell = nullptr;
            } else if (line.ends_with(" Do")) {
                // Bars drawn by forms: each one the resources name.
                std::istringstream uses(line);
                // A line may draw several forms, read as pairs of a name and "Do".
                for (std::string name, op; uses >> name >> op;)
                    if (op != "Do" || !name.starts_with("/") || !form_names.contains(name.substr(1)))
                        problem("a form no resources name: " + name);
            } else if (cell != nullptr && cell->isbn_text.empty()) {
                std::size_t caption = std::string::npos;
                // npos is the largest value of its type, so the minimum is the earliest word
                // found, or npos if there is none.
                for (const char* word : {"( ISBN ", "( ISMN ", "( ISSN "})
                    caption = std::min(caption, line.find(word));
                if (caption != std::string::npos) {
                    std::string text;
                    read_literal(line, caption, text);
                    // Drops " ISBN " or its like, 6 characters, which the search has shown to be
                    // there. Once this is filled, later lines are not searched for this cell.
                    cell->isbn_text = text.substr(6);
                }
            }
        }
        if (depth != 0) problem("cell not closed");
    }
    return facts;
}

// Expects one fixed layout: a plain stream, seven objects and a caption line placed in one exact
// way. Later finds are positions in the whole file, not in an object.
LabelFacts check_label_document(const std::string& d) {
    LabelFacts facts;
    auto problem = [&](const std::string& what) { facts.problems += what + "; "; };

    if (d.find('\r') != std::string::npos) problem("CR byte");
    if (d.size() < 6 || d.compare(d.size() - 6, 6, "%%EOF\n") != 0) problem("does not end with %%EOF and LF");
    if (d.rfind("%PDF-1.4\n", 0) != 0) problem("no PDF header");

    const std::size_t length_at = d.find("\n<</Length ");
    const std::size_t data_at = d.find("\nstream\n");
    const std::size_t end_at = d.find("\nendstream\n");
    if (length_at == std::string::npos || data_at == std::string::npos || end_at == std::string::npos) {
        problem("no stream");
        return facts;
    }
    // "\n<</Length " is 11 characters long.
    facts.stream_length = std::stol(d.substr(length_at + 11));
    // The line feed before "endstream" does not count: with data_at 100 and end_at 608 the stream
    // is 608 - 108 = 500 bytes.
    if (facts.stream_length != static_cast<long>(end_at - (data_at + 8))) problem("/Length is not the stream's size");

    const std::size_t xref_at = d.find("\nxref\n");
    const std::size_t startxref_at = d.rfind("\nstartxref\n");
    if (xref_at == std::string::npos || startxref_at == std::string::npos) {
        problem("no xref");
        return facts;
    }
    facts.startxref = std::stol(d.substr(startxref_at + 11));
    // xref_at is the line feed before the word, hence the 1.
    if (facts.startxref != static_cast<long>(xref_at + 1)) problem("startxref is not the offset of xref");
    for (int object = 1; object <= 7; ++object) {
        // 6 passes "\nxref\n", 4 passes a header line such as "0 8\n", and each entry is 20 bytes
        // with entry 0 first, so object 1's starts at xref_at + 30.
        const std::size_t entry = xref_at + 6 + 4 + static_cast<std::size_t>(object) * 20;
        const std::size_t offset = std::stoul(d.substr(entry, 10));
        const std::string header = std::to_string(object) + " 0 obj\n";
        if (d.compare(offset, header.size(), header) != 0) problem("xref entry " + std::to_string(object));
    }

    const std::string tm_line = "1 0 0 1 11 75 Tm /F1 10 Tf .5 Tc\n";
    const std::size_t caption_at = d.find(tm_line);
    if (caption_at == std::string::npos) {
        problem("no caption");
        return facts;
    }
    const std::size_t caption_start = caption_at + tm_line.size();
    // The caption runs to the end of its line and so holds the digit line's operators too, which
    // are checked below.
    facts.caption = d.substr(caption_start, d.find('\n', caption_start) - caption_start);
    // A long caption is set in a smaller font, and the digit line in the
    // template's 10 points again.
    static const std::regex smaller(R"(^/F1 [1-9](\.[1-9])? Tf )");
    std::smatch font;
    const bool resized = std::regex_search(facts.caption, font, smaller);
    // The string starts after the font change, if there is one: "/F1 8.5 Tf " puts it at 11.
    const std::size_t text_at = resized ? static_cast<std::size_t>(font.length(0)) : 0;
    const std::size_t after = read_literal(facts.caption, text_at, facts.caption_text);
    static const std::regex rest(R"( Tj -4 -60 Td \(9   [0-9]{6}   [0-9]{6}\) Tj 0 0 Td )");
    static const std::regex resized_rest(R"( Tj /F1 10 Tf -4 -60 Td \(9   [0-9]{6}   [0-9]{6}\) Tj 0 0 Td )");
    // npos is tested first because substr() would throw on it. The rest of the line must match as
    // a whole, and after a smaller caption it must set 10 points again before the digits.
    if (after == std::string::npos || !std::regex_match(facts.caption.substr(after), resized ? resized_rest : rest))
        problem("caption is not well formed");
    return facts;
}

}  // namespace testing_support
