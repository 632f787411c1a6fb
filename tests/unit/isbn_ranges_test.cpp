// The hyphens the indexed lookup gives are those of reading the tables
// straight through, group after group and range after range: compared over
// every group's digits, every range's edges and random numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "number/isbn_ranges.h"

namespace label {
namespace {

#include "number/isbn_ranges_table.inc"

// The tables read in turn, as text: the answer the index must give.
std::optional<std::string> elements_read_through(std::string_view prefix, std::string_view nine) {
    for (const RegistrationGroup& group : kRegistrationGroups) {
        const std::string_view digits = group.group.view();
        if (group.prefix.view() != prefix || !nine.starts_with(digits)) continue;
        const std::string_view rest = nine.substr(digits.size());
        for (std::size_t i = group.first_range; i < group.first_range + group.ranges; ++i) {
            const std::string_view first = kRegistrantRanges[i].first.view();
            const std::size_t length = first.size();
            if (length >= rest.size()) continue;
            const std::string_view registrant = rest.substr(0, length);
            if (registrant < first || registrant > kRegistrantRanges[i].last.view()) continue;
            return std::string(digits) + "-" + std::string(registrant) + "-" + std::string(rest.substr(length));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

class ReadThrough {
public:
    // `digits`: the number's first digits, the prefix at least; the rest random.
    void check(std::string_view digits) {
        std::string number(digits);
        while (number.size() < 13) number += static_cast<char>('0' + random_() % 10);
        number.resize(13);
        const auto elements = elements_read_through(number.substr(0, 3), number.substr(3, 9));
        const auto expected = elements ? std::optional(number.substr(0, 3) + "-" + *elements + "-" + number.back())
                                       : std::nullopt;
        ASSERT_EQ(hyphenated_isbn13(number), expected) << number;
        if (number.starts_with("978")) {
            std::string ten = number.substr(3, 9) + "0123456789X"[random_() % 11];
            ASSERT_EQ(hyphenated_isbn10(ten), elements ? std::optional(*elements + "-" + ten.back()) : std::nullopt)
                << ten;
        }
        ++checked_;
    }
    std::mt19937_64& random() { return random_; }
    long checked() const { return checked_; }

private:
    std::mt19937_64 random_{20261224};
    long checked_ = 0;
};

TEST(IsbnRanges, EveryGroupsDigitsAsTheTablesReadThrough) {
    // Groups are at most five digits long: every start of five digits after
    // each EAN prefix (and one either side) meets each group and each gap.
    ReadThrough read;
    for (const std::string prefix : {"977", "978", "979", "980"}) {
        const int step = prefix == "978" || prefix == "979" ? 1 : 997;
        for (int start = 0; start < 100000; start += step) {
            const std::string digits = std::to_string(100000 + start).substr(1);  // five, noughts in front
            read.check(prefix + digits);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    EXPECT_GT(read.checked(), 200000);
}

TEST(IsbnRanges, EveryRangesEdgesAsTheTablesReadThrough) {
    // Each range's first and last registrant and the ones just outside,
    // with random publications after them, and random numbers besides.
    ReadThrough read;
    for (const RegistrationGroup& group : kRegistrationGroups) {
        const std::string head = std::string(group.prefix.view()) + std::string(group.group.view());
        for (std::size_t i = group.first_range; i < group.first_range + group.ranges; ++i) {
            const std::string_view first = kRegistrantRanges[i].first.view();
            const int length = static_cast<int>(first.size());
            const long low = std::stol(std::string(first));
            const long high = std::stol(std::string(kRegistrantRanges[i].last.view()));
            long limit = 1;
            for (int d = 0; d < length; ++d) limit *= 10;
            for (long registrant : {low - 1, low, (low + high) / 2, high, high + 1}) {
                if (registrant < 0 || registrant >= limit) continue;
                std::string digits(static_cast<std::size_t>(length), '0');
                for (int d = length - 1; d >= 0; --d, registrant /= 10)
                    digits[static_cast<std::size_t>(d)] = static_cast<char>('0' + registrant % 10);
                for (int n = 0; n < 3; ++n) read.check(head + digits);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
    for (int n = 0; n < 100000; ++n) {
        read.check(read.random()() % 2 ? "978" : "979");
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(read.checked(), 120000);
}

}  // namespace
}  // namespace label
