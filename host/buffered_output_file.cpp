#include "host/buffered_output_file.h"

namespace host {

void BufferedOutputFile::write(std::string_view bytes) {
    if (gathered_.size() + bytes.size() > kBlockSize) hand_on();
    if (bytes.size() >= kBlockSize) {
        write_through(bytes);
        return;
    }
    if (gathered_.capacity() < 4096) gathered_.reserve(4096);  // a label fits in the first room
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
