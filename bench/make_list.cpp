// A list file of COUNT random valid ISBNs with distinct file names, from a
// fixed seed, CR LF line ends.
//   make_list COUNT [zint|plain|prices]
//   (none)   ISBN-10s with their hyphens ("84-376-0494-X" style)
//   "zint"   the same ISBN-10s as bare digits, LF line ends (zint's batch input)
//   "plain"  ISBN-13s as bare digits, as shops' lists have them, their first
//            five digits from real 978 and 979 groups
//   "prices" a shop's stock sheet of those ISBN-13s: a header, then title,
//            ISBN, quantity 1 and a price (a bare number, or with "€")
//   "titles" the same sheet, every title its own (the row's number after it)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// The first five digits of ISBN-13s of real registration groups (ISBN
// International Agency ranges): English, French, German, Japanese,
// Russian, Spanish, Italian, Dutch, Korean, French 979-10, Korean 979-11,
// Italian 979-12, US 979-8.
constexpr const char* kGroupStarts[] = {"97800", "97813", "97820", "97830", "97840", "97850", "97884",
                                        "97888", "97890", "97889", "97910", "97911", "97912", "97986"};

// The last seven digits before the check digit run through n, so every
// stem (the last eight characters) is new.
void put_plain(std::mt19937_64& random, long n, const char* end = "\r\n") {
    int digits[13];
    const char* start = kGroupStarts[random() % (sizeof kGroupStarts / sizeof *kGroupStarts)];
    for (int i = 0; i < 5; ++i) digits[i] = start[i] - '0';
    long rest = n;
    for (int i = 11; i >= 5; --i, rest /= 10) digits[i] = static_cast<int>(rest % 10);
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += digits[i] * (i % 2 == 0 ? 1 : 3);
    digits[12] = (10 - sum % 10) % 10;
    for (int d : digits) std::putchar('0' + d);
    std::fputs(end, stdout);
}

constexpr const char* kTitles[] = {"Cien años de soledad", "La colmena", "El camino", "Niebla",
                                   "Los santos inocentes", "Nada", "La Regenta", "Fortunata y Jacinta",
                                   "Tiempo de silencio", "Cinco horas con Mario", "Marianela", "Luces de bohemia"};

// One line of a stock sheet: "Título;ISBN;1;PVP".
void put_priced(std::mt19937_64& random, long n, bool own_title) {
    const char* title = kTitles[random() % (sizeof kTitles / sizeof *kTitles)];
    if (own_title) std::printf("\"%s %ld\";", title, n + 1);
    else std::printf("\"%s\";", title);
    put_plain(random, n, ";1;");
    const long cents = 500 + static_cast<long>(random() % 3000);
    if (n % 2 == 0) std::printf("%ld.%ld\r\n", cents / 100, cents % 100 / 10);
    else std::printf("\"%ld,%02ld \xe2\x82\xac\"\r\n", cents / 100, cents % 100);
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const bool for_zint = argc > 2 && std::strcmp(argv[2], "zint") == 0;
    const bool plain = argc > 2 && std::strcmp(argv[2], "plain") == 0;
    const bool titles = argc > 2 && std::strcmp(argv[2], "titles") == 0;
    const bool prices = titles || (argc > 2 && std::strcmp(argv[2], "prices") == 0);
    std::mt19937_64 random(20261222);
    if (prices) std::fputs("T\xc3\xadtulo;ISBN;Cantidad;PVP\r\n", stdout);
    for (long n = 0; n < count; ++n) {
        if (prices) {
            put_priced(random, n, titles);
            continue;
        }
        if (plain) {
            put_plain(random, n);
            continue;
        }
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
