// Digests and the DES cipher over raw bytes, through nettle: SHA-1, MD5, and
// DES in cipher block chaining mode with PKCS #7 padding. Refusals are
// answered with false, never with an exception.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Digest {
public:
    Digest() = delete;

    static constexpr size_t kDesBlockSize = 8;
    static constexpr size_t kDesKeySize = 8;

    static std::array<uint8_t, 20> Sha1(std::span<const uint8_t> data);
    static std::array<uint8_t, 16> Md5(std::span<const uint8_t> data);

    // True for the four weak and twelve semi-weak DES keys (parity bits are
    // ignored, as DES itself ignores them). key must hold 8 bytes.
    static bool IsDesWeakKey(std::span<const uint8_t> key);

    // Enciphers plain with PKCS #7 padding, always whole blocks (an empty input
    // gives one block). False, with out cleared, when key or iv is not 8 bytes
    // or the key is weak or semi-weak.
    static bool DesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                              std::vector<uint8_t>& out);

    // Deciphers and strips the padding. False, with out cleared, for the key
    // and vector refusals above, an input that is not one or more whole
    // blocks, or padding that does not check out.
    static bool DesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                              std::span<const uint8_t> cipher, std::vector<uint8_t>& out);
};
