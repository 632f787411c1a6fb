#include "render/bar_forms.h"

#include "render/bar_list.h"
#include "render/label_contents.h"
#include "text/number_text.h"

namespace label {

void append_bar_form_name(std::string& out, int form) {
    if (form == 0) {
        out += 'G';
        return;
    }
    out += 'B';
    out += static_cast<char>('a' + (form - 1) / 10);
    out += static_cast<char>('0' + (form - 1) % 10);
}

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

std::string_view bar_form_dictionary() {
    static const std::string dictionary = "\n/Type /XObject\n/Subtype /Form\n/BBox [0 0 " +
                                          text::decimal_text(kLabelWidthPoints) + ' ' +
                                          text::decimal_text(kLabelHeightPoints) + ']';
    return dictionary;
}

void append_bar_form_uses(std::string& out, const Ean13Number& number, BarFormsUsed& used) {
    out += "1 w\n/G Do";
    used[0] = true;
    for (int position = 1; position <= 12; ++position) {
        const int form = 1 + 10 * (position - 1) + number.digits[static_cast<std::size_t>(position)];
        used[static_cast<std::size_t>(form)] = true;
        out += " /";
        append_bar_form_name(out, form);
        out += " Do";
    }
    out += '\n';
}

}  // namespace label
