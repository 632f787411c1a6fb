// The labels of a list, made in list order: each one begun (its number, its
// unnamed file created and written) on a worker thread while the labels
// before it are finished here, one by one in list order: the progress line,
// the file linked under its name, the warning; the file is then let go
// (its descriptor closed) by the next worker to take a label. At most the host's
// labels_in_flight() are begun ahead; where that is 0 (Windows, a file
// system without unnamed files, a tight open-file limit, the tests'
// memory host) each label is made whole in its turn, as run_label_job does.
//
// What the user sees is the same either way: the console in list order; the
// first failure in list order ends the run with the labels before it in
// place and nothing after it under a name (a label begun ahead goes with its
// unnamed file); a stop lets no label be finished from the line it came at.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "driver/run.h"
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
    void add(std::string_view isbn_text);
    // Finishes every label added; whether any text was not a valid ISBN.
    bool finish();

private:
    struct Label {
        std::string text;
        label::Ean13Number number;
        std::string path;
        std::unique_ptr<host::OutputFile> file;
        std::exception_ptr failure;  // from a worker: at its creation where `file` is null
        bool begun = false;
    };

    void begin(Label& label, label::LabelWriter& writer);
    void finish_first();
    void work();

    Run run_;
    std::string output_directory_;
    label::LabelWriter writer_;  // the labels made here
    bool warned_ = false;
    std::size_t in_flight_;
    std::mutex mutex_;
    std::condition_variable work_;   // a label waits for a worker, or the end
    std::condition_variable begun_;  // the first label is begun
    std::deque<std::unique_ptr<Label>> labels_;  // added and not finished, in list order
    std::deque<Label*> waiting_;                 // of those, the ones no worker has begun
    std::vector<std::unique_ptr<Label>> spare_;  // finished, for the labels to come (this thread's)
    // Labels put in place, let go by the next worker to take a label: the
    // close of each is off this thread, which every label waits for. They
    // join the shared list when the next label is added.
    std::vector<std::unique_ptr<host::OutputFile>> placed_;  // this thread's
    std::vector<std::unique_ptr<host::OutputFile>> finished_files_;
    bool ending_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace driver
