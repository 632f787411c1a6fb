// A text as the console shows a line of a list: every byte that is no
// printable character becomes "?": control bytes, the C1 controls and the
// no-break space (which would look like a blank), a byte order mark (which
// would look like nothing), and bytes that are not
// UTF-8 (a stray continuation byte, a lead byte without its continuations).
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string shown_text(std::string_view text);

}  // namespace text
