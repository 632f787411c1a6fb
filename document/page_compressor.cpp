#include "document/page_compressor.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "host/quiet_thread.h"

namespace label {
namespace {

constexpr int kPageCompression = 6;

}  // namespace

// A zlib deflate stream at the pages' level, made once: setting zlib up
// afresh for each page cost more than half of a sheet's time. Each page is
// one whole stream from a reset state.
class PageCompressor::Deflater {
public:
    Deflater() {
        const int result = deflateInit(&stream_, kPageCompression);
        if (result == Z_MEM_ERROR) throw std::bad_alloc();
        if (result != Z_OK) throw std::logic_error("zlib refused its settings");
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // `out` becomes the compressed `in`: written into first_room() bytes,
    // and into zlib's bound only where the page needs more (the stream's
    // bytes are the same however its room comes). A page's drawing
    // compresses to about a seventh of it: the room touched for it is a
    // fraction of the bound.
    void compress(std::string_view in, std::string& out) {
        out.resize(first_room(in.size()));
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        stream_.avail_in = static_cast<uInt>(in.size());
        for (;;) {
            stream_.next_out = reinterpret_cast<Bytef*>(out.data() + stream_.total_out);
            stream_.avail_out = static_cast<uInt>(out.size() - stream_.total_out);
            const int result = deflate(&stream_, Z_FINISH);
            if (result == Z_STREAM_END) break;
            if (result != Z_OK) throw std::logic_error("zlib refused a page");
            out.resize(deflateBound(&stream_, static_cast<uLong>(in.size())));
        }
        out.resize(stream_.total_out);
        deflateReset(&stream_);
    }

private:
    z_stream stream_{};
};

// A page's compression on the thread beside is worth its hand-over only
// where that thread has a core of its own.
PageCompressor::PageCompressor() : deflater_(std::make_unique<Deflater>()), beside_(host::usable_cores() > 1) {}

PageCompressor::~PageCompressor() {
    owner_.here();
    if (!thread_.joinable()) return;
    {
        host::MutexLock lock(mutex_);
        ending_ = true;
    }
    handed_on_.notify_one();
    thread_.join();
}

bool PageCompressor::start_thread() {
    try {
        beside_deflater_ = std::make_unique<Deflater>();
        thread_ = host::start_quiet_thread([this] { work(); });
        return true;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return false;  // no thread to be had: each page in its turn
}

void PageCompressor::hand(std::string& contents) {
    owner_.here();
    if (holding() == kPagesInHand) throw std::logic_error("a page handed on past the compressor's room");
    Page& handed = pages_[slot(handed_count_)];
    handed.contents.swap(contents);
    contents.clear();
    // Its room made here, so that the thread beside allocates nothing (a
    // thread's first allocation sets up an arena of the C library's for it).
    handed.compressed.reserve(first_room(handed.contents.size()));
    ++handed_count_;
    if (beside_ && !thread_.joinable()) beside_ = start_thread();
    if (!thread_.joinable()) {
        compress(*deflater_, handed);
        return;
    }
    bool wake = false;
    {
        host::MutexLock lock(mutex_);
        handed_ = handed_count_;
        wake = waiting_;
    }
    if (wake) handed_on_.notify_one();
}

const std::string& PageCompressor::take() {
    owner_.here();
    if (holding() == 0) throw std::logic_error("a page taken from a compressor holding none");
    Page& taken = pages_[slot(taken_)];
    if (thread_.joinable()) {
        host::MutexLock lock(mutex_);
        while (!done_[slot(taken_)]) {
            if (claimed_ < handed_) {
                // Rather than wait, the next page no thread has taken up.
                const unsigned long long next = claimed_++;
                lock.unlock();
                compress(*deflater_, pages_[slot(next)]);
                lock.lock();
                done_[slot(next)] = true;
                continue;
            }
            wanted_ = taken_;
            wanted_done_.wait(mutex_);
        }
        done_[slot(taken_)] = false;
    }
    ++taken_;
    if (taken.failure) std::rethrow_exception(std::exchange(taken.failure, nullptr));
    return taken.compressed;
}

const std::string& PageCompressor::compress(std::string_view contents) {
    owner_.here();
    if (holding() != 0) throw std::logic_error("a page compressed before those in hand");
    deflater_->compress(contents, last_);
    return last_;
}

void PageCompressor::compress(Deflater& deflater, Page& page) noexcept {
    try {
        deflater.compress(page.contents, page.compressed);
    } catch (...) {
        page.failure = std::current_exception();
    }
}

void PageCompressor::work() {
    host::MutexLock lock(mutex_);
    for (;;) {
        while (!ending_ && claimed_ == handed_) {
            waiting_ = true;
            handed_on_.wait(mutex_);
            waiting_ = false;
        }
        if (ending_) return;
        const unsigned long long next = claimed_++;
        lock.unlock();
        compress(*beside_deflater_, pages_[slot(next)]);
        lock.lock();
        done_[slot(next)] = true;
        if (next == wanted_) wanted_done_.notify_one();
    }
}

}  // namespace label
