// The pages of a sheet made into their compressed content streams: each
// page's labels drawn (document/sheet_pages.h), its drawing written as PDF
// content (render/page_drawing.h, PageContentsWriter) and compressed for
// its file (RFC 1950/1951, PDF's FlateDecode) at zlib's level 6, with a
// deflate stream made once for each thread and reset for every page: each
// page's bytes exactly what compress2() writes of the content stream.
// Where the process may use two cores or more (host::usable_cores()), the
// pages handed on are made on threads of their own while their owner reads
// the next ones' labels, up to room() at a time: a first thread at the
// first page handed on, and another, up to kMostBeside (a plain sheet's
// kMostPlainBeside) and one fewer than the cores, whenever the owner has
// to take a page not yet made while pages wait for a thread and none waits
// for a page (the threads there fall behind). With text lines the owner
// makes those no thread has taken up while it waits for them; a plain
// sheet's owner only waits where the cores allow it kMostPlainBeside
// threads, which keep up without it (the memory of a maker of its own
// spared). Elsewhere, where no thread can be
// had, or once in_turn() is asked, each page is made on the owner's thread
// as it is handed on. The bytes are the same either way, page by page and
// in their order: a page's drawing, its content stream and its compression
// depend on its labels alone (each thread's content writer writes a cell
// as any other would).
//
// Threads: a compressor is its owner's, the thread that made it: every
// call comes from there. A page handed on is claimed under `mutex_` by the
// thread that makes it (one beside, or the owner taking it): from its
// claim to its `done_` mark its labels, compressed bytes, forms and
// failure are that thread's alone; the owner's again from then on. Each
// thread has a maker of its own (its deflate stream, drawing, content
// writer and content), which no other touches while a page is in hand: a
// thread touches its maker only from a claim to its mark, so with no page
// in hand every thread waits and make() may use the first thread's where
// the owner has none. All of them read the SheetPages, which does not
// change. The threads beside take no signals (host/quiet_thread.h).
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "document/sheet_pages.h"
#include "host/mutex.h"
#include "host/thread_annotations.h"
#include "render/bar_forms.h"

namespace label {

class PageCompressor {
public:
    // The most pages in hand with text lines (room()). The owner writes
    // out those made as it hands on the next, and once they fill the room
    // takes half of them, making those not yet begun while it waits: the
    // threads beside keep busy meanwhile on the pages after them. Handed on
    // and waited for one by one, two waits a page made a sheet of 100,000
    // labels slower than making each page in its turn (0.33 s against
    // 0.21 s on two cores); twelve keep kMostBeside threads busy (eight left
    // them waiting for the owner: 136 ms against 124 for 100,000 price
    // stickers).
    static constexpr std::size_t kPagesInHand = 12;
    // The most threads beside with text lines. A page with text lines
    // (--with: its captions and lines measured and placed, a content stream
    // twice a plain page's) costs its maker four to five times the owner's
    // reading and judging of its labels: four threads keep the owner the
    // slowest; six were no faster. Each thread beside adds its deflate
    // stream (64 KiB of it cleared for every page), its stack, its drawing
    // and its share of the C library's thread code to the run's memory,
    // well over 100 KiB.
    static constexpr unsigned kMostBeside = 4;
    // The same for a plain sheet, whose page costs its maker about twice
    // the owner's reading: its owner only waits (where the cores allow
    // kMostPlainBeside threads), so that its own maker is never made. Two
    // threads and six pages made 100,000 ISBNs in 0.12 s on all cores
    // (four threads, twelve pages and the owner making pages too: 0.09 s;
    // 45826f6: 1.17 s), the peak memory 384 KiB above a sheet of 10 ISBNs'
    // (three threads: 508 KiB, 0.08 s; four and the owner: over 1 MiB).
    static constexpr std::size_t kPlainPagesInHand = 6;
    static constexpr unsigned kMostPlainBeside = 2;

    // Throws std::bad_alloc where zlib cannot be set up (here where no
    // thread can be had, else where the first page needs the owner's
    // maker, or a thread's). `pages` outlives the compressor.
    explicit PageCompressor(const SheetPages& pages);
    // The pages still in hand are let go; the threads are joined.
    ~PageCompressor();
    PageCompressor(const PageCompressor&) = delete;
    PageCompressor& operator=(const PageCompressor&) = delete;

    // Every page made on the owner's thread as it is handed on (a
    // preview's, which needs no second thread). Before the first hand().
    void in_turn() {
        owner_.here();
        beside_ = false;
    }
    // Whether the pages handed on are made beside (on the threads the
    // first of them starts).
    bool beside() const {
        owner_.here();
        return beside_;
    }

