// The labels of a list, made in list order: each one begun (its number, its
// unnamed file created and written) on a worker thread while the labels
// before it are finished here, one by one in list order: the progress line,
// the file linked under its name, the warning; the file is then let go
// (its descriptor closed) by the next worker to take labels. At most the
// host's labels_in_flight() are begun ahead, handed to the workers in runs
// (a worker takes its share of a run at once), and only into a directory that takes
// unnamed files: a label begun ahead then leaves nothing behind when the
// run is killed. The first label is made whole in its turn, so a list of
// one line starts no thread; the directory is asked, and the workers
// started, once, at the second label. Elsewhere (Windows, a
// file system without unnamed files such as vfat, NFS or FUSE, a tight
// open-file limit, the tests' memory host) each label is made whole in its
// turn, as run_label_job does, with at most one temporary file at a time.
//
// What the user sees is the same either way: the console in list order; the
// first failure in list order ends the run with the labels before it in
// place and nothing after it under a name (a label begun ahead goes with its
// unnamed file); a stop lets no label be finished from the line it came at.
// A failure for want of space, memory or descriptors (disk full, error 7,
// error 67) can come from what is held ahead: the labels begun ahead, the
// host's replaced labels waiting for their last close. At the failed
// label's turn, the first such failure of a list gives up every label
// begun ahead, has the host let go of all it holds (FileSystem::
// hold_nothing) and sets the memory for errors aside again; then that label
// and the rest are made one at a time, in list order, and a failure now is
// the one a run made one at a time from the start meets, reported as such.
//
// Threads: a pipeline is the thread's that makes it (the run's own): add,
// finish and its end come from there alone. The workers touch only what
// `mutex_` guards, the labels they take and the two flags between them
// (a label's `begun`, `run_waits_`); the rest is the run's thread's
// (`run_thread_`), and clang's -Wthread-safety checks both. The threads
// wake each other for runs of labels, not for each: the run's thread hands
// them out in runs, and where it is behind it waits for a run to be begun.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "printing/run.h"
#include "host/mutex.h"
#include "host/thread_annotations.h"
#include "number/ean13_number.h"
#include "document/label_file.h"

namespace driver {

class LabelPipeline {
public:
    // Labels go to `output_directory` (as run_label_job takes it).
    LabelPipeline(Run run, std::string output_directory);
    LabelPipeline(const LabelPipeline&) = delete;
    LabelPipeline& operator=(const LabelPipeline&) = delete;
    // Labels begun and not finished are given up (their files removed).
    ~LabelPipeline();

    // The label of an accepted ISBN text, after every label added before;
    // earlier labels may be finished meanwhile (and their failures thrown).
    // `warning`, where not empty, is a console line shown after the
    // label's own lines once it is in place, and counts as a warning.
    void add(std::string_view isbn_text, std::string_view warning = {}) EXCLUDES(mutex_);
    // Finishes every label added; whether any text was not a valid ISBN (or
    // a label added with a warning was made).
    bool finish() EXCLUDES(mutex_);

private:
    // A label passes between the threads: `text` is set here before the
    // label joins `waiting_` (under the mutex); the worker that takes it
    // from there writes the rest and then sets `begun`, and only then is the
    // rest read here. Once finished the label is this thread's alone again,
    // for the labels to come.
    struct Label {
        std::string text;
        std::string warning;  // shown after it, as add() was given
        label::Ean13Number number;
        std::string path;
        std::unique_ptr<host::OutputFile> file;
        std::exception_ptr failure;  // from a worker: at its creation where `file` is null
        std::atomic<bool> begun = false;  // its worker is done with it (or none will take it)
    };

    // The directory asked and the workers started, where labels may go ahead.
    void start_workers() REQUIRES(run_thread_);
    void begin(Label& label, label::LabelWriter& writer) EXCLUDES(mutex_);
    // That many eighths of the window, at least 1.
    std::size_t in_eighths(std::size_t eighths) const REQUIRES(run_thread_);
    // The labels added since the last run was handed out, to the workers.
    void hand_out() REQUIRES(run_thread_) EXCLUDES(mutex_);
    // Until the label at `index` of `labels_` is begun.
    void wait_until_begun(std::size_t index) REQUIRES(run_thread_) EXCLUDES(mutex_);
    void finish_first() REQUIRES(run_thread_) EXCLUDES(mutex_);
    // A label made whole in its turn, made again once after a shortage.
    void make_in_turn(std::string_view isbn_text, std::string_view warning) REQUIRES(run_thread_) EXCLUDES(mutex_);
    // The first label's text and warning and every label's begun after
    // it, in list order, those labels given up (their files gone).
    struct Added {
        std::string text, warning;
    };
    std::vector<Added> give_up_from(Label& first) REQUIRES(run_thread_) EXCLUDES(mutex_);
    // After a shortage: whether making the label again can go otherwise
    // (labels were begun ahead, or the host held files for later), once a
    // list; then nothing is held or begun ahead any more, and the memory
    // for errors is set aside again where it can be.
    bool let_go_of_everything() REQUIRES(run_thread_) EXCLUDES(mutex_);
    void work() EXCLUDES(mutex_);

    // Set at construction, read by every thread.
    const Run run_;
    const std::string output_directory_;

    host::ThreadRole run_thread_;
    label::LabelWriter writer_ GUARDED_BY(run_thread_);  // the labels made here
    bool warned_ GUARDED_BY(run_thread_) = false;
    bool started_ GUARDED_BY(run_thread_) = false;          // a label was added
    bool workers_decided_ GUARDED_BY(run_thread_) = false;  // at the second label added
    std::size_t in_flight_ GUARDED_BY(run_thread_) = 0;     // 0: each label in its turn
    std::deque<std::unique_ptr<Label>> labels_ GUARDED_BY(run_thread_);  // added and not finished, in list order
    std::size_t kept_ GUARDED_BY(run_thread_) = 0;  // of those, the last ones not handed out yet
    bool let_go_ GUARDED_BY(run_thread_) = false;          // after a shortage: one label at a time
    std::vector<std::unique_ptr<Label>> spare_ GUARDED_BY(run_thread_);  // finished, for the labels to come
    // Labels put in place, let go by the next worker to take labels: the
    // close of each is off this thread, which every label waits for. They
    // join the shared list when the next run is handed out.
    std::vector<std::unique_ptr<host::OutputFile>> placed_ GUARDED_BY(run_thread_);
    std::vector<std::thread> workers_ GUARDED_BY(run_thread_);

    host::Mutex mutex_;
    host::CondVar work_;   // labels wait for a worker, or the end
    host::CondVar begun_;  // a label this thread waits for is begun
    std::deque<Label*> waiting_ GUARDED_BY(mutex_);  // of `labels_`, those handed out that no worker has taken
    std::size_t share_ GUARDED_BY(mutex_) = 1;       // how many of them a worker takes at once
    std::vector<std::unique_ptr<host::OutputFile>> finished_files_ GUARDED_BY(mutex_);  // for a worker to let go
    bool ending_ GUARDED_BY(mutex_) = false;
    // Set under the mutex while this thread waits on `begun_`: a worker
    // that has set a label's `begun` then wakes it (under the mutex).
    std::atomic<bool> run_waits_ = false;
    std::atomic<const Label*> wanted_ = nullptr;  // the label it waits for
    std::atomic<std::size_t> idle_workers_ = 0;   // waiting on `work_`: a hint for handing out
};

}  // namespace driver
