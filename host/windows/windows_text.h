// UTF-8 (the program's texts) to and from UTF-16 (the Win32 interfaces).
#pragma once

#include <string>
#include <string_view>

namespace host::windows {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

}  // namespace host::windows
