/*
 * Turns key bytes into edits of the typed line, plus an Echo telling the screen what to erase and
 * show. A small state machine holds an escape sequence across calls, since its bytes arrive one at
 * a time. A lone ESC is undecided until the next byte comes or the caller reports a pause through
 * escape_pause.
 */
#include "text/line_editor.h"

namespace text {
namespace {

constexpr unsigned char kEsc = 0x1B;

}  // namespace

void LineEditor::empty_line(Echo& echo) {
    // Counted before the clear, which would leave nothing to erase.
    echo.erase += line_.characters();
    line_.clear();
}

void LineEditor::remove_last(Echo& echo) {
    if (line_.remove_last()) ++echo.erase;
}

void LineEditor::store(unsigned char byte, Echo& echo) {
    // A TAB stays a TAB in the line but shows as one space, so erasing one character takes it
    // back.
    if (line_.add(byte)) echo.show += byte == '\t' ? ' ' : static_cast<char>(byte);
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
            // Remembered so that ESC [ 1 ; 5 D, an arrow with a modifier, is ignored instead of
            // deleting.
            sequence_has_parameters_ = true;
            return echo;
        }
        state_ = State::kNormal;
        if (byte >= 0x40 && byte <= 0x7E) {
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

}  // namespace text
