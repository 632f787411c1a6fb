/*
 * Writes the bars of a symbol as shared PDF forms: the stream data and dictionary that define a
 * form, and the line by which a cell draws its symbol from them. The form number ties these
 * together, since names, data and the `used` flags are all derived from it. A caller collects
 * `used` over its drawings to know which forms to write.
 */
#include "render/bar_forms.h"

#include <algorithm>
#include <string_view>

#include "render/bar_list.h"
#include "render/label_contents.h"
#include "text/number_text.h"

namespace label {

namespace {

// The form's name ("G", "Ba0" ... "Bl9") at `at`; past its end returned.
char* put_bar_form_name(char* at, int form) {
    if (form == 0) {
        *at++ = 'G';
        return at;
    }
    *at++ = 'B';
    *at++ = static_cast<char>('a' + (form - 1) / 10);
    *at++ = static_cast<char>('0' + (form - 1) % 10);
    return at;
}

}  // namespace

void append_bar_form_name(std::string& out, int form) {
    char name[3];
    out.append(name, static_cast<std::size_t>(put_bar_form_name(name, form) - name));
}

std::string bar_form_data(int form) {
    // Undoes the form numbering: form 118 gives 117 / 10 + 1 = position 12 and 117 % 10 = digit 7,
    // named "Bl7".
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
    // Made in place and appended once: every cell of a sheet has this line.
    constexpr std::string_view kStart = "1 w\n/G Do", kUse = " Do";
    // Room for twelve uses of a space, a slash, a name of at most three characters and " Do", then
    // the line feed.
    char line[kStart.size() + 12 * (2 + 3 + kUse.size()) + 1];
    char* at = std::copy(kStart.begin(), kStart.end(), line);
    used[0] = true;
    for (int position = 1; position <= 12; ++position) {
        // digits[0] names no form, as positions start at 1.
        const int form = 1 + 10 * (position - 1) + number.digits[static_cast<std::size_t>(position)];
        used[static_cast<std::size_t>(form)] = true;
        *at++ = ' ';
        *at++ = '/';
        at = put_bar_form_name(at, form);
        at = std::copy(kUse.begin(), kUse.end(), at);
    }
    *at++ = '\n';
    out.append(line, static_cast<std::size_t>(at - line));
}

}  // namespace label
