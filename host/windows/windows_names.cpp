/*
 * Decides whether Windows would read a file name as a device, and builds label names around that
 * rule. The check works on bytes: cut at the first dot, trim blanks, raise the case, then compare
 * with two lists. The name builder runs its finished name through the same check.
 */
#include "host/windows/windows_names.h"

namespace host::windows {
namespace {

// Win32's reserved device names (the "Naming Files, Paths, and Namespaces"
// rules), in upper case; COM and LPT take a digit or a superscript after.
constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
constexpr std::string_view kNumberedDevices[] = {"COM", "LPT"};
constexpr std::string_view kSuperscripts[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};  // ¹ ² ³

std::string upper_case(std::string_view text) {
    std::string upper(text);
    // Only ASCII letters change, whatever the locale, so the UTF-8 bytes of a superscript come
    // through intact.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return upper;
}

bool is_device_number(std::string_view text) {
    if (text.size() == 1) return text[0] >= '0' && text[0] <= '9';
    for (const std::string_view superscript : kSuperscripts)
        if (text == superscript) return true;
    return false;
}

}  // namespace

bool is_device_name(std::string_view file_name) {
    std::string_view base = file_name.substr(0, file_name.find('.'));
    while (base.ends_with(' ')) base.remove_suffix(1);
    const std::string name = upper_case(base);
    for (const std::string_view device : kDevices)
        if (name == device) return true;
    // "COM" alone leaves an empty rest and "COM10" leaves two digits, so neither matches;
    // "com1.pdf" does.
    for (const std::string_view device : kNumberedDevices)
        if (name.starts_with(device) && is_device_number(std::string_view(name).substr(device.size()))) return true;
    return false;
}

std::string label_file_name(std::string_view stem) {
    std::string name(stem);
    for (char& c : name)
        if (std::string_view("<>\"|?*").find(c) != std::string_view::npos) c = '_';
    name += ".pdf";
    // The stem "nul" is tested as "nul.pdf", cut back to NUL, and becomes "_nul.pdf".
    return is_device_name(name) ? "_" + name : name;
}

}  // namespace host::windows
