/*
 * Turns typed bytes, one at a time, into an edited line and a matching change for the screen.
 * key() runs each byte through a small state machine that keeps escape sequences out of the text,
 * then store(), remove_last() or empty_line() changes line_ and characters_ and notes the same
 * change in the Echo. The caller must report a pause after Esc through escape_pause(), since no
 * further byte marks a lone Esc.
 */
#include "host/line_editor.h"

namespace host {
namespace {

constexpr unsigned char kEsc = 0x1B;

// UTF-8 continuation bytes have 10 as their top bits: 0xA9 gives 0x80 here, a lead byte such as
// 0xC3 gives 0xC0.
bool continues_character(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void LineEditor::empty_line(Echo& echo) {
    echo.erase += characters_;
    line_.clear();
    characters_ = 0;
    dropping_character_ = false;
}

// Removes a whole character: for C3 A9 the loop pops A9, the next step pops C3, and one position
// is erased.
void LineEditor::remove_last(Echo& echo) {
    if (characters_ == 0) return;
    while (!line_.empty() && continues_character(static_cast<unsigned char>(line_.back()))) line_.pop_back();
    if (!line_.empty()) line_.pop_back();
    --characters_;
    ++echo.erase;
    dropping_character_ = false;
}

void LineEditor::store(unsigned char byte, Echo& echo) {
    if (continues_character(byte) && characters_ == 0) return;  // continues nothing: not a key
    if (continues_character(byte)) {
        if (!dropping_character_) {
            line_ += static_cast<char>(byte);
            echo.show += static_cast<char>(byte);
        }
        return;
    }
    // Past the limit the flag also discards the continuation bytes that follow, so line_ never
    // keeps part of a character.
    dropping_character_ = characters_ >= kMaxCharacters;
    if (dropping_character_) return;
    line_ += static_cast<char>(byte);
    ++characters_;
    // The line keeps the tab, but a space is shown so that erasing one position undoes it.
    echo.show += byte == '\t' ? ' ' : static_cast<char>(byte);
}

LineEditor::Echo LineEditor::escape_pause() {
    Echo echo;
    if (state_ == State::kEscape) empty_line(echo);
    state_ = State::kNormal;
    return echo;
}

LineEditor::Echo LineEditor::key(unsigned char byte) {
    Echo echo;
    switch (state_) {
    case State::kEscape:
        state_ = State::kNormal;
        if (byte == '[' || byte == 'O') {
            state_ = byte == '[' ? State::kSequence : State::kShiftThree;
            sequence_has_parameters_ = false;
            return echo;
        }
        empty_line(echo);  // the Esc key, then this key on its own
        break;
    case State::kSequence:
        if (byte >= 0x20 && byte <= 0x3F) {
            sequence_has_parameters_ = true;
            return echo;
        }
        state_ = State::kNormal;
        if (byte >= 0x40 && byte <= 0x7E) {
            // ESC [ D, the left arrow, deletes like Backspace; with parameters, as in ESC [ 1 ; 5
            // D, it is swallowed.
            if (byte == 'D' && !sequence_has_parameters_) remove_last(echo);
            return echo;
        }
        break;  // a broken sequence: the byte stands on its own
    case State::kShiftThree:
        state_ = State::kNormal;
        if (byte >= 0x40 && byte <= 0x7E) {
            if (byte == 'D') remove_last(echo);
            return echo;
        }
        break;
    case State::kNormal:
        break;
    }

    if (byte == '\r' || byte == '\n') {
        echo.enter = true;
    } else if (byte == 0x08 || byte == 0x7F) {
        remove_last(echo);
    } else if (byte == kEsc) {
        state_ = State::kEscape;
    } else if (byte >= 0x20 || byte == '\t') {
        store(byte, echo);
    }
    return echo;
}

}  // namespace host
