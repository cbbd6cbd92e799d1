// Digest and cipher helpers: published SHA-1, MD5 and DES vectors, the DES
// refusals (each answered with the input), lengths and round trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Digest.h"
#include "util/DataTransform.h"

namespace {

using Bytes = std::vector<uint8_t>;
using DT = DataTransform;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

Bytes Ascii(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

struct DigestCase {
    std::string message;
    std::string digest;
};

TEST(Digest, Sha1MatchesFips180Examples) {
    // FIPS 180-4 (and its examples document): one-block, empty and two-block messages.
    const DigestCase cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const auto& c : cases) EXPECT_EQ(DT::SHA1_Encrypt(c.message), c.digest) << "message \"" << c.message << "\"";
}

TEST(Digest, Md5MatchesRfc1321TestSuiteInUppercase) {
    const DigestCase cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases) EXPECT_EQ(DT::EncryptMD5(c.message), c.digest) << "message \"" << c.message << "\"";
}

TEST(Digest, HashesTheUtf8BytesOfNonAsciiText) {
    // "中" is E4 B8 AD in UTF-8; these are the digests of those three bytes.
    EXPECT_EQ(DT::SHA1_Encrypt("中"), "0869071c92c0c11170ac87036bebedb52ea0c993");
    EXPECT_EQ(DT::EncryptMD5("中"), "AED1DFBC31703955E64806B799B67645");
}

// ---- DES cipher core -------------------------------------------------------

TEST(DesCore, CbcMatchesFips81Example) {
    // FIPS 81, appendix C: CBC of "Now is the time for all " under key
    // 0123456789ABCDEF and vector 1234567890ABCDEF. Our padding adds one
    // block after the published three, which must come out unchanged.
    const Bytes key = FromHex("0123456789abcdef");
    const Bytes iv = FromHex("1234567890abcdef");
    const Bytes plain = Ascii("Now is the time for all ");
    const Bytes published = FromHex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");

    Bytes cipher;
    ASSERT_TRUE(Digest::DesCbcEncrypt(key, iv, plain, cipher));
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 24), published);

    Bytes back;
    ASSERT_TRUE(Digest::DesCbcDecrypt(key, iv, cipher, back));
    EXPECT_EQ(back, plain);
}

TEST(DesCore, FirstBlockWithZeroVectorIsTheTextbookKnownAnswer) {
    // The classic worked DES example: key 133457799BBCDFF1 enciphers
    // 0123456789ABCDEF to 85E813540F0AB405. With a zero vector the first CBC
    // block is that single-block encipherment.
    Bytes cipher;
    ASSERT_TRUE(Digest::DesCbcEncrypt(FromHex("133457799bbcdff1"), Bytes(8, 0), FromHex("0123456789abcdef"), cipher));
    ASSERT_EQ(cipher.size(), 16u);
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 8), FromHex("85e813540f0ab405"));
}

TEST(DesCore, RefusesEveryWeakAndSemiWeakKey) {
    const char* listed[] = {
        // weak
        "0101010101010101",
        "FEFEFEFEFEFEFEFE",
        "E0E0E0E0F1F1F1F1",
        "1F1F1F1F0E0E0E0E",
        // semi-weak pairs
        "01FE01FE01FE01FE",
        "FE01FE01FE01FE01",
        "1FE01FE00EF10EF1",
        "E01FE01FF10EF10E",
        "01E001E001F101F1",
        "E001E001F101F101",
        "1FFE1FFE0EFE0EFE",
        "FE1FFE1FFE0EFE0E",
        "011F011F010E010E",
        "1F011F010E010E01",
        "E0FEE0FEF1FEF1FE",
        "FEE0FEE0FEF1FEF1",
        // parity bits flipped: still the same DES key
        "0000000000000000",
        "1E1E1E1E0F0F0F0F",
    };
    for (const char* hex : listed) {
        const Bytes key = FromHex(hex);
        EXPECT_TRUE(Digest::IsDesWeakKey(key)) << hex;
        Bytes out{1, 2, 3};
        EXPECT_FALSE(Digest::DesCbcEncrypt(key, Bytes(8, 0), Ascii("text"), out)) << hex;
        EXPECT_TRUE(out.empty()) << hex;
        EXPECT_FALSE(Digest::DesCbcDecrypt(key, Bytes(8, 0), Bytes(8, 0), out)) << hex;
    }
    EXPECT_FALSE(Digest::IsDesWeakKey(FromHex("133457799bbcdff1")));
}

