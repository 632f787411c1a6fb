// The keyboard line editor of the manual-mode prompt, byte by byte, with no
// I/O of its own so any console (and a fuzzer) can drive it.
//
// Enter (CR or LF) ends the line; Backspace (BS, DEL) and the left-arrow key
// (ESC [ D, ESC O D) remove the last character; Esc alone empties the line;
// other escape sequences are ignored, as are control keys other than TAB.
// Every other key is kept and echoed under the rules of a TypedLine.
#pragma once

#include <cstddef>
#include <string>

#include "text/characters.h"

namespace text {

class LineEditor {
public:
    // What the screen should do for one key: take back `erase` characters,
    // then show `show`.
    struct Echo {
        std::size_t erase = 0;
        std::string show;
        bool enter = false;
    };

    Echo key(unsigned char byte);
    // No further byte came shortly after an ESC: it was the Esc key itself.
    Echo escape_pause();
    bool waiting_after_escape() const { return state_ == State::kEscape; }

    const std::string& line() const { return line_.text(); }
    std::size_t characters() const { return line_.characters(); }

private:
    enum class State { kNormal, kEscape, kSequence, kShiftThree };

    void empty_line(Echo& echo);
    void remove_last(Echo& echo);
    void store(unsigned char byte, Echo& echo);

    State state_ = State::kNormal;
    bool sequence_has_parameters_ = false;
    TypedLine line_;
};

}  // namespace text
