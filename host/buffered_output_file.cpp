#include "host/buffered_output_file.h"

namespace host {

void BufferedOutputFile::write(std::string_view bytes) {
    if (gathered_.size() + bytes.size() > kBlockSize) hand_on();
    // A piece of a block's size, or a whole document of some size with
    // nothing gathered before it (a label), goes on as it is.
    if (bytes.size() >= kBlockSize || (gathered_.empty() && bytes.size() >= kDirectSize)) {
        write_through(bytes);
        return;
    }
    // A label fits in the first room; a file past it gets a block's room at
    // once (doubling up to it left each smaller room behind in the heap).
    if (gathered_.capacity() < 4096) gathered_.reserve(4096);
    else if (gathered_.size() + bytes.size() > gathered_.capacity()) gathered_.reserve(kBlockSize);
    gathered_.append(bytes);
}

void BufferedOutputFile::finish() {
    hand_on();
    complete();
}

void BufferedOutputFile::hand_on() {
    if (gathered_.empty()) return;
    write_through(gathered_);
    gathered_.clear();
}

}  // namespace host
