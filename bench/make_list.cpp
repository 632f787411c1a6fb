// A list file of COUNT random valid ISBN-10s with distinct file names, from
// a fixed seed, CR LF line ends.
//   make_list COUNT [zint]   "zint": bare digits, LF line ends (zint's batch input)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const bool for_zint = argc > 2 && std::strcmp(argv[2], "zint") == 0;
    std::mt19937_64 random(20261222);
    for (long n = 0; n < count; ++n) {
        // The last seven digits before the check character run through n, so
        // every stem (the last eight characters) is new.
        int digits[9];
        const long head = static_cast<long>(random() % 100);
        digits[0] = static_cast<int>(head / 10);
        digits[1] = static_cast<int>(head % 10);
        long rest = n;
        for (int i = 8; i >= 2; --i, rest /= 10) digits[i] = static_cast<int>(rest % 10);
        int sum = 0;
        for (int i = 0; i < 9; ++i) sum += digits[i] * (10 - i);
        const int check = (11 - sum % 11) % 11;
        const char check_char = check == 10 ? 'X' : static_cast<char>('0' + check);
        if (for_zint) {
            for (int d : digits) std::putchar('0' + d);
            std::printf("%c\n", check_char);
        } else {
            std::printf("%d%d-%d%d%d%d%d%d-%d-%c\r\n", digits[0], digits[1], digits[2], digits[3], digits[4], digits[5],
                        digits[6], digits[7], digits[8], check_char);
        }
    }
    return 0;
}
