// Texts saved by Windows programs in their "ANSI" code page (Windows-1252 on
// Spanish and other Western systems), told from UTF-8 by their bytes and
// read as the characters they mean.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Whether `bytes` are UTF-8 (no overlong forms, surrogates or code points
// past U+10FFFF). With `cut_end`, a character the end cuts short counts as
// UTF-8: the bytes are the start of a longer text.
bool is_utf8(std::string_view bytes, bool cut_end = false);

// The UTF-8 of Windows-1252 bytes; the five bytes that code page leaves
// undefined become the C1 controls of the same value.
std::string windows_1252_as_utf8(std::string_view bytes);

}  // namespace text
