#include "jobs/workbook_list.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "number/ean13_number.h"
#include "number/number_kinds.h"
#include "text/number_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

using workbook::Cell;

// A number cell stored or shown in scientific notation ("9.783E+12", as a
// narrow column shows any ISBN) still holds every digit: it is its value.
// Unless the value is no valid number, or has the zeros a rounded one ends
// in (a text import of "9,78848E+12" leaves 9788480000000, whose digits
// may even make a valid ISBN: another book's). A number that lost its
// leading 0 is told as a text export's is.
//
// A 13-digit number too wide for its column is shown with 7 significant
// digits at the most ("9.788473E+12", 12 characters: one more shows it
// whole): its rounded value ends in 6 zeros or more. One ISBN in a million
// does; its row is refused and its column can be made text.
constexpr std::size_t kRoundedZeros = 6;

std::string number_cell_fault(const Cell& cell) {
    if (cell.kind != Cell::Kind::kNumber || !cell.scientific) return "";
    const std::size_t last = cell.text.find_last_not_of('0');
    const bool rounded = last == std::string::npos || cell.text.size() - 1 - last >= kRoundedZeros;
    const bool valid = label::is_accepted_number_text(cell.text, label::ThirteenCount::kBytes) &&
                       label::make_ean13_number(cell.text).valid;
    if (valid && !rounded) return "";
    return cell.text;
}

// A list file on a disk, read where the zip reader seeks.
class FileZipSource final : public workbook::ZipSource {
public:
    FileZipSource(host::InputFile& file, std::uint64_t size) : file_(file), size_(size) {}
    std::uint64_t size() override { return size_; }
    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
        return file_.read_at(offset, buffer, size);
    }

private:
    host::InputFile& file_;
    std::uint64_t size_;
};

}  // namespace

WorkbookListRows::WorkbookListRows(std::string head, host::InputFile& file, const std::string& sheet) {
    if (const std::optional<std::uint64_t> size = file.seekable_size()) {
        source_ = std::make_unique<FileZipSource>(file, *size);
    } else {
        // A stream (a FIFO) is read in order alone: held whole, so bounded
        // as every file was before a disk's could be read in place (a pipe
        // that never ends would otherwise take all the memory there is).
        bytes_ = std::move(head);
        constexpr std::size_t kBlock = 64 * 1024;
        for (;;) {
            const std::size_t at = bytes_.size();
            if (at > workbook::kMostPartBytes) throw workbook::WorkbookProblem{workbook::WorkbookProblem::Kind::kTooLarge};
            bytes_.resize(at + kBlock);
            const std::size_t count = file.read(bytes_.data() + at, kBlock);
            bytes_.resize(at + count);
            if (count == 0) break;
        }
        source_ = std::make_unique<workbook::MemoryZipSource>(bytes_);
    }
    rows_ = std::make_unique<workbook::WorkbookRows>(*source_, sheet);
}

std::optional<text::ListRow> WorkbookListRows::next_row() {
    const std::optional<workbook::Row> row = rows_->next();
    if (!row) return std::nullopt;
    text::ListRow list_row;
    list_row.line = row->number;
    for (const Cell& cell : row->cells) {
        list_row.fields.push_back(cell.text);
        text::make_field(list_row.fields.back());
        std::string fault = number_cell_fault(cell);
        if (!fault.empty()) {
            list_row.faults.resize(list_row.fields.size());
            list_row.faults.back() = std::move(fault);
        }
    }
    return list_row;
}

}  // namespace driver
