/*
 * Turns one drawing, held in millimetres with y running up from the bottom, into three output
 * texts by plain string appending. Each writer walks the drawing in the same order: white canvas,
 * bars, then texts, and later marks paint over earlier ones, so the canvas has to stay first. The
 * PDF and EPS writers convert each length to points and keep the y direction, while the SVG writer
 * keeps millimetres and flips y. Text passes through the escaping its format needs.
 */
#include "render/drawing_formats.h"

#include <cmath>

#include "render/label_contents.h"
#include "symbol/millimetres.h"
#include "text/number_text.h"

namespace label {
namespace {

constexpr int kPlaces = 3;

void put(std::string& out, double value) { text::append_dimension(out, value, kPlaces); }

void put_points(std::string& out, double mm) { put(out, mm * kPointsPerMillimetre); }

// Four values in points, each after a blank but the first.
void put_box(std::string& out, double x, double y, double width, double height) {
    put_points(out, x);
    out += ' ';
    put_points(out, y);
    out += ' ';
    put_points(out, width);
    out += ' ';
    put_points(out, height);
}

// Text as XML character data.
void append_xml_text(std::string& out, std::string_view text) {
    // Goes byte by byte over the input alone, so the "&" of an entity just written is not escaped
    // again. The bytes of a multi-byte UTF-8 character are all 0x80 or above and pass through
    // whole.
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
}

// An attribute: a blank, name="value" (and its unit).
void put_attribute(std::string& out, std::string_view name, double value, std::string_view unit = {}) {
    out += ' ';
    out += name;
    out += "=\"";
    put(out, value);
    out += unit;
    out += '"';
}

void append_svg_rect(std::string& out, double x, double y, double width, double height, std::string_view more = {}) {
    out += "<rect";
    put_attribute(out, "x", x);
    put_attribute(out, "y", y);
    put_attribute(out, "width", width);
    put_attribute(out, "height", height);
    // Goes in unescaped, so `more` must bring its own leading blank and be valid XML.
    out += more;
    out += "/>\n";
}

}  // namespace

std::string pdf_drawing_contents(const SymbolDrawing& drawing) {
    std::string out = "1 g\n";
    put_box(out, 0, 0, drawing.width, drawing.height);
    out += " re f\n0 g\n";
    for (const DrawnBar& bar : drawing.bars) {
        put_box(out, bar.x, bar.y, bar.width, bar.height);
        out += " re\n";
    }
    // One fill paints all the rectangles gathered above as a single path; the black set before
    // them also holds for the texts.
    out += "f\n";
    for (const DrawnText& text : drawing.texts)
        append_placed_text(out, text.size * kPointsPerMillimetre, text.x * kPointsPerMillimetre, text.y * kPointsPerMillimetre, "", text.text);
    return out;
}

std::string svg_document(const SymbolDrawing& drawing) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    put_attribute(out, "width", drawing.width, "mm");
    put_attribute(out, "height", drawing.height, "mm");
    // The same figures without a unit make one user unit one millimetre, so everything below is
    // written in the drawing's own numbers.
    out += " viewBox=\"0 0 ";
    put(out, drawing.width);
    out += ' ';
    put(out, drawing.height);
    out += "\">\n<title>";
    append_xml_text(out, drawing.title);
    out += "</title>\n";
    // The canvas white, then the bars; SVG's y runs downwards from the top.
    append_svg_rect(out, 0, 0, drawing.width, drawing.height, " fill=\"#FFFFFF\"");
    out += "<g fill=\"#000000\">\n";
    // A rectangle is anchored at its top in SVG, so its height comes off too: on a canvas 30 high,
    // a bar at y 5 and 20 tall starts at 5.
    for (const DrawnBar& bar : drawing.bars) append_svg_rect(out, bar.x, drawing.height - bar.y - bar.height, bar.width, bar.height);
    out += "</g>\n<g fill=\"#000000\" font-family=\"Helvetica, Arial, sans-serif\">\n";
    for (const DrawnText& text : drawing.texts) {
        out += "<text";
        put_attribute(out, "x", text.x);
        // A baseline has no height to take off: y 2 on a canvas 30 high becomes 28.
        put_attribute(out, "y", drawing.height - text.y);
        put_attribute(out, "font-size", text.size);
        out += '>';
        append_xml_text(out, text.text);
        out += "</text>\n";
    }
    out += "</g>\n</svg>\n";
    return out;
}

std::string eps_document(const SymbolDrawing& drawing) {
    // The integer box holds the exact one; a layout program uses the exact one.
    std::string out = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 ";
    out += text::decimal_text(static_cast<std::uint64_t>(std::ceil(drawing.width * kPointsPerMillimetre)));
    out += ' ';
    out += text::decimal_text(static_cast<std::uint64_t>(std::ceil(drawing.height * kPointsPerMillimetre)));
    out += "\n%%HiResBoundingBox: 0 0 ";
    put_points(out, drawing.width);
    out += ' ';
    put_points(out, drawing.height);
    out += "\n%%Title: (";
    // Escaping also keeps this header comment on one line, since a line feed in the title becomes
    // \012.
    append_caption_text(out, drawing.title);
    out += ")\n%%Creator: labelgen\n%%DocumentNeededResources: font Helvetica\n%%Pages: 1\n%%EndComments\n";
    out += "%%BeginProlog\n/R { rectfill } bind def\n%%EndProlog\n%%Page: 1 1\nsave\n1 setgray\n";
    put_box(out, 0, 0, drawing.width, drawing.height);
    out += " R\n0 setgray\n";
    for (const DrawnBar& bar : drawing.bars) {
        put_box(out, bar.x, bar.y, bar.width, bar.height);
        out += " R\n";
    }
    for (const DrawnText& text : drawing.texts) {
        out += "/Helvetica findfont ";
        put_points(out, text.size);
        out += " scalefont setfont ";
        put_points(out, text.x);
        out += ' ';
        put_points(out, text.y);
        out += " moveto (";
        append_caption_text(out, text.text);
        out += ") show\n";
    }
    out += "restore\nshowpage\n%%EOF\n";
    return out;
}

}  // namespace label
