/*
 * Refills the block once its bytes are used up, dropping a leading byte order mark on the first
 * read.
 */
#include "text/list_blocks.h"

#include "text/byte_order_mark.h"

namespace text {

bool ListBlocks::fill_next() {
    if (file_ended_) return false;
    position_ = 0;
    filled_ = file_.read(block_.get(), kBlockSize);
    if (filled_ == 0) file_ended_ = true;
    if (!started_) {
        started_ = true;
        position_ = skip_byte_order_mark(file_, block_.get(), kBlockSize, filled_, file_ended_);
        // Returning an empty block here would look like the end.
        if (position_ == filled_) return fill_next();  // nothing but the mark so far
    }
    return filled_ > 0;
}

}  // namespace text
