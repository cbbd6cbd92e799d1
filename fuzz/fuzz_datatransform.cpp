// Fuzz target for the byte-record readers: a script of (reader, size) pairs
// is run against the rest of the input as the byte list. Checks that a
// reader removes exactly its field or nothing, never reads past the end, and
// returns valid UTF-8 text; decimal and text fields also round-trip.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/TextEncoding.h"
#include "util/DataTransform.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool IsValidUtf8(const std::string& text) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return TextEncoding::DecodeUtf8(bytes) == text;
}

// Sizes from -8 to 23: mostly small fields, a few negative and wide ones.
int SizeFrom(uint8_t b) {
    return static_cast<int>(b % 32) - 8;
}

size_t Expected(int size) {
    return size > 0 ? static_cast<size_t>(size) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;

    const size_t scriptLength = std::min<size_t>(data[0], (size - 1) / 2) * 2;
    const uint8_t* script = data + 1;
    std::vector<uint8_t> list(data + 1 + scriptLength, data + size);

    for (size_t i = 0; i < scriptLength; i += 2) {
        const uint8_t op = script[i] % 10;
        const int fieldSize = SizeFrom(script[i + 1]);
        const size_t before = list.size();
        size_t want = 0;
        switch (op) {
            case 0:
                DataTransform::Get_Int(list);
                want = 4;
                break;
            case 1:
                DataTransform::Get_uInt(list);
                want = 4;
                break;
            case 2:
                DataTransform::Get_Long(list);
                want = 8;
                break;
            case 3:
                DataTransform::Get_uLong(list);
                want = 8;
                break;
            case 4:
                DataTransform::getBytesBitNumber(list, fieldSize);
                want = Expected(fieldSize);
                break;
            case 5: {
                want = Expected(fieldSize);
                const int32_t value = DataTransform::getBytesAssciiNumber(list, fieldSize);
                // Whatever was read must survive being written and read again.
                std::vector<uint8_t> again;
                DataTransform::Add_AssciiNumber(again, 0, value);
                Check(DataTransform::getBytesAssciiNumber(again, static_cast<int>(again.size())) == value);
                Check(again.empty());
                break;
            }
            case 6:
            case 7: {
                want = Expected(fieldSize);
                const std::string text = op == 6 ? DataTransform::Get_String(list, fieldSize)
                                                 : DataTransform::Get_StringUTF8(list, fieldSize);
                Check(IsValidUtf8(text));
                Check(text.find('\0') == std::string::npos);
                // Writing the text back takes exactly the field size.
                std::vector<uint8_t> field;
                DataTransform::Add_String(field, fieldSize, text);
                Check(field.size() == want);
                Check(DataTransform::Get_StringLength(text) >= 0);
                break;
            }
            case 8:
                DataTransform::Move_Position(list, fieldSize);
                want = Expected(fieldSize);
                break;
            default: {
                // Append a field so the list can also grow between reads.
                DataTransform::addBytesBitNumber(list, fieldSize, static_cast<int32_t>(before));
                Check(list.size() == before + Expected(fieldSize));
                continue;
            }
        }
        // A reader removes its whole field or, when too few bytes are left,
        // nothing at all.
        if (before >= want) {
            Check(list.size() == before - want);
        } else {
            Check(list.size() == before);
        }
    }
    return 0;
}
