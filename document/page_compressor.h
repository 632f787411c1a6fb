// The pages of a sheet compressed for its file (RFC 1950/1951, PDF's
// FlateDecode) at zlib's level 6, each with a deflate stream made once and
// reset for every page: each page's bytes exactly what compress2() writes.
// Where the process may use two cores or more (host::usable_cores()), the
// pages handed on are compressed in their order on a thread of its own
// while their owner draws the next ones, up to kPagesInHand at a time, and
// by the owner too while it waits for them; elsewhere, where no thread can
// be had, or once in_turn() is asked, each on the owner's thread as it is
// handed on. The bytes are the same either way, page by page and in their
// order.
//
// Threads: a compressor is its owner's, the thread that made it: every
// call comes from there. A page handed on is claimed under `mutex_` by the
// thread that compresses it (the one beside, or the owner taking it):
// from its claim to its `done_` mark its drawing, compressed bytes and
// failure are that thread's alone; the owner's again from then on. Each
// thread has a deflate stream of its own. The thread beside takes no
// signals (host/quiet_thread.h).
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "host/mutex.h"
#include "host/thread_annotations.h"

namespace label {

class PageCompressor {
public:
    // The most pages in hand. The owner, drawing a page in a third of the
    // time its compression takes, takes half of them at a time once they
    // fill the room, compressing those not yet begun while it waits: the
    // threads then wait for each other once every other page. Handed on and
    // waited for one by one, two waits a page made a sheet of 100,000
    // labels slower than compressing each page in its turn (0.33 s against
    // 0.21 s on two cores); four in hand are as fast as sixteen were, and
    // hold a quarter of their memory (a page's drawing is about 5 KB).
    static constexpr std::size_t kPagesInHand = 4;

    // Throws std::bad_alloc where zlib cannot be set up.
    PageCompressor();
    // The pages still in hand are let go; the thread is joined.
    ~PageCompressor();
    PageCompressor(const PageCompressor&) = delete;
    PageCompressor& operator=(const PageCompressor&) = delete;

    // Every page compressed on the owner's thread as it is handed on (a
    // preview's, which needs no second thread). Before the first hand().
    void in_turn() {
        owner_.here();
        beside_ = false;
    }
    // Whether the pages handed on are compressed beside (on the thread the
    // first of them starts).
    bool beside() const {
        owner_.here();
        return beside_;
    }

    // Pages handed on and not taken, at most kPagesInHand.
    std::size_t holding() const {
        owner_.here();
        return static_cast<std::size_t>(handed_count_ - taken_);
    }
    // The next page's drawing handed on, holding() below kPagesInHand;
    // `contents` comes back empty (with the room of an earlier page, for
    // the one after it).
    void hand(std::string& contents) EXCLUDES(mutex_);
    // The compressed bytes of the first page in hand, holding() above 0,
    // where they are made beside waited for while compressing the pages
    // after it no thread has taken up; valid until the next call. The
    // page is no longer in hand; a failure of its compression
    // (std::bad_alloc) is thrown here.
    const std::string& take() EXCLUDES(mutex_);
    // `contents` compressed now, on the owner's thread (a last page, which
    // nothing is drawn beside); valid until the next call. No page in hand.
    const std::string& compress(std::string_view contents);

private:
    class Deflater;
    struct Page {
        std::string contents, compressed;
        std::exception_ptr failure;
    };
    // The room a page's compressed bytes are first given.
    static std::size_t first_room(std::size_t contents) { return contents / 4 + 256; }
    static std::size_t slot(unsigned long long count) { return static_cast<std::size_t>(count % kPagesInHand); }
    static void compress(Deflater& deflater, Page& page) noexcept;  // its contents, into its bytes or its failure
    bool start_thread() REQUIRES(owner_);
    void work() EXCLUDES(mutex_);

    // The pages' (see the top).
    std::array<Page, kPagesInHand> pages_;
    std::unique_ptr<Deflater> deflater_;         // the owner's
    std::unique_ptr<Deflater> beside_deflater_;  // the thread beside's, made before it starts
    std::string last_;  // compress()'s

    host::ThreadRole owner_;
    bool beside_ GUARDED_BY(owner_);  // a thread compresses the pages handed on, or will from the first
    unsigned long long handed_count_ GUARDED_BY(owner_) = 0;  // `handed_`, as this thread set it
    unsigned long long taken_ GUARDED_BY(owner_) = 0;
    std::thread thread_ GUARDED_BY(owner_);

    host::Mutex mutex_;
    host::CondVar handed_on_;  // a page to compress, or the end has come
    host::CondVar wanted_done_;  // the page `wanted_` is compressed
    unsigned long long handed_ GUARDED_BY(mutex_) = 0;   // pages handed on, ever
    unsigned long long claimed_ GUARDED_BY(mutex_) = 0;  // of those, the ones a thread has taken up
    std::array<bool, kPagesInHand> done_ GUARDED_BY(mutex_) = {};  // of those in hand, by slot
    unsigned long long wanted_ GUARDED_BY(mutex_) = 0;  // what the owner waits for
    bool waiting_ GUARDED_BY(mutex_) = false;  // the thread beside, for a page to compress
    bool ending_ GUARDED_BY(mutex_) = false;
};

}  // namespace label