TEST(DesCore, DecryptRefusesBadLengthsAndPadding) {
    const Bytes key = Ascii("abcdefgh");
    const Bytes iv = Ascii("12345678");
    Bytes cipher;
    ASSERT_TRUE(Digest::DesCbcEncrypt(key, iv, Ascii("abcdefgh"), cipher));  // 2 blocks
    Bytes out;
    EXPECT_FALSE(Digest::DesCbcDecrypt(key, iv, {}, out)) << "no block";
    EXPECT_FALSE(Digest::DesCbcDecrypt(key, iv, Bytes(cipher.begin(), cipher.begin() + 12), out)) << "1.5 blocks";
    // The first block alone deciphers to "abcdefgh": its last byte is no padding.
    EXPECT_FALSE(Digest::DesCbcDecrypt(key, iv, Bytes(cipher.begin(), cipher.begin() + 8), out)) << "bad padding";
    EXPECT_FALSE(Digest::DesCbcDecrypt(Ascii("abcdefg"), iv, cipher, out)) << "7-byte key";
    EXPECT_FALSE(Digest::DesCbcDecrypt(key, Ascii("123456789"), cipher, out)) << "9-byte vector";
    EXPECT_TRUE(Digest::DesCbcDecrypt(key, iv, cipher, out));
    EXPECT_EQ(out, Ascii("abcdefgh"));
}

// ---- DES text helpers --------------------------------------------------------

// Independent reference values, made with `openssl enc -des-cbc -K 6162636465666768
// -iv 3132333435363738` (key "abcdefgh", vector "12345678").
struct DesVector {
    std::string plain;
    std::string cipherHex;
};

const DesVector kAsciiVectors[] = {
    {"", "CD0E9146E7C5A2AD"},
    {"abc", "79ED37ECBAB17E70"},
    {"abcdefgh", "26851B1F1F2D884DE05D1DF99FBEA6FF"},
    {"?", "EF5B62CA905D56A2"},
};

TEST(DesText, EncryptMatchesReferenceAndDecryptsBack) {
    for (const auto& v : kAsciiVectors) {
        EXPECT_EQ(DT::EncryptDES(v.plain, "abcdefgh", "12345678"), v.cipherHex) << "\"" << v.plain << "\"";
        EXPECT_EQ(DT::DecryptDES(v.cipherHex, "abcdefgh", "12345678"), v.plain) << v.cipherHex;
    }
}

TEST(DesText, CipherLengthIsWholeBlocksOfHexDigits) {
    struct {
        std::string plain;
        size_t hexDigits;
    } cases[] = {
        {"", 16}, {"abc", 16}, {"abcdefg", 16}, {"abcdefgh", 32}, {"abcdefghi", 32}, {std::string(16, 'x'), 48},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DT::EncryptDES(c.plain, "k3y!k3y!", "iv-iv-iv").size(), c.hexDigits) << c.plain.size() << " chars";
}

TEST(DesText, AsciiTextRoundTrips) {
    const std::string texts[] = {
        "", "a", "Hello, World!", "0123456789abcdef", "tab\tand\nnewline", std::string(100, 'z')};
    for (const auto& t : texts) {
        const std::string cipher = DT::EncryptDES(t, "Key_8ch!", "Vector8!");
        EXPECT_NE(cipher, t);
        EXPECT_EQ(DT::DecryptDES(cipher, "Key_8ch!", "Vector8!"), t);
    }
}

