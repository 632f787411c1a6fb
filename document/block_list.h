// Values added at the end and read by index, kept in blocks of a fixed
// number: the list's memory grows a block at a time, all of it in use but
// the last block's tail. A vector doubling its room keeps the room it
// outgrew in the heap, and sets out as much again as it holds: for a
// sheet's object offsets (16 bytes a page) that was three times their size
// at its peak. A list is its owner's; it shares nothing.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace label {

template <typename T, std::size_t kBlock>
class BlockList {
public:
    std::size_t size() const { return size_; }
    void push_back(const T& value) {
        if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<std::array<T, kBlock>>());
        (*blocks_.back())[size_ % kBlock] = value;
        ++size_;
    }
    T& operator[](std::size_t index) { return (*blocks_[index / kBlock])[index % kBlock]; }
    const T& operator[](std::size_t index) const { return (*blocks_[index / kBlock])[index % kBlock]; }

private:
    std::vector<std::unique_ptr<std::array<T, kBlock>>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace label
