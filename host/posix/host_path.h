// The program's paths on a POSIX file system. A leading drive letter ("d:",
// "C:") is dropped and every "\" is read as "/", so "d:isbns.txt" is
// "isbns.txt" in the current directory and "c:\libros\lista.txt" is
// "/libros/lista.txt".
#pragma once

#include <string>
#include <string_view>

namespace host::posix {

std::string host_path(std::string_view program_path);
// The directory part of a host path ("" for the current directory).
std::string parent_directory(std::string_view path);

}  // namespace host::posix
