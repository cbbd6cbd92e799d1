// Byte-record codec and the digest and cipher helpers of DataTransform.
#include "util/DataTransform.h"

#include <algorithm>
#include <limits>
#include <span>

#include "platform/Digest.h"
#include "platform/Log.h"
#include "platform/TextEncoding.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The caller must have checked that the list holds count bytes, and count may be at most 8. Bytes
// 34 12 (hex) give 0x1234.
uint64_t ReadLittleEndian(const Bytes& arrData, size_t count) {
    uint64_t value = 0;
    // Widened before the shift: a plain byte would be promoted to int, where a shift of 32 or more
    // is undefined.
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(arrData[i]) << (8 * i);
    return value;
}

void AppendLittleEndian(Bytes& arrData, uint64_t value, size_t count) {
    for (size_t i = 0; i < count; ++i) arrData.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Erasing at the front moves every remaining byte down and invalidates iterators into the list, so
// a reader must copy its value out first. The caller guarantees count is within the list.
void RemoveFront(Bytes& arrData, size_t count) {
    arrData.erase(arrData.begin(), arrData.begin() + static_cast<std::ptrdiff_t>(count));
}

void LogShort(size_t have, const char* sizeName, int want) {
    Log::Info("資料長皮不足!arrData.Count=" + std::to_string(have) + " " + sizeName + ":" + std::to_string(want));
}

// The field of a text reader: its bytes up to the first zero, or nothing when
// the list is too short (logged, list unchanged).
bool TakeTextField(Bytes& arrData, int strSize, Bytes& text) {
    text.clear();
    // A field of no width counts as read and empty: nothing is removed and nothing is logged.
    if (strSize <= 0) return true;
    const size_t size = static_cast<size_t>(strSize);
    if (arrData.size() < size) {
        Log::Info("讀取之字串長度太長了!!");
        return false;
    }
    // The search for a zero stops at the field's end, so a text that fills its field needs no
    // terminator and bytes of the next field are not taken in.
    const auto fieldEnd = arrData.begin() + static_cast<std::ptrdiff_t>(size);
    text.assign(arrData.begin(), std::find(arrData.begin(), fieldEnd, uint8_t{0}));
    // The whole field goes, padding included, so the next reader starts at its own field. This
    // comes after the copy because it invalidates fieldEnd.
    RemoveFront(arrData, size);
    return true;
}

// Two digits per byte, high half first, so leading zeros are kept: byte 0x0A becomes "0A" or "0a".
std::string Hex(std::span<const uint8_t> bytes, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

// Takes both letter cases and returns -1 for any other character, which callers must test before
// they combine digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A view, not a copy: the string must outlive it and stay unchanged while the span is in use.
std::span<const uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The unsigned cast keeps the two's complement bits, so -2 is stored as FE FF FF FF and Get_Int
// turns it back into -2.
void DataTransform::Add_Int(Bytes& arrData, int32_t num) {
    AppendLittleEndian(arrData, static_cast<uint32_t>(num), 4);
}

// A stored zero and a short list both return 0; only the list's size, unchanged when short, tells
// them apart.
uint32_t DataTransform::Get_uInt(Bytes& arrData) {
    if (arrData.size() < 4) {
        Log::Info("資料長皮不足4byte!");
        return 0;
    }
    const auto value = static_cast<uint32_t>(ReadLittleEndian(arrData, 4));
    RemoveFront(arrData, 4);
    return value;
}

int32_t DataTransform::Get_Int(Bytes& arrData) {
    return static_cast<int32_t>(Get_uInt(arrData));
}

void DataTransform::Add_Long(Bytes& arrData, int64_t num) {
    AppendLittleEndian(arrData, static_cast<uint64_t>(num), 8);
}

// Works like Get_uInt on eight bytes, but a short list is not logged.
uint64_t DataTransform::Get_uLong(Bytes& arrData) {
    if (arrData.size() < 8) return 0;
    const uint64_t value = ReadLittleEndian(arrData, 8);
    RemoveFront(arrData, 8);
    return value;
}

int64_t DataTransform::Get_Long(Bytes& arrData) {
    return static_cast<int64_t>(Get_uLong(arrData));
}

void DataTransform::addBytesBitNumber(Bytes& arrData, int numSize, int32_t num) {
    if (numSize <= 0) return;
    const size_t size = static_cast<size_t>(numSize);
    // At most four bytes carry the value, and the rest are zeros even for a negative number: -1 in
    // six bytes is FF FF FF FF 00 00. A narrower field keeps only the low bytes, without a sign:
    // -1 in two bytes reads back as 65535.
    const size_t valueBytes = std::min<size_t>(size, 4);
    AppendLittleEndian(arrData, static_cast<uint32_t>(num), valueBytes);
    arrData.insert(arrData.end(), size - valueBytes, uint8_t{0});
}

int32_t DataTransform::getBytesBitNumber(Bytes& arrData, int numSize) {
    if (numSize <= 0) return 0;
    const size_t size = static_cast<size_t>(numSize);
    if (arrData.size() < size) {
        LogShort(arrData.size(), "numSize", numSize);
        return 0;
    }
    // A wider field keeps its value in the low four bytes; the rest is padding.
    const auto value = static_cast<uint32_t>(ReadLittleEndian(arrData, std::min<size_t>(size, 4)));
    // Removes the full width, not just the bytes that were decoded, so the padding of a wide field
    // does not leak into the next one.
    RemoveFront(arrData, size);
    return static_cast<int32_t>(value);
}

void DataTransform::Add_AssciiNumber(Bytes& arrData, int numSize, int32_t num) {
    const bool negative = num < 0;
    // Negated as unsigned because the lowest int32 has no positive counterpart: -2147483648 gives
    // magnitude 2147483648 without overflow.
    const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(num) : static_cast<uint32_t>(num);
    const std::string digits = std::to_string(magnitude);
    const size_t width = digits.size() + (negative ? 1 : 0);
    if (negative) arrData.push_back('-');
    // The width counts the sign, and the zeros go between sign and digits. For -42 in 5 characters
    // the width is 3, so two zeros are inserted after the '-'.
    if (numSize > 0 && static_cast<size_t>(numSize) > width)
        arrData.insert(arrData.end(), static_cast<size_t>(numSize) - width, uint8_t{'0'});
    arrData.insert(arrData.end(), digits.begin(), digits.end());
}

int32_t DataTransform::getBytesAssciiNumber(Bytes& arrData, int numSize) {
    if (numSize <= 0) return 0;
    const size_t size = static_cast<size_t>(numSize);
    if (arrData.size() < size) {
        LogShort(arrData.size(), "numSize", numSize);
        return 0;
    }
    // The index is valid because size is at least 1 and the list holds at least that many bytes.
    const bool negative = arrData[0] == '-';
    // Digits are not validated: every byte adds (byte - '0') mod 256 at its
    // place value, all in wrapping 32-bit arithmetic.
    uint32_t result = 0;
    // Starts after the sign when there is one. "-0042" runs through 0, 0, 4 and 42 and is negated
    // to -42 afterwards.
    for (size_t i = negative ? 1 : 0; i < size; ++i) result = result * 10u + static_cast<uint8_t>(arrData[i] - '0');
    if (negative) result = 0u - result;
    RemoveFront(arrData, size);
    return static_cast<int32_t>(result);
}

void DataTransform::Add_String(Bytes& arrData, int strSize, const std::string& strData) {
    if (strSize <= 0) return;
    const size_t size = static_cast<size_t>(strSize);
    const Bytes encoded = TextEncoding::Utf8ToBig5(strData);
    // The limit counts encoded bytes, not characters. A text that fills the field exactly is
    // stored with no zero byte after it, which the text readers allow for.
    const size_t copied = std::min(size, encoded.size());
    arrData.insert(arrData.end(), encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(copied));
    arrData.insert(arrData.end(), size - copied, uint8_t{0});
}

std::string DataTransform::Get_String(Bytes& arrData, int strSize) {
    Bytes text;
    // A short list and an empty field both give "", but only the empty field has been removed from
    // the list. Stopping at the first zero cannot cut a Big5 character, since neither of its two
    // bytes is ever zero.
    if (!TakeTextField(arrData, strSize, text) || text.empty()) return {};
    return TextEncoding::Big5ToUtf8(text);
}

// Same field handling as Get_String; only the decoding differs. Add_String writes Big5, so this
// one is for fields that were filled with UTF-8.
std::string DataTransform::Get_StringUTF8(Bytes& arrData, int strSize) {
    Bytes text;
    if (!TakeTextField(arrData, strSize, text) || text.empty()) return {};
    return TextEncoding::DecodeUtf8(text);
}

// All or nothing: when fewer than indexoff bytes are left, none are dropped. Zero or a negative
// offset does nothing.
void DataTransform::Move_Position(Bytes& arrData, int indexoff) {
    if (indexoff <= 0) return;
    const size_t size = static_cast<size_t>(indexoff);
    if (arrData.size() < size) {
        LogShort(arrData.size(), "indexoff", indexoff);
        return;
    }
    RemoveFront(arrData, size);
}

int32_t DataTransform::Get_StringLength(const std::string& str) {
    const size_t length = TextEncoding::Utf8ToBig5(str).size();
    // Clamped to the int32 maximum so that a huge length cannot turn negative in the cast.
    return static_cast<int32_t>(std::min<size_t>(length, std::numeric_limits<int32_t>::max()));
}

std::string DataTransform::SHA1_Encrypt(const std::string& Source_String) {
    return Hex(Digest::Sha1(AsBytes(Source_String)), false);
}

std::string DataTransform::EncryptMD5(const std::string& original) {
    return Hex(Digest::Md5(AsBytes(original)), true);
}

std::string DataTransform::EncryptDES(const std::string& original, const std::string& key, const std::string& iv) {
    const Bytes keyBytes = TextEncoding::Utf8ToAscii(key);
    const Bytes ivBytes = TextEncoding::Utf8ToAscii(iv);
    Bytes cipher;
    // The unencrypted text comes back on failure, so a caller must compare the result with its
    // input to notice.
    if (!Digest::DesCbcEncrypt(keyBytes, ivBytes, TextEncoding::Utf8ToAscii(original), cipher)) return original;
    return Hex(cipher, true);
}

std::string DataTransform::DecryptDES(const std::string& hexString, const std::string& key, const std::string& iv) {
    const Bytes keyBytes = TextEncoding::Utf8ToAscii(key);
    const Bytes ivBytes = TextEncoding::Utf8ToAscii(iv);
    // Pairs are of characters: an odd last one is dropped whole, however many
    // UTF-8 bytes it takes. Any other character outside ASCII fails below.
    size_t characters = 0;
    size_t lastStart = 0;
    for (size_t i = 0; i < hexString.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, which leaves
        // lastStart on the first byte of the last character.
        if ((static_cast<unsigned char>(hexString[i]) & 0xC0) == 0x80) continue;
        ++characters;
        lastStart = i;
    }
    // For "A1B" there are 3 characters and lastStart is 2, so "A1" is decoded to the single byte
    // 0xA1 and the "B" is dropped.
    const size_t paired = characters % 2 == 1 ? lastStart : hexString.size();
    Bytes cipher(paired / 2);
    for (size_t i = 0; i < cipher.size(); ++i) {
        const int high = HexDigit(hexString[2 * i]);
        const int low = HexDigit(hexString[2 * i + 1]);
        // One bad digit rejects the whole text: the input is returned as it came, with nothing
        // partly decoded.
        if (high < 0 || low < 0) return hexString;
        cipher[i] = static_cast<uint8_t>(high * 16 + low);
    }
    Bytes plain;
    if (!Digest::DesCbcDecrypt(keyBytes, ivBytes, cipher, plain)) return hexString;
    return TextEncoding::AsciiToUtf8(plain);
}
