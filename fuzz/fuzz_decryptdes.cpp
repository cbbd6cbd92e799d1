// Fuzz target for DecryptDES: the input's first 16 bytes are the key and
// vector texts, the rest the hex text. The answer is the input itself or
// ASCII text that enciphers and deciphers back to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "util/DataTransform.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    const size_t keyLength = std::min<size_t>(size, 8);
    const size_t ivLength = std::min<size_t>(size - keyLength, 8);
    const std::string key(chars, keyLength);
    const std::string iv(chars + keyLength, ivLength);
    const std::string hex(chars + keyLength + ivLength, size - keyLength - ivLength);

    const std::string plain = DataTransform::DecryptDES(hex, key, iv);
    if (plain != hex) {
        for (char c : plain) Check(static_cast<unsigned char>(c) < 0x80);
        const std::string cipher = DataTransform::EncryptDES(plain, key, iv);
        Check(cipher.size() % 16 == 0 && cipher.size() >= 16);
        Check(DataTransform::DecryptDES(cipher, key, iv) == plain);
    }

    // Enciphering any text either refuses (input back) or gives whole blocks
    // of uppercase hex digits.
    const std::string cipher = DataTransform::EncryptDES(hex, key, iv);
    if (cipher != hex) {
        Check(cipher.size() % 16 == 0 && cipher.size() >= 16);
        for (char c : cipher) Check((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    }
    return 0;
}
