#include "text/list_reader.h"

#include <algorithm>

namespace text {
namespace {

constexpr char kEndOfFile = 0x1A;

bool is_blank_byte(char c) { return c == ' ' || c == '\t'; }

// Drops the blanks at the start of `text`; a lone 0xC2 at its end stays, as
// a no-break space may still be coming.
void drop_leading_blanks(std::string& text) {
    std::size_t at = 0;
    for (;;) {
        if (at < text.size() && is_blank_byte(text[at])) {
            ++at;
        } else if (text.compare(at, 2, "\xC2\xA0") == 0) {
            at += 2;
        } else {
            break;
        }
    }
    text.erase(0, at);
}

}  // namespace

void ListReader::take(Line& line, std::string_view piece) {
    line.length = line.length + piece.size() < line.length ? line.length : line.length + piece.size();
    while (!piece.empty()) {
        if (line.text.size() < kept_) {
            const std::size_t room = std::min(piece.size(), kept_ - line.text.size());
            line.text.append(piece.substr(0, room));
            piece.remove_prefix(room);
            if (blanks_ == Blanks::kSkippedFirst && (line.text.empty() || line.text.front() == ' ' ||
                                                     line.text.front() == '\t' || line.text.front() == '\xC2'))
                drop_leading_blanks(line.text);
            continue;
        }
        // Past what is kept: only whether it is all blanks counts (a
        // list-file line is not looked at: its length alone tells).
        if (blanks_ == Blanks::kKept) {
            line.only_blanks_dropped = false;
            return;
        }
        for (char c : piece) {
            if (field_ended_) return;
            if (dropped_lead_byte_) {
                dropped_lead_byte_ = false;
                if (c == '\xA0') continue;
                line.only_blanks_dropped = false;
            }
            if (c == '\xC2') dropped_lead_byte_ = true;
            else if ((c == ',' || c == ';') && line.only_blanks_dropped) field_ended_ = true;
            else if (!is_blank_byte(c)) line.only_blanks_dropped = false;
        }
        return;
    }
}

bool ListReader::fill() {
    if (position_ < filled_) return true;
    if (file_ended_) return false;
    position_ = 0;
    filled_ = file_.read(block_.get(), kBlockSize);
    if (filled_ == 0) file_ended_ = true;
    if (!started_) {
        started_ = true;
        skip_byte_order_mark();
        if (position_ == filled_) return fill();  // nothing but the mark so far
    }
    return filled_ > 0;
}

void ListReader::skip_byte_order_mark() {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    auto starts_like_mark = [&] {
        return std::string_view(block_.get(), std::min(filled_, kMark.size())) == kMark.substr(0, std::min(filled_, kMark.size()));
    };
    // A reader may hand over fewer bytes than the mark has.
    while (filled_ > 0 && filled_ < kMark.size() && starts_like_mark()) {
        const std::size_t more = file_.read(block_.get() + filled_, kBlockSize - filled_);
        if (more == 0) {
            file_ended_ = true;
            break;
        }
        filled_ += more;
    }
    if (filled_ >= kMark.size() && starts_like_mark()) position_ = kMark.size();
}

int ListReader::peek() {
    if (!fill()) return -1;
    return static_cast<unsigned char>(block_[position_]);
}

bool ListReader::at_end() {
    const int next = peek();
    return next < 0 || next == kEndOfFile;
}

ListReader::Line ListReader::read_line() {
    Line line;
    dropped_lead_byte_ = false;
    field_ended_ = false;
    read_pieces(line);
    if (dropped_lead_byte_) line.only_blanks_dropped = false;  // a 0xC2 last is no blank
    return line;
}

void ListReader::read_pieces(Line& line) {
    while (fill()) {
        const char* start = block_.get() + position_;
        const std::size_t available = filled_ - position_;
        // One pass up to the first byte that ends the line: a search of the
        // rest of the block for a byte the lines may not hold (a CR in an
        // LF-only list) would cost the block's size per line.
        const char* stop = start;
        const char* const end = start + available;
        const bool lf_ends = ends_ == LineEnds::kAny;
        while (stop != end && *stop != '\r' && *stop != kEndOfFile && !(lf_ends && *stop == '\n')) ++stop;

        const auto taken = static_cast<std::size_t>(stop - start);
        take(line, {start, taken});
        position_ += taken;

        if (stop == start + available) continue;  // the line goes on in the next block
        if (*stop == kEndOfFile) {
            file_ended_ = true;  // nothing after it is read
            filled_ = position_;
            return;
        }
        ++position_;  // the CR (or LF)
        if (*stop == '\n') return;
        if (ends_ == LineEnds::kAny) {
            if (peek() == '\n') ++position_;  // CR LF is one line end
        } else {
            while (peek() == '\n') ++position_;
        }
        return;
    }
}

}  // namespace text
