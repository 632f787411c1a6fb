/*
 * Builds a zip archive in a string. For each member make_zip appends a local header, name and body
 * to file and collects the matching central entry in directory; the directory and the end record
 * follow once all members are placed. Sizes and offsets are taken from the strings as they grow,
 * so the order of appends matters.
 */
#include "tests/support/zip_maker.h"

#include <stdexcept>

#include <zlib.h>

namespace testing_support {
namespace {

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
// Low half first, as zip is little-endian: 0x04034b50 becomes the bytes 50 4b 03 04.
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::string deflate_raw(const std::string& data) {
    z_stream stream{};
    // Negative window bits give a raw deflate stream without zlib's header and checksum, which is
    // what zip members hold.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
    // deflateBound is an upper limit, so a single Z_FINISH call has room to complete; total_out
    // then trims the spare bytes.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string make_zip(const std::vector<ZipMember>& members) {
    std::string file, directory;
    for (const ZipMember& member : members) {
        const std::string body = member.deflated ? deflate_raw(member.data) : member.data;
        // Taken over the uncompressed data, also for a deflated member.
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(member.data.data()), static_cast<uInt>(member.data.size())));
        // Zero can be stated too; only a negative value means the real size. The compressed size
        // and checksum stay true either way.
        const std::uint32_t size =
            static_cast<std::uint32_t>(member.stated_size >= 0 ? member.stated_size : static_cast<std::int64_t>(member.data.size()));
        // Must be read before the local header is appended: the first member gets 0.
        const std::uint32_t offset = static_cast<std::uint32_t>(file.size());
        // The fields both headers share, in the same order, so the two always agree.
        auto common = [&](std::string& out) {
            put16(out, 20);                          // version needed
            put16(out, 0);                           // flags
            put16(out, member.deflated ? 8 : 0);     // method
            put16(out, 0);                           // time
            put16(out, 0x21);                        // date
            put32(out, crc);
            put32(out, static_cast<std::uint32_t>(body.size()));
            put32(out, size);
            put16(out, static_cast<unsigned>(member.name.size()));
            put16(out, 0);                           // extra field
        };
        put32(file, 0x04034b50);
        common(file);
        file += member.name + body;
        put32(directory, 0x02014b50);
        put16(directory, 20);  // made by
        common(directory);
        put16(directory, 0);   // comment
        put16(directory, 0);   // disk
        put16(directory, 0);   // internal attributes
        put32(directory, 0);   // external attributes
        put32(directory, offset);
        directory += member.name;
    }
    // Read before the directory is appended, so it is where the directory starts.
    const std::uint32_t directory_at = static_cast<std::uint32_t>(file.size());
    file += directory;
    put32(file, 0x06054b50);
    put16(file, 0);
    put16(file, 0);
    // The count goes in twice: entries on this disk, then in total.
    put16(file, static_cast<unsigned>(members.size()));
    put16(file, static_cast<unsigned>(members.size()));
    put32(file, static_cast<std::uint32_t>(directory.size()));
    put32(file, directory_at);
    put16(file, 0);
    return file;
}

}  // namespace testing_support
