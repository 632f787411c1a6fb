// An output file that gathers small writes and hands them on in blocks, so
// the PDF writer can write piece by piece and a label still reaches the
// disk in one write. Each host's files implement the two steps below it.
#pragma once

#include <string>
#include <string_view>

#include "host/file_system.h"

namespace host {

class BufferedOutputFile : public OutputFile {
public:
    // A sheet's file goes on 32 KiB at a time: its write calls are still
    // few (about 140 for 100,000 labels), and a block twice that size was
    // a tenth of what a sheet's memory grew by from 10 to 100,000 lines.
    static constexpr std::size_t kBlockSize = 32 * 1024;
    static constexpr std::size_t kDirectSize = 1024;

    void write(std::string_view bytes) final;
    void write_out() final { hand_on(); }
    // Hands on what is gathered, then complete().
    void finish() final;

protected:
    // Writes every byte of `bytes` to the file, or throws HostError.
    virtual void write_through(std::string_view bytes) = 0;
    // Puts the written file in place (its name, a rename), or throws.
    virtual void complete() = 0;

private:
    void hand_on();
    std::string gathered_;
};

// Output into a string: a document made in memory (tests, benchmarks).
class StringOutputFile final : public OutputFile {
public:
    explicit StringOutputFile(std::string& out) : out_(out) { out_.clear(); }
    // Writes after the first `kept` bytes `out` holds.
    StringOutputFile(std::string& out, std::size_t kept) : out_(out) { out_.resize(kept); }
    void write(std::string_view bytes) override { out_.append(bytes); }
    void finish() override {}

private:
    std::string& out_;
};

}  // namespace host
