// Digest and DES through nettle. nettle's des_set_key already refuses the
// weak and the semi-weak keys (all sixteen of the published list, parity
// ignored; the tests hold it to that), so no list of our own is kept here.
#include "platform/Digest.h"

#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <cstring>
#include <utility>

namespace {

// Exact nettle_cipher_func signatures, so no call goes through a cast
// function pointer.
void DesEncryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DesDecryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// Key schedule for a usable key and vector; false for a refused one.
bool SetUp(std::span<const uint8_t> key, std::span<const uint8_t> iv, des_ctx& ctx) {
    if (key.size() != DES_KEY_SIZE || iv.size() != DES_BLOCK_SIZE) return false;
    return des_set_key(&ctx, key.data()) == 1;
}

}  // namespace

std::array<uint8_t, 20> Digest::Sha1(std::span<const uint8_t> data) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    if (!data.empty()) sha1_update(&ctx, data.size(), data.data());
    std::array<uint8_t, 20> digest{};
    sha1_digest(&ctx, digest.size(), digest.data());
    return digest;
}

std::array<uint8_t, 16> Digest::Md5(std::span<const uint8_t> data) {
    md5_ctx ctx;
    md5_init(&ctx);
    if (!data.empty()) md5_update(&ctx, data.size(), data.data());
    std::array<uint8_t, 16> digest{};
    md5_digest(&ctx, digest.size(), digest.data());
    return digest;
}

bool Digest::IsDesWeakKey(std::span<const uint8_t> key) {
    if (key.size() != DES_KEY_SIZE) return false;
    des_ctx ctx;
    return des_set_key(&ctx, key.data()) == 0;
}

bool Digest::DesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                           std::vector<uint8_t>& out) {
    out.clear();
    des_ctx ctx;
    if (!SetUp(key, iv, ctx)) return false;

    const size_t pad = kDesBlockSize - plain.size() % kDesBlockSize;  // 1..8
    std::vector<uint8_t> padded(plain.begin(), plain.end());
    padded.insert(padded.end(), pad, static_cast<uint8_t>(pad));

    uint8_t chain[DES_BLOCK_SIZE];
    std::memcpy(chain, iv.data(), sizeof chain);
    out.resize(padded.size());
    cbc_encrypt(&ctx, DesEncryptBlocks, DES_BLOCK_SIZE, chain, padded.size(), out.data(), padded.data());
    return true;
}

bool Digest::DesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> cipher,
                           std::vector<uint8_t>& out) {
    out.clear();
    des_ctx ctx;
    if (!SetUp(key, iv, ctx)) return false;
    if (cipher.empty() || cipher.size() % kDesBlockSize != 0) return false;

    uint8_t chain[DES_BLOCK_SIZE];
    std::memcpy(chain, iv.data(), sizeof chain);
    std::vector<uint8_t> plain(cipher.size());
    cbc_decrypt(&ctx, DesDecryptBlocks, DES_BLOCK_SIZE, chain, cipher.size(), plain.data(), cipher.data());

    const uint8_t pad = plain.back();
    if (pad < 1 || pad > kDesBlockSize) return false;
    for (size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (plain[i] != pad) return false;
    plain.resize(plain.size() - pad);
    out = std::move(plain);
    return true;
}
