// How the program reads its texts as characters. Texts are UTF-8 on this
// system's consoles and in its lists: a lead byte and the continuation bytes
// it announces are one character; any other byte (a continuation byte that
// no lead announced, as in a Windows-1252 text) is a character of its own.
// ASCII texts, every real ISBN among them, read one byte a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

constexpr bool continues_character(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Continuation bytes a lead byte announces (0 for ASCII and stray bytes).
constexpr std::size_t announced_continuations(unsigned char byte) {
    if (byte >= 0xF0 && byte <= 0xF7) return 3;
    if (byte >= 0xE0) return byte <= 0xEF ? 2 : 0;
    if (byte >= 0xC0) return 1;
    return 0;
}

// Bytes of the character that starts at `at`.
constexpr std::size_t character_size(std::string_view text, std::size_t at) {
    std::size_t size = 1;
    for (std::size_t more = announced_continuations(static_cast<unsigned char>(text[at]));
         more > 0 && at + size < text.size() && continues_character(static_cast<unsigned char>(text[at + size]));
         --more)
        ++size;
    return size;
}

constexpr std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += character_size(text, at)) ++count;
    return count;
}

// Byte offset where the character after the first `count` ones starts.
constexpr std::size_t after_characters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; at < text.size() && count > 0; --count) at += character_size(text, at);
    return at;
}

// The character a UTF-8 sequence of `size` bytes at `at` stands for
// (character_size()), or 0 when the bytes are no whole character.
constexpr char32_t code_point_at(std::string_view text, std::size_t at, std::size_t size) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t continuations = announced_continuations(lead);
    if (continuations == 0 || size != continuations + 1) return 0;
    char32_t c = lead & (0x3F >> continuations);
    for (std::size_t i = 1; i < size; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return c;
}

// Writes the UTF-8 bytes of `c` (at most four) at `out`; returns the end.
constexpr char* put_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A line typed at the prompt or read from a pipe: at most kMaxCharacters
// characters and their own bytes; further characters are dropped, and so is
// a continuation byte that no kept lead byte announced, so nothing is stored
// beyond what can be shown.
class TypedLine {
public:
    static constexpr std::size_t kMaxCharacters = 255;

    // Stores `byte` when the rules allow; returns whether it was stored.
    bool add(unsigned char byte) {
        if (continues_character(byte)) {
            if (pending_continuations_ == 0) return false;
            --pending_continuations_;
        } else {
            if (characters_ == kMaxCharacters) {
                pending_continuations_ = 0;
                return false;
            }
            ++characters_;
            pending_continuations_ = announced_continuations(byte);
        }
        text_ += static_cast<char>(byte);
        return true;
    }
    // Takes back the last character, if there is one.
    bool remove_last() {
        if (characters_ == 0) return false;
        text_.resize(text_.size() - last_character_size());
        --characters_;
        pending_continuations_ = 0;
        return true;
    }
    void clear() {
        text_.clear();
        characters_ = 0;
        pending_continuations_ = 0;
    }

    const std::string& text() const { return text_; }
    std::size_t characters() const { return characters_; }
    std::string take() {
        std::string text;
        text.swap(text_);
        clear();
        return text;
    }

private:
    std::size_t last_character_size() const {
        std::size_t size = 1;
        while (size < text_.size() && continues_character(static_cast<unsigned char>(text_[text_.size() - size]))) ++size;
        return size;
    }

    std::string text_;
    std::size_t characters_ = 0;
    std::size_t pending_continuations_ = 0;
};

}  // namespace text
