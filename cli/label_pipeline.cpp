#include "cli/label_pipeline.h"

#include <algorithm>
#include <new>

#include "host/console_lines.h"
#include "cli/label_job.h"
#include "host/memory_reserve.h"
#include "host/quiet_thread.h"

namespace driver {
namespace {

// One worker where there are two cores, two where there are more: the
// finishing here (a link and a close a label) is what the rest waits for.
// Counted from the cores the process may use, not the machine's.
std::size_t worker_count() {
    const unsigned cores = host::usable_cores();
    return cores <= 1 ? 0 : std::min<std::size_t>(cores - 1, 2);
}

// Labels are begun ahead only into unnamed files, which vanish with their
// descriptors whatever ends the run; named temporary files would be left
// behind by a kill, one for every label begun. The directory is asked once,
// before its first label, and only where labels may go ahead at all.
std::size_t labels_ahead(host::FileSystem& files, const std::string& directory) {
    const std::size_t most = files.labels_in_flight();
    return most > 0 && files.takes_unnamed_files(directory) ? most : 0;
}

// A failure for want of what the labels ahead may hold: space, memory, descriptors.
bool is_shortage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const host::HostError& error) {
        return error.number == host::kDiskFull || error.number == host::kOutOfMemory ||
               error.number == host::kTooManyFiles;
    } catch (...) {
        return false;
    }
}

// In eighths of the window. Labels added are handed out in runs of
// kBusyRun while the workers are busy (a lock, no wake-up) and of kIdleRun
// while one is idle (it wakes for them), and, in a full window, whatever is
// kept once every worker is busy or no more than kLowAhead handed out are
// unfinished. A worker takes kShare at once (few, so that labels are begun
// about in list order); this thread, behind them, waits to see kWaitRun
// begun, not just the next one.
constexpr std::size_t kBusyRun = 1;
constexpr std::size_t kIdleRun = 4;
constexpr std::size_t kShare = 1;
constexpr std::size_t kLowAhead = 4;
constexpr std::size_t kWaitRun = 6;

}  // namespace

LabelPipeline::LabelPipeline(Run run, std::string output_directory)
    : run_(run), output_directory_(std::move(output_directory)) {}

void LabelPipeline::start_workers() {
    in_flight_ = let_go_ ? 0 : labels_ahead(run_.files, output_directory_);
    const std::size_t workers = in_flight_ > 0 ? worker_count() : 0;
    if (workers == 0) {
        in_flight_ = 0;
        return;
    }
    workers_.reserve(workers);  // a thread started is never left unjoined
    try {
        for (std::size_t i = 0; i < workers; ++i) workers_.push_back(host::start_quiet_thread([this] { work(); }));
    } catch (const std::system_error&) {
        if (workers_.empty()) in_flight_ = 0;  // no thread to be had: one label at a time
    }
}

