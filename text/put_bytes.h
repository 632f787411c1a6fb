// Bytes written at a place in a buffer the caller has made room in, for
// texts put together piece by piece without a string's checks at each one
// (a label's content stream).
#pragma once

#include <string_view>

namespace text {

// Writes `bytes` at `out`; returns their end.
constexpr char* put_bytes(char* out, std::string_view bytes) { return out + bytes.copy(out, bytes.size()); }

}  // namespace text
