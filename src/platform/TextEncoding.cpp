// Encodings through glibc's iconv. Code page 950 is opened as "CP950": glibc
// aliases that name to its BIG5 converter, which already follows the code
// page 950 table (euro at A3E1, the extension rows F9D6-F9FE, the
// user-defined rows mapped to the Private Use Area), so "BIG5" would behave
// the same; the name says which table the records expect. The converters are
// stateless for these encodings; each thread keeps its own descriptors
// because an iconv_t must not be shared between threads.
#include "platform/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/Log.h"

namespace {

enum Conversion { kUtf8ToBig5, kBig5ToUtf8, kUtf8ToAscii, kAsciiToUtf8, kConversionCount };

struct ConversionNames {
    const char* to;
    const char* from;
};

constexpr ConversionNames kNames[kConversionCount] = {
    {"CP950", "UTF-8"},
    {"UTF-8", "CP950"},
    {"ASCII", "UTF-8"},
    {"UTF-8", "ASCII"},
};

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

class Descriptors {
public:
    Descriptors() {
        for (auto& cd : cds_) cd = kNoDescriptor;
    }
    ~Descriptors() {
        for (auto cd : cds_)
            if (cd != kNoDescriptor) iconv_close(cd);
    }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;

    // The descriptor for a conversion, or kNoDescriptor when this C library
    // has no such converter (logged once per thread).
    iconv_t Get(Conversion c) {
        if (!tried_[c]) {
            tried_[c] = true;
            cds_[c] = iconv_open(kNames[c].to, kNames[c].from);
            if (cds_[c] == kNoDescriptor) {
                Log::Error(std::string("TextEncoding: no converter from ") + kNames[c].from + " to " + kNames[c].to +
                           "; non-ASCII text becomes '?'");
            }
        }
        return cds_[c];
    }

private:
    iconv_t cds_[kConversionCount];
    bool tried_[kConversionCount] = {};
};

thread_local Descriptors t_descriptors;

struct Utf8Unit {
    size_t length;  // at least 1 for non-empty input
    bool valid;
};

// One well-formed character, or the maximal prefix of one, at the front of
// bytes. Well-formed after the Unicode standard's table: the first
// continuation byte has a narrower range for E0, ED, F0 and F4 (no overlong
// forms, no surrogates, nothing above U+10FFFF).
Utf8Unit ReadUtf8Unit(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {0, false};
    const uint8_t lead = bytes[0];
    if (lead < 0x80) return {1, true};
    size_t trails = 0;
    uint8_t firstLow = 0x80, firstHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trails = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trails = 2;
        if (lead == 0xE0) firstLow = 0xA0;
        if (lead == 0xED) firstHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trails = 3;
        if (lead == 0xF0) firstLow = 0x90;
        if (lead == 0xF4) firstHigh = 0x8F;
    } else {
        return {1, false};
    }
    size_t length = 1;
    for (size_t i = 1; i <= trails && i < bytes.size(); ++i) {
        const uint8_t low = i == 1 ? firstLow : 0x80;
        const uint8_t high = i == 1 ? firstHigh : 0xBF;
        if (bytes[i] < low || bytes[i] > high) break;
        ++length;
    }
    return {length, length == trails + 1};
}

// How many bytes one unreadable Big5 unit spans: a lead byte with a byte
// that may follow it is one (unmapped) character; anything else is one byte,
// so a stray lead byte does not swallow the ASCII character after it.
size_t Big5UnitLength(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] >= 0x81 && bytes[0] <= 0xFE) {
        const uint8_t trail = bytes[1];
        if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)) return 2;
    }
    return 1;
}

size_t Utf8UnitLength(std::span<const uint8_t> bytes) {
    return ReadUtf8Unit(bytes).length;
}

size_t SingleByte(std::span<const uint8_t>) {
    return 1;
}

using UnitLength = size_t (*)(std::span<const uint8_t>);

// Converts, writing one '?' for each unit the converter rejects (invalid in
// the source or not representable in the target) and going on after it.
template <class Out>
Out Convert(Conversion c, std::span<const uint8_t> in, UnitLength unitLength) {
    Out out;
    out.reserve(in.size());
    iconv_t cd = t_descriptors.Get(c);
    if (cd == kNoDescriptor) {
        // No converter: ASCII survives, everything else is unreadable.
        size_t i = 0;
        while (i < in.size()) {
            if (in[i] < 0x80) {
                out.push_back(static_cast<typename Out::value_type>(in[i]));
                ++i;
            } else {
                out.push_back('?');
                i += unitLength(in.subspan(i));
            }
        }
        return out;
    }

    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
    size_t inLeft = in.size();
    char buffer[512];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.insert(out.end(), buffer, outPtr);
        if (result != static_cast<size_t>(-1)) break;
        if (error == E2BIG) continue;
        // EILSEQ, or EINVAL for a sequence cut off at the end. Always step
        // forward so that no input can make this loop spin.
        out.push_back('?');
        const std::span<const uint8_t> rest(reinterpret_cast<const uint8_t*>(inPtr), inLeft);
        size_t skip = unitLength(rest);
        if (skip == 0 || skip > inLeft) skip = inLeft;
        inPtr += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::vector<uint8_t> TextEncoding::Utf8ToBig5(std::string_view text) {
    return Convert<std::vector<uint8_t>>(kUtf8ToBig5, Bytes(text), Utf8UnitLength);
}

std::string TextEncoding::Big5ToUtf8(std::span<const uint8_t> bytes) {
    return Convert<std::string>(kBig5ToUtf8, bytes, Big5UnitLength);
}

std::vector<uint8_t> TextEncoding::Utf8ToAscii(std::string_view text) {
    return Convert<std::vector<uint8_t>>(kUtf8ToAscii, Bytes(text), Utf8UnitLength);
}

std::string TextEncoding::AsciiToUtf8(std::span<const uint8_t> bytes) {
    return Convert<std::string>(kAsciiToUtf8, bytes, SingleByte);
}

std::string TextEncoding::DecodeUtf8(std::span<const uint8_t> bytes) {
    // Checked here rather than by iconv: glibc's UTF-8 decoder lets code
    // points above U+10FFFF through.
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const Utf8Unit unit = ReadUtf8Unit(bytes.subspan(i));
        if (unit.valid) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), unit.length);
        } else {
            out.push_back('?');
        }
        i += unit.length;
    }
    return out;
}
