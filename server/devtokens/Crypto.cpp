/*
 * Wraps OpenSSL's one-shot calls so that callers pass and receive plain strings. SHA-256 digests
 * and random bytes leave through ToHex as text, while HMAC-SHA256 stays raw bytes for the caller
 * to encode. A failed digest, HMAC or random call throws std::runtime_error, so no partial result
 * is returned.
 */
#include "server/devtokens/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kelvado::devtokens {
namespace {

std::string Digest(const EVP_MD* md, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    // The explicit length matters: a digest can contain zero bytes, and only `length` bytes of the
    // buffer are filled (32 for SHA-256).
    return std::string(reinterpret_cast<const char*>(out), length);
}

}  // namespace

std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC() rejects a null key pointer even with length 0; point at a dummy byte instead.
    static const unsigned char kEmpty = 0;
    const void* keyData = key.empty() ? &kEmpty : static_cast<const void*>(key.data());
    if (!HMAC(EVP_sha256(), keyData, int(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    return std::string(reinterpret_cast<const char*>(out), length);
}

std::string ToHex(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned char keeps both table indexes within 0 to 15: byte 0xAF gives 10 and 15, hence
    // "af".
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string Sha256Hex(std::string_view data) { return ToHex(Digest(EVP_sha256(), data)); }

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Only the content comparison is constant-time; unequal lengths return at once.
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomHex(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), int(count)) != 1)
        throw std::runtime_error("secure random source failed");
    return ToHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), count));
}

}  // namespace kelvado::devtokens
