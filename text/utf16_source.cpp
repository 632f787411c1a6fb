#include "text/utf16_source.h"

#include <algorithm>
#include <cstring>

#include "text/characters.h"

namespace text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void Utf16Source::find_form() {
    in_.reset(new char[kBlock]);
    // The first bytes, however the source hands them over: the mark's two,
    // or enough to see a NUL in every other byte.
    while (in_size_ < kLookedAt) {
        const std::size_t n = raw_.read(in_.get() + in_size_, kBlock - in_size_);
        if (n == 0) {
            raw_ended_ = true;
            break;
        }
        in_size_ += n;
    }
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(in_[at]); };
    const std::size_t looked = std::min(in_size_, kLookedAt) & ~std::size_t{1};
    // Text in UTF-16 without a mark: the byte of its units that is NUL in
    // the ASCII and Latin-1 of a list, in half its units at least (NUL is in
    // no list's 8-bit text), the other byte never NUL.
    const auto every_other_nul = [&](std::size_t nul_at) {
        std::size_t nuls = 0;
        for (std::size_t at = 0; at < looked; at += 2) {
            if (byte(at + 1 - nul_at) == 0) return false;
            nuls += byte(at + nul_at) == 0;
        }
        return looked > 0 && nuls * 4 >= looked;
    };
    std::size_t mark = 0;
    if (in_size_ >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        form_ = Form::kLittleEndian;
        mark = 2;
    } else if (in_size_ >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        form_ = Form::kBigEndian;
        mark = 2;
    } else if (every_other_nul(1)) {
        form_ = Form::kLittleEndian;
    } else if (every_other_nul(0)) {
        form_ = Form::kBigEndian;
    } else {
        form_ = Form::kBytes;
    }
    if (form_ != Form::kBytes) {
        std::memmove(in_.get(), in_.get() + mark, in_size_ - mark);
        in_size_ -= mark;
        out_.reset(new char[kBlock * 2 + 8]);  // at most 3 bytes for 2, 4 for 4
    }
}

void Utf16Source::decode(bool at_end) {
    const auto unit = [&](std::size_t at) -> char16_t {
        const auto a = static_cast<unsigned char>(in_[at]), b = static_cast<unsigned char>(in_[at + 1]);
        return static_cast<char16_t>(form_ == Form::kLittleEndian ? a | (b << 8) : (a << 8) | b);
    };
    char* out = out_.get();
    std::size_t at = 0;
    while (at + 2 <= in_size_) {
        const char16_t u = unit(at);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (at + 4 > in_size_) {
                if (!at_end) break;  // its pair may be in the next block
                out = put_utf8(out, kReplacement);
                at += 2;
                continue;
            }
            const char16_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out = put_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                at += 4;
            } else {
                out = put_utf8(out, kReplacement);
                at += 2;
            }
        } else {
            out = put_utf8(out, (u >= 0xDC00 && u <= 0xDFFF) ? kReplacement : u);
            at += 2;
        }
    }
    if (at_end && at < in_size_) {  // an odd last byte
        out = put_utf8(out, kReplacement);
        at = in_size_;
    }
    std::memmove(in_.get(), in_.get() + at, in_size_ - at);
    in_size_ -= at;
    out_at_ = 0;
    out_size_ = static_cast<std::size_t>(out - out_.get());
}

std::size_t Utf16Source::read(char* buffer, std::size_t size) {
    if (form_ == Form::kUnknown) find_form();
    if (form_ == Form::kBytes) {
        if (in_size_ > 0) {  // the bytes looked at first
            const std::size_t n = std::min(size, in_size_);
            std::memcpy(buffer, in_.get(), n);
            std::memmove(in_.get(), in_.get() + n, in_size_ - n);
            in_size_ -= n;
            return n;
        }
        return raw_ended_ ? 0 : raw_.read(buffer, size);
    }
    while (out_at_ == out_size_) {
        if (raw_ended_ && in_size_ == 0) return 0;
        if (!raw_ended_) {
            const std::size_t n = raw_.read(in_.get() + in_size_, kBlock - in_size_);
            if (n == 0) raw_ended_ = true;
            in_size_ += n;
        }
        decode(raw_ended_);
    }
    const std::size_t n = std::min(size, out_size_ - out_at_);
    std::memcpy(buffer, out_.get() + out_at_, n);
    out_at_ += n;
    return n;
}

}  // namespace text
