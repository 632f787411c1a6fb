// A sheet list's lines as sheet mode reads them: "Unicode" (UTF-16) lists
// as their text, any line end, blank lines and comments skipped, the first
// line a header where it names columns (its console line shown), then each
// line's ISBN and quantity fields. Sheet mode and the page server read
// lists through this one reader.
#pragma once

#include <optional>

#include "host/console.h"
#include "text/byte_source.h"
#include "text/list_fields.h"
#include "text/list_reader.h"
#include "text/utf16_source.h"

namespace driver {

// Whether a text is an ISBN text as a sheet list takes it (13 characters
// counted in bytes).
bool is_sheet_isbn_text(std::string_view text);

class SheetListLines {
public:
    explicit SheetListLines(text::ByteSource& file);
    SheetListLines(const SheetListLines&) = delete;
    SheetListLines& operator=(const SheetListLines&) = delete;

    // The fields of the next line that is neither skipped nor the header
    // (whose columns line goes to `console`); none at the end of the list.
    std::optional<text::ListFields> next(host::Console& console);
    // The number of the line next() gave last, from 1.
    int line_number() const { return line_number_; }

private:
    text::Utf16Source decoded_;
    text::ListReader list_;
    text::ListColumns columns_;  // a list without a header: the first field
    bool first_line_ = true;
    int line_number_ = 0;
};

}  // namespace driver