    // The most pages in hand: kPagesInHand with text lines, else kPlainPagesInHand.
    std::size_t room() const { return room_; }
    // Pages handed on and not taken, at most room().
    std::size_t holding() const {
        owner_.here();
        return static_cast<std::size_t>(handed_count_ - taken_);
    }
    // The next page's labels handed on, holding() below room();
    // `labels` comes back with none (with the room of an earlier page's,
    // for the one after it).
    // Throws std::bad_alloc, nothing handed on, where the page is to be
    // made here and the owner's maker cannot be made.
    void hand(PageLabels& labels) EXCLUDES(mutex_);
    // Whether the first page in hand, holding() above 0, is made: take()
    // gives it without a wait.
    bool first_made() EXCLUDES(mutex_);
    // The compressed content stream of the first page in hand, holding()
    // above 0, the forms it names added to `used`; where it is made beside,
    // waited for while making the pages after it no thread has taken up.
    // Valid until the next call. The page is no longer in hand; a failure
    // of its making (std::bad_alloc) is thrown here.
    const std::string& take(BarFormsUsed& used) EXCLUDES(mutex_);
    // The page of `labels` made now, on the owner's thread (a last page,
    // which nothing is drawn beside), the forms it names added to `used`;
    // valid until the next call. No page in hand.
    const std::string& make(const PageLabels& labels, BarFormsUsed& used);

private:
    class Deflater;
    // A thread's: its deflate stream, the drawing its pages are drawn into,
    // its content writer and the content stream it compresses.
    struct Maker {
        explicit Maker(const SheetPages& pages);
        ~Maker();
        std::unique_ptr<Deflater> deflater;
        PageDrawing drawing;
        PageContentsWriter writer;
        std::string contents;
    };
    struct Page {
        PageLabels labels;
        std::string compressed;
        BarFormsUsed used{};
        std::exception_ptr failure;
    };
    std::size_t slot(unsigned long long count) const { return static_cast<std::size_t>(count % room_); }
    // The page's labels drawn, written and compressed into its bytes (or its failure).
    void make(Maker& maker, Page& page) const noexcept;
    Maker& owner_maker() REQUIRES(owner_);
    bool start_thread() REQUIRES(owner_);
    void work(Maker& maker) EXCLUDES(mutex_);

    const SheetPages& sheet_pages_;
    const std::size_t room_;  // room()
    // The pages' (see the top): the first room_ of them.
    std::array<Page, kPagesInHand> pages_;
    // The owner's: made with the compressor where no thread can be had,
    // else once a page needs it (sheets with text lines, whose owner makes
    // pages beside its threads; a page made where no thread is).
    std::unique_ptr<Maker> maker_;
    std::string last_;              // make()'s

    host::ThreadRole owner_;
    bool beside_ GUARDED_BY(owner_);  // threads make the pages handed on, or will from the first
    bool helps_ GUARDED_BY(owner_);   // the owner makes pages no thread has taken up while it waits
    unsigned most_beside_ GUARDED_BY(owner_);  // kMostBeside or kMostPlainBeside, fewer where the cores are fewer
    unsigned long long handed_count_ GUARDED_BY(owner_) = 0;  // `handed_`, as this thread set it
    unsigned long long taken_ GUARDED_BY(owner_) = 0;
    // The threads beside and their makers (made before each starts; each
    // thread's its own from then on).
    std::vector<std::unique_ptr<Maker>> beside_makers_ GUARDED_BY(owner_);
    std::vector<std::thread> threads_ GUARDED_BY(owner_);

    host::Mutex mutex_;
    host::CondVar handed_on_;  // a page to make, or the end has come
    host::CondVar wanted_done_;  // the page `wanted_` is made
    unsigned long long handed_ GUARDED_BY(mutex_) = 0;   // pages handed on, ever
    unsigned long long claimed_ GUARDED_BY(mutex_) = 0;  // of those, the ones a thread has taken up
    std::array<bool, kPagesInHand> done_ GUARDED_BY(mutex_) = {};  // of those in hand, by slot
    unsigned long long wanted_ GUARDED_BY(mutex_) = 0;  // what the owner waits for
    bool owner_waiting_ GUARDED_BY(mutex_) = false;
    unsigned waiting_ GUARDED_BY(mutex_) = 0;  // threads beside waiting for a page to make
    bool ending_ GUARDED_BY(mutex_) = false;
};

}  // namespace label
