#include "host/temporary_name.h"

namespace host {
namespace {

// The decimal number at the end of `text`, taken off it: false where there
// is none, or it starts with a 0 and is not 0 itself, or it is too long.
bool take_number_at_end(std::string_view& text, unsigned long& number) {
    std::size_t digits = 0;
    while (digits < text.size() && text[text.size() - 1 - digits] >= '0' && text[text.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 9) return false;
    const std::string_view number_text = text.substr(text.size() - digits);
    if (number_text.size() > 1 && number_text.front() == '0') return false;
    number = 0;
    for (char digit : number_text) number = number * 10 + static_cast<unsigned long>(digit - '0');
    text.remove_suffix(digits);
    return true;
}

bool take_suffix(std::string_view& text, std::string_view suffix) {
    if (!text.ends_with(suffix)) return false;
    text.remove_suffix(suffix.size());
    return true;
}

}  // namespace

unsigned long temporary_name_owner(std::string_view file_name) {
    unsigned long count = 0;
    unsigned long pid = 0;
    if (!file_name.starts_with('.') || !take_suffix(file_name, ".tmp") || !take_number_at_end(file_name, count) ||
        !take_suffix(file_name, "-") || !take_number_at_end(file_name, pid) || !take_suffix(file_name, "."))
        return 0;
    return file_name.size() >= 2 ? pid : 0;  // the leading dot and a NAME
}

}  // namespace host
