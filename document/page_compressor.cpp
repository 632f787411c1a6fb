#include "document/page_compressor.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/quiet_thread.h"

namespace label {
namespace {

constexpr int kPageCompression = 6;

// The room a page's compressed bytes are first given.
std::size_t first_room(std::size_t contents) { return contents / 4 + 256; }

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

// The drawing's cells given room for a page at once, on the thread that
// makes the maker: grown cell by cell on a thread beside, they left twice
// their room behind in that thread's heap.
PageCompressor::Maker::Maker(const SheetPages& pages) : deflater(std::make_unique<Deflater>()), drawing(pages.frame()) {
    drawing.cells.reserve(static_cast<std::size_t>(pages.cells()));
}
PageCompressor::Maker::~Maker() = default;

// A page's making beside is worth its hand-over only where that thread has
// a core of its own.
PageCompressor::PageCompressor(const SheetPages& pages)
    : sheet_pages_(pages),
      room_(pages.with_lines() ? kPagesInHand : kPlainPagesInHand),
      beside_(host::usable_cores() > 1),
      // The owner makes pages too where its threads cannot keep up alone:
      // with text lines, or where the cores allow a plain sheet fewer
      // threads than it needs.
      helps_(pages.with_lines() || host::usable_cores() - 1 < kMostPlainBeside),
      most_beside_(std::min(pages.with_lines() ? kMostBeside : kMostPlainBeside, host::usable_cores() - 1)) {
    if (!beside_) maker_ = std::make_unique<Maker>(pages);
    // Their room made now: starting a thread then adds nothing that can fail past its start.
    beside_makers_.reserve(most_beside_);
    threads_.reserve(most_beside_);
}

PageCompressor::~PageCompressor() {
    owner_.here();
    if (threads_.empty()) return;
    {
        host::MutexLock lock(mutex_);
        ending_ = true;
    }
    handed_on_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

PageCompressor::Maker& PageCompressor::owner_maker() {
    if (!maker_) maker_ = std::make_unique<Maker>(sheet_pages_);
    return *maker_;
}

bool PageCompressor::start_thread() {
    try {
        beside_makers_.push_back(std::make_unique<Maker>(sheet_pages_));
        Maker& maker = *beside_makers_.back();
        try {
            threads_.push_back(host::start_quiet_thread([this, &maker] { work(maker); }));
        } catch (...) {
            beside_makers_.pop_back();
            throw;
        }
        return true;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return false;  // no thread to be had: those there are, or each page in its turn
}

void PageCompressor::hand(PageLabels& labels) {
    owner_.here();
    if (holding() == room_) throw std::logic_error("a page handed on past the compressor's room");
    if (beside_ && threads_.empty()) beside_ = start_thread();
    // Made (or failed) before the page is taken in.
    Maker* const maker = threads_.empty() ? &owner_maker() : nullptr;
    Page& handed = pages_[slot(handed_count_)];
    std::swap(handed.labels, labels);
    labels.count = 0;
    ++handed_count_;
    if (maker) {
        make(*maker, handed);
        return;
    }
    bool wake = false;
    {
        host::MutexLock lock(mutex_);
        handed_ = handed_count_;
        // A thread that is making a page takes this one up after it, unwoken:
        // a waiting one is woken where every thread waits, or where a page
        // before this one is still not taken up (each wake a system call on
        // this thread).
        wake = waiting_ > 0 && (handed_ - claimed_ > 1 || waiting_ == threads_.size());
    }
    if (wake) handed_on_.notify_one();
}

bool PageCompressor::first_made() {
    owner_.here();
    if (holding() == 0) throw std::logic_error("a page asked of a compressor holding none");
    if (threads_.empty()) return true;
    host::MutexLock lock(mutex_);
    return done_[slot(taken_)];
}

const std::string& PageCompressor::take(BarFormsUsed& used) {
    owner_.here();
    if (holding() == 0) throw std::logic_error("a page taken from a compressor holding none");
    Page& taken = pages_[slot(taken_)];
    if (!threads_.empty()) {
        Maker* const helper = helps_ ? &owner_maker() : nullptr;
        host::MutexLock lock(mutex_);
        if (!done_[slot(taken_)] && claimed_ < handed_ && waiting_ == 0 && threads_.size() < most_beside_) {
            // Pages no thread has taken up, every thread busy: one more, where it can be had.
            lock.unlock();
            start_thread();
            lock.lock();
        }
        while (!done_[slot(taken_)]) {
            if (helper && claimed_ < handed_) {
                // Rather than wait, the next page no thread has taken up.
                const unsigned long long next = claimed_++;
                lock.unlock();
                make(*helper, pages_[slot(next)]);
                lock.lock();
                done_[slot(next)] = true;
                continue;
            }
            wanted_ = taken_;
            owner_waiting_ = true;
            wanted_done_.wait(mutex_);
            owner_waiting_ = false;
        }
        done_[slot(taken_)] = false;
    }
    ++taken_;
    if (taken.failure) std::rethrow_exception(std::exchange(taken.failure, nullptr));
    for (std::size_t form = 0; form < used.size(); ++form) used[form] = used[form] || taken.used[form];
    return taken.compressed;
}

const std::string& PageCompressor::make(const PageLabels& labels, BarFormsUsed& used) {
    owner_.here();
    if (holding() != 0) throw std::logic_error("a page made before those in hand");
    // With none in hand every thread beside waits, its maker untouched:
    // the first one's serves, where the owner has none of its own.
    Maker& maker = maker_ || threads_.empty() ? owner_maker() : *beside_makers_.front();
    sheet_pages_.draw(labels, maker.drawing);
    maker.contents.clear();
    maker.writer.append(maker.contents, used, maker.drawing);
    maker.deflater->compress(maker.contents, last_);
    return last_;
}

void PageCompressor::make(Maker& maker, Page& page) const noexcept {
    try {
        page.used = {};
        sheet_pages_.draw(page.labels, maker.drawing);
        maker.contents.clear();
        maker.writer.append(maker.contents, page.used, maker.drawing);
        maker.deflater->compress(maker.contents, page.compressed);
    } catch (...) {
        page.failure = std::current_exception();
    }
}

void PageCompressor::work(Maker& maker) {
    host::MutexLock lock(mutex_);
    for (;;) {
        while (!ending_ && claimed_ == handed_) {
            ++waiting_;
            handed_on_.wait(mutex_);
            --waiting_;
        }
        if (ending_) return;
        const unsigned long long next = claimed_++;
        lock.unlock();
        make(maker, pages_[slot(next)]);
        lock.lock();
        done_[slot(next)] = true;
        if (owner_waiting_ && next == wanted_) wanted_done_.notify_one();
    }
}

}  // namespace label