struct DesFailure {
    const char* name;
    std::string key;
    std::string iv;
};

TEST(DesText, EveryRefusalReturnsTheInput) {
    const DesFailure failures[] = {
        {"seven-character key", "abcdefg", "12345678"},
        {"nine-character key", "abcdefghi", "12345678"},
        {"empty key", "", "12345678"},
        {"seven-character vector", "abcdefgh", "1234567"},
        {"weak key of ASCII control bytes", std::string(8, '\x01'), "12345678"},
        {"weak key 1F1F1F1F0E0E0E0E", "\x1F\x1F\x1F\x1F\x0E\x0E\x0E\x0E", "12345678"},
        {"semi-weak key 011F011F010E010E", "\x01\x1F\x01\x1F\x01\x0E\x01\x0E", "12345678"},
        {"weak key by parity (all zero bytes)", std::string(8, '\0'), "12345678"},
    };
    const std::string cipher = DT::EncryptDES("abc", "abcdefgh", "12345678");
    for (const auto& f : failures) {
        EXPECT_EQ(DT::EncryptDES("plain text", f.key, f.iv), "plain text") << f.name;
        EXPECT_EQ(DT::DecryptDES(cipher, f.key, f.iv), cipher) << f.name;
    }
}

TEST(DesText, DecryptReturnsInputForMalformedHex) {
    const std::string good = DT::EncryptDES("abcdefgh", "abcdefgh", "12345678");  // 32 digits
    const std::string malformed[] = {
        "zz",                       // not hexadecimal
        good.substr(0, 30) + "zz",  // bad last pair
        "0x" + good.substr(2),      // prefix is not a digit pair
        good.substr(0, 24),         // 12 bytes: not whole blocks
        good.substr(0, 16),         // one block whose padding fails
        "",                         // no block at all
        "-1" + good.substr(2),
    };
    for (const auto& text : malformed) EXPECT_EQ(DT::DecryptDES(text, "abcdefgh", "12345678"), text) << text;
}

TEST(DesText, HexIsCaseInsensitiveAndALastUnpairedCharacterIgnored) {
    const std::string lower = "26851b1f1f2d884de05d1df99fbea6ff";
    EXPECT_EQ(DT::DecryptDES(lower, "abcdefgh", "12345678"), "abcdefgh");
    // The unpaired last character is counted in characters, whatever its UTF-8 length.
    for (const std::string last : {"Z", "\u00e9", "\u5143", "\U0001F352"}) {
        EXPECT_EQ(DT::DecryptDES(lower + last, "abcdefgh", "12345678"), "abcdefgh") << last;
    }
    // Two non-ASCII characters make a pair, and it is no hexadecimal number.
    const std::string paired = lower + "\u00e9\u00e9";
    EXPECT_EQ(DT::DecryptDES(paired, "abcdefgh", "12345678"), paired);
}

TEST(DesText, NonAsciiCharactersAreOneQuestionMarkEach) {
    // The text, key and vector all go through ASCII one character at a time.
    EXPECT_EQ(DT::EncryptDES("é", "abcdefgh", "12345678"), DT::EncryptDES("?", "abcdefgh", "12345678"));
    EXPECT_EQ(DT::EncryptDES("abc", "ключ1234", "12345678"), DT::EncryptDES("abc", "????1234", "12345678"));

    // A deciphered byte above 127 reads as '?'.
    Bytes cipher;
    ASSERT_TRUE(Digest::DesCbcEncrypt(Ascii("abcdefgh"), Ascii("12345678"), Bytes{0xC8, 'a', 0x80}, cipher));
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (uint8_t b : cipher) hex += {digits[b >> 4], digits[b & 15]};
    EXPECT_EQ(DT::DecryptDES(hex, "abcdefgh", "12345678"), "?a?");
}

}  // namespace
