// Write-ahead log check: the header and the frames' salts and running checksums.
#include "platform/WalCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;

uint32_t Big32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The log's running checksum; the magic number says in which byte order the
// writer summed its words. The loop is the whole cost of a check on a full
// log, so each order has its own, with no test per word.
struct Checksum {
    bool bigEndian = false;
    uint32_t s0 = 0, s1 = 0;

    void Add(const unsigned char* data, size_t size) {
        const bool swap = bigEndian != (std::endian::native == std::endian::big);
        if (swap) {
            AddWords<true>(data, size);
        } else {
            AddWords<false>(data, size);
        }
    }
    bool Matches(const unsigned char* stored) const { return Big32(stored) == s0 && Big32(stored + 4) == s1; }

private:
    template <bool Swap>
    void AddWords(const unsigned char* data, size_t size) {
        uint32_t a = s0, b = s1;
        for (size_t i = 0; i + 8 <= size; i += 8) {
            uint32_t x[2];
            std::memcpy(x, data + i, sizeof x);
            if constexpr (Swap) {
                x[0] = __builtin_bswap32(x[0]);
                x[1] = __builtin_bswap32(x[1]);
            }
            a += x[0] + b;
            b += x[1] + a;
        }
        s0 = a;
        s1 = b;
    }
};

// The whole file in one read; empty when it cannot be read.
std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

std::string WalCheck::Damage(const std::string& walPath) {
    const std::vector<unsigned char> bytes = ReadAll(walPath);
    const unsigned char* data = bytes.data();
    const size_t size = bytes.size();
    if (size == 0) return "";
    // SQLite writes the header whole before any frame.
    if (size < kHeaderSize) return "its header is cut short";
    const uint32_t magic = Big32(data);
    const uint32_t pageSize = Big32(data + 8);
    if ((magic != 0x377f0682 && magic != 0x377f0683) || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0) {
        return "its header is not a log header";
    }
    Checksum sum;
    sum.bigEndian = (magic & 1) != 0;
    sum.Add(data, 24);
    const size_t frameSize = kFrameHeaderSize + pageSize;
    const size_t frames = (size - kHeaderSize) / frameSize;
    if (!sum.Matches(data + 24)) return frames > 0 ? "its header fails its checksum" : "";

    const uint32_t salt1 = Big32(data + 16), salt2 = Big32(data + 20);
    auto frameAt = [&](size_t i) { return data + kHeaderSize + i * frameSize; };
    auto ofThisRound = [&](const unsigned char* f) { return Big32(f + 8) == salt1 && Big32(f + 12) == salt2; };
    size_t firstBad = frames;
    for (size_t i = 0; i < frames; ++i) {
        const unsigned char* f = frameAt(i);
        if (!ofThisRound(f)) {
            firstBad = i;
            break;
        }
        sum.Add(f, 8);
        sum.Add(f + kFrameHeaderSize, pageSize);
        if (Big32(f) == 0 || !sum.Matches(f + 16)) {
            firstBad = i;
            break;
        }
    }
    // A kill leaves at most the unfinished transaction after the last good
    // frame, and nothing of this round beyond it commits. A commit of this
    // round after a bad frame was a save SQLite would now drop.
    for (size_t i = firstBad + 1; i < frames; ++i) {
        const unsigned char* f = frameAt(i);
        if (ofThisRound(f) && Big32(f + 4) != 0) {
            return "frame " + std::to_string(firstBad + 1) + " of " + std::to_string(frames) +
                   " is damaged and later saves depend on it";
        }
    }
    return "";
}
