// UTF-8 (the program's texts) to and from UTF-16 (the Win32 interfaces).
#pragma once

#include <string>
#include <string_view>

namespace host::windows {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);
// The host's meaning of GetLastError(), as an error number of the fatal error report.
int error_number_for(unsigned long last_error);

}  // namespace host::windows