LabelPipeline::~LabelPipeline() {
    {
        host::MutexLock lock(mutex_);
        ending_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void LabelPipeline::add(std::string_view isbn_text, std::string_view warning) {
    run_thread_.here();
    // The first label is made in its turn: a list of one starts no thread
    // and asks nothing of its directory. The second decides for the rest.
    if (!started_) {
        started_ = true;
        make_in_turn(isbn_text, warning);
        return;
    }
    if (!workers_decided_) {
        workers_decided_ = true;
        start_workers();
    }
    if (in_flight_ > 0 && labels_.size() == in_flight_) finish_first();
    if (in_flight_ == 0) {  // from the start, or since a shortage
        make_in_turn(isbn_text, warning);
        return;
    }
    std::unique_ptr<Label> label;
    if (spare_.empty()) {
        label = std::make_unique<Label>();
    } else {
        label = std::move(spare_.back());
        spare_.pop_back();
    }
    label->text.assign(isbn_text);
    label->warning.assign(warning);
    label->begun.store(false, std::memory_order_relaxed);  // handed out under the mutex
    labels_.push_back(std::move(label));
    ++kept_;
    const bool idle = idle_workers_.load(std::memory_order_relaxed) > 0;
    if (kept_ >= in_eighths(idle ? kIdleRun : kBusyRun) ||
        (labels_.size() == in_flight_ && (!idle || labels_.size() - kept_ <= in_eighths(kLowAhead))))
        hand_out();
}

bool LabelPipeline::finish() {
    run_thread_.here();
    while (!labels_.empty()) finish_first();
    return warned_;
}

std::size_t LabelPipeline::in_eighths(std::size_t eighths) const {
    return std::max<std::size_t>(1, eighths * in_flight_ / 8);
}

void LabelPipeline::hand_out() {
    if (kept_ == 0) return;
    {
        host::MutexLock lock(mutex_);
        for (auto kept = labels_.end() - static_cast<std::ptrdiff_t>(kept_); kept != labels_.end(); ++kept)
            waiting_.push_back(kept->get());
        share_ = std::min((waiting_.size() + workers_.size() - 1) / workers_.size(), in_eighths(kShare));
        for (auto& placed : placed_) finished_files_.push_back(std::move(placed));
    }
    kept_ = 0;
    placed_.clear();
    work_.notify_one();  // it wakes another where it leaves labels
}

void LabelPipeline::wait_until_begun(std::size_t index) {
    if (labels_[index]->begun.load()) return;
    // This thread is behind the workers: it sleeps until they have begun a
    // run of the labels handed out from here, every one up to the last.
    const std::size_t last = std::min(labels_.size() - kept_, index + in_eighths(kWaitRun)) - 1;  // handed out
    host::MutexLock lock(mutex_);
    if (!waiting_.empty()) work_.notify_one();  // the workers awake are behind: one more helps
    run_waits_.store(true);
    for (std::size_t i = last + 1; i-- > index;) {
        wanted_.store(labels_[i].get());
        while (!labels_[i]->begun.load()) begun_.wait(mutex_);
    }
    run_waits_.store(false);
}

void LabelPipeline::begin(Label& label, label::LabelWriter& writer) {
    try {
        label::set_ean13_number(label.number, label.text);
        label.path.assign(output_directory_).append(run_.files.label_file_name(label.number.file_stem));
        label.file = run_.files.create(label.path);
        label.file->write(writer.document(label.number));
        label.file->write_out();
    } catch (...) {
        label.failure = std::current_exception();
    }
}

void LabelPipeline::finish_first() {
    if (labels_.size() == kept_) hand_out();  // the first is among those kept
    wait_until_begun(0);
    // Whatever happens, this label leaves the window: a failure ends the run.
    std::unique_ptr<Label> label = std::move(labels_.front());
    labels_.pop_front();
    run_.files.stop_point();  // nothing is finished from the line a stop came at
    if (!label->path.empty()) run_.note_output(label->path);
    if (label->failure && !let_go_ && is_shortage(label->failure)) {
        // Its turn has come: it and every label after it are made again
        // one at a time, once nothing is held for them (labels were begun
        // ahead, so that is always worth it here).
        const std::vector<Added> added = give_up_from(*label);
        let_go_of_everything();
        for (const Added& again : added) make_in_turn(again.text, again.warning);
        return;
    }
    if (label->failure && !label->file) std::rethrow_exception(label->failure);
    print_progress_line(run_.console, label->path, label->number);
    if (label->failure) std::rethrow_exception(label->failure);
    label->file->finish();
    if (!label->number.valid) {
        warned_ = true;
        print_isbn_warning(run_.console, label->number);
    }
    if (!label->warning.empty()) {
        warned_ = true;
        print_wrapped(run_.console, label->warning);
    }
    placed_.push_back(std::move(label->file));  // at most the window's labels wait there
    label->path.clear();  // a label that fails before its path is named notes none
    spare_.push_back(std::move(label));
}

void LabelPipeline::make_in_turn(std::string_view isbn_text, std::string_view warning) {
    warned_ |= run_label_job(run_, isbn_text, output_directory_, writer_, [this](const std::exception_ptr& failure) {
        run_thread_.here();
        return !let_go_ && is_shortage(failure) && let_go_of_everything();
    });
    if (warning.empty()) return;
    warned_ = true;
    print_wrapped(run_.console, warning);
}

std::vector<LabelPipeline::Added> LabelPipeline::give_up_from(Label& first) {
    std::vector<Added> texts;
    texts.reserve(labels_.size() + 1);
    texts.push_back({std::move(first.text), std::move(first.warning)});
    first.file.reset();
    std::vector<std::unique_ptr<host::OutputFile>> finished;
    {
        host::MutexLock lock(mutex_);
        // Those no worker has taken, and those kept, are given up as they
        // are; the others once their workers are done with them.
        for (Label* waiting : waiting_) waiting->begun.store(true);
        waiting_.clear();
        finished.swap(finished_files_);
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) wait_until_begun(i);
    std::deque<std::unique_ptr<Label>> ahead;
    ahead.swap(labels_);
    for (const auto& label : ahead) texts.push_back({std::move(label->text), std::move(label->warning)});
    kept_ = 0;
    return texts;  // the files of `ahead` and `finished` go here
}

bool LabelPipeline::let_go_of_everything() {
    let_go_ = true;
    const bool ahead = in_flight_ > 0;
    in_flight_ = 0;
    placed_.clear();
    const bool held = run_.files.hold_nothing();
    // Where the reserve cannot be had again, the label is still made
    // again: memory short once more then ends the run by the reserve's
    // last words, the console written out first.
    host::restore_memory_for_errors();
    return ahead || held;
}

void LabelPipeline::work() {
    label::LabelWriter writer;
    std::vector<std::unique_ptr<host::OutputFile>> finished;  // let go here
    std::vector<Label*> taken;
    host::MutexLock lock(mutex_);
    for (;;) {
        while (!ending_ && waiting_.empty()) {
            idle_workers_.fetch_add(1, std::memory_order_relaxed);
            work_.wait(mutex_);
            idle_workers_.fetch_sub(1, std::memory_order_relaxed);
        }
        if (ending_) return;
        const auto end = waiting_.begin() + static_cast<std::ptrdiff_t>(std::min(share_, waiting_.size()));
        taken.assign(waiting_.begin(), end);
        waiting_.erase(waiting_.begin(), end);
        finished.swap(finished_files_);
        const bool more = !waiting_.empty();
        lock.unlock();
        if (more) work_.notify_one();
        finished.clear();
        for (Label* label : taken) {
            begin(*label, writer);
            label->begun.store(true);  // the label is the run's thread's from here
            if (run_waits_.load() && wanted_.load() == label) {
                // Held for a moment, the mutex sees that thread inside its
                // wait (or past its check), and the wake-up cannot come
                // between; given after, it finds the mutex free.
                lock.lock();
                lock.unlock();
                begun_.notify_one();
            }
        }
        lock.lock();
    }
}

}  // namespace driver
