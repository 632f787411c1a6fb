// Turns the ISBN agency's range file (data/isbn-ranges.txt) into the table
// number/isbn_ranges.cpp compiles: isbn_ranges_gen IN OUT. A line it cannot
// read whole stops it with the line's number, and OUT is left as it was:
// a table with a wrong range would hyphenate books wrongly without a word.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Range {
    std::string first, last;
};

struct Group {
    std::string prefix, group, agency;
    std::vector<Range> ranges;
};

bool all_digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": " << what << "\n";
    std::exit(1);
}

// Plain printable ASCII, anything else (and quotes) as "?": safe in a
// literal and in a comment.
std::string printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += c == '"' || c == '\\' || byte < 0x20 || byte >= 0x7F ? '?' : c;
    }
    return out;
}

// Appended piece by piece: GCC 12 takes "\"" + std::string for an
// overlapping copy (a false -Wrestrict).
std::string literal(const std::string& text) {
    std::string out(1, '"');
    out += printable(text);
    out += '"';
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: isbn_ranges_gen RANGES.txt TABLE.inc\n";
        return 64;
    }
    std::ifstream in(argv[1]);
    if (!in) fail(argv[1], "cannot be read");
    std::vector<Group> groups;
    std::string line, file_date;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = std::string(argv[1]) + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (const auto at = line.find("file date "); at != std::string::npos && file_date.empty())
                file_date = line.substr(at + 10, 10);
            continue;
        }
        const std::vector<std::string> fields = split(line, '\t');
        if (fields.size() != 3) fail(where, "not three TAB-separated fields");
        Group group;
        const auto hyphen = fields[0].find('-');
        if (hyphen == std::string::npos) fail(where, "no prefix-group: " + fields[0]);
        group.prefix = fields[0].substr(0, hyphen);
        group.group = fields[0].substr(hyphen + 1);
        group.agency = fields[1];
        if ((group.prefix != "978" && group.prefix != "979") || !all_digits(group.group) || group.group.size() > 5)
            fail(where, "not an EAN prefix and a registration group: " + fields[0]);
        if (!fields[2].empty()) {
            for (const std::string& text : split(fields[2], ',')) {
                const auto dash = text.find('-');
                Range range{text.substr(0, dash), dash == std::string::npos ? "" : text.substr(dash + 1)};
                if (!all_digits(range.first) || !all_digits(range.last) || range.first.size() != range.last.size() ||
                    range.first > range.last)
                    fail(where, "not a range of equally long numbers: " + text);
                // Group, registrant and at least one digit of the publication
                // within the nine digits before the check digit.
                if (group.group.size() + range.first.size() >= 9) fail(where, "a range too long for its group: " + text);
                group.ranges.push_back(range);
            }
        }
        for (const Group& other : groups)
            if (other.prefix == group.prefix &&
                (other.group.starts_with(group.group) || group.group.starts_with(other.group)))
                fail(where, "a group that another one starts: " + fields[0]);
        groups.push_back(group);
    }
    if (groups.empty()) fail(argv[1], "no groups");

    // The groups by their digits, one digit a step: node 0 reads the digit
    // after 978, node 1 the one after 979. The groups start one another
    // nowhere (checked above), so each step leads to one group or on.
    struct Node {
        std::string path;  // "978-99": the digits that lead here
        unsigned next[10] = {};
    };
    std::vector<Node> nodes{{"978"}, {"979"}};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::size_t node = groups[g].prefix == "978" ? 0 : 1;
        const std::string& digits = groups[g].group;
        for (std::size_t i = 0; i + 1 < digits.size(); ++i) {
            if (nodes[node].next[digits[i] - '0'] == 0) {
                // Set after the push: it may move the nodes.
                const auto added = static_cast<unsigned>(nodes.size());
                nodes.push_back({groups[g].prefix + "-" + digits.substr(0, i + 1)});
                nodes[node].next[digits[i] - '0'] = added;
            }
            node = nodes[node].next[digits[i] - '0'];
        }
        nodes[node].next[digits.back() - '0'] = 0x8000u | static_cast<unsigned>(g);
    }
    if (groups.size() >= 0x8000u || nodes.size() >= 0x8000u) fail(argv[1], "more groups than the index holds");

    std::ostringstream out;
    out << "// The ISBN agency's registration groups and registrant ranges, file date " << file_date << ".\n"
        << "// Generated from data/isbn-ranges.txt by tools/isbn_ranges_gen.cpp (README): do not edit.\n"
        << "inline constexpr RegistrantRange kRegistrantRanges[] = {\n";
    std::size_t count = 0;
    for (const Group& group : groups)
        for (const Range& range : group.ranges) {
            // The registrants' seven-digit spans: the first padded with
            // noughts, the last with nines.
            out << "    {" << literal(range.first) << ", " << literal(range.last) << ", "
                << std::stoul((range.first + "0000000").substr(0, 7)) << ", "
                << std::stoul((range.last + "9999999").substr(0, 7)) << "},\n";
            ++count;
        }
    if (count == 0) out << "    {\"\", \"\", 0, 0},\n";
    out << "};\n"
        << "inline constexpr RegistrationGroup kRegistrationGroups[] = {\n";
    std::size_t first = 0;
    for (const Group& group : groups) {
        out << "    {" << literal(group.prefix) << ", " << literal(group.group) << ", " << first << ", "
            << group.ranges.size() << "},  // " << printable(group.agency) << "\n";
        first += group.ranges.size();
    }
    out << "};\n"
        << "inline constexpr GroupDigitNode kGroupNodes[] = {\n";
    for (const Node& node : nodes) {
        out << "    {{";
        for (int digit = 0; digit < 10; ++digit) {
            const unsigned step = node.next[digit];
            out << (digit ? ", " : "");
            if (step & 0x8000u) out << "kGroupFound + " << (step & 0x7FFFu);
            else out << step;
        }
        out << "}},  // " << node.path << "\n";
    }
    out << "};\n";

    const std::string table = out.str();
    std::ifstream old(argv[2], std::ios::binary);
    std::ostringstream old_text;
    old_text << old.rdbuf();
    if (old && old_text.str() == table) return 0;  // unchanged: the build stays as it is
    const std::string temporary = std::string(argv[2]) + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << table;
        file.close();
        if (!file) fail(temporary, "cannot be written");
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) fail(argv[2], "cannot be replaced");
    std::cout << argv[2] << ": " << groups.size() << " groups, " << count << " ranges, file date " << file_date << "\n";
    return 0;
}
