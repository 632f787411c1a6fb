#include "render/bar_forms.h"

#include "render/bar_list.h"
#include "text/number_text.h"

namespace label {
namespace {

// "G", or "B", the position as a letter from "a" and the digit: "Bl7".
void append_name(std::string& out, int form) {
    if (form == 0) {
        out += 'G';
        return;
    }
    out += 'B';
    out += static_cast<char>('a' + (form - 1) / 10);
    out += static_cast<char>('0' + (form - 1) % 10);
}

}  // namespace

std::string bar_form_data(int form) {
    const BarList bars =
        form == 0 ? build_guard_bars() : build_digit_bars(static_cast<std::size_t>((form - 1) / 10 + 1), (form - 1) % 10);
    std::string data;
    for (std::size_t i = 0; i < bars.count; ++i) {
        if (i > 0) data += '\n';
        data += bars.lines[i].view();
    }
    return data;
}

void append_bar_form_resources(std::string& out, const BarFormsUsed& used, int first) {
    out += "/XObject <<";
    int number = first;
    for (int form = 0; form < kBarFormCount; ++form) {
        if (!used[static_cast<std::size_t>(form)]) continue;
        if (number > first) out += '\n';
        out += '/';
        append_name(out, form);
        out += ' ';
        out += text::decimal_text(static_cast<std::uint64_t>(number++));
        out += " 0 R";
    }
    out += ">>\n";
}

void append_bar_form_uses(std::string& out, const Ean13Number& number, BarFormsUsed& used) {
    out += "1 w\n/G Do";
    used[0] = true;
    for (int position = 1; position <= 12; ++position) {
        const int form = 1 + 10 * (position - 1) + number.digits[static_cast<std::size_t>(position)];
        used[static_cast<std::size_t>(form)] = true;
        out += " /";
        append_name(out, form);
        out += " Do";
    }
    out += '\n';
}

}  // namespace label
