// Byte-record codec and text digest/cipher helpers. Writers append a field to
// the end of a byte list; readers take a field from the front and remove it,
// so a record is read back by calling the readers in the order it was
// written. A reader that finds too few bytes returns 0 or "" and leaves the
// list as it was, so the caller can retry once more bytes have arrived.
// Texts are UTF-8 std::strings; text fields are stored in Big5 (code page 950).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DataTransform {
public:
    DataTransform() = delete;

    static void Add_Int(std::vector<uint8_t>& arrData, int32_t num);
    static int32_t Get_Int(std::vector<uint8_t>& arrData);
    static uint32_t Get_uInt(std::vector<uint8_t>& arrData);

    static void Add_Long(std::vector<uint8_t>& arrData, int64_t num);
    static int64_t Get_Long(std::vector<uint8_t>& arrData);
    static uint64_t Get_uLong(std::vector<uint8_t>& arrData);

    // numSize bytes: the little-endian bytes of num, zeros past the fourth.
    static void addBytesBitNumber(std::vector<uint8_t>& arrData, int numSize, int32_t num);
    // Reads the first min(numSize, 4) bytes as the low bytes of a value and
    // removes all numSize bytes.
    static int32_t getBytesBitNumber(std::vector<uint8_t>& arrData, int numSize);

    // Decimal digits, left-padded with '0' to numSize characters; a negative
    // number puts its '-' first ("-0042"). Longer texts are written whole.
    static void Add_AssciiNumber(std::vector<uint8_t>& arrData, int numSize, int32_t num);
    // Reads numSize characters as decimal digits (a leading '-' negates).
    static int32_t getBytesAssciiNumber(std::vector<uint8_t>& arrData, int numSize);

    // Exactly strSize bytes of Big5, cut or padded with zero bytes.
    static void Add_String(std::vector<uint8_t>& arrData, int strSize, const std::string& strData);
    // A strSize-byte field up to its first zero byte, as Big5 or as UTF-8.
    static std::string Get_String(std::vector<uint8_t>& arrData, int strSize);
    static std::string Get_StringUTF8(std::vector<uint8_t>& arrData, int strSize);

    // Drops indexoff bytes unread.
    static void Move_Position(std::vector<uint8_t>& arrData, int indexoff);

    // Bytes str takes in Big5.
    static int32_t Get_StringLength(const std::string& str);

    // SHA-1 of the UTF-8 bytes, 40 lowercase hex digits.
    static std::string SHA1_Encrypt(const std::string& Source_String);
    // MD5 of the UTF-8 bytes, 32 uppercase hex digits.
    static std::string EncryptMD5(const std::string& original);

    // DES-CBC with PKCS #7 padding over ASCII bytes; key and iv must be 8
    // ASCII characters. On any failure each returns its first argument.
    static std::string EncryptDES(const std::string& original, const std::string& key, const std::string& iv);
    static std::string DecryptDES(const std::string& hexString, const std::string& key, const std::string& iv);
};
