/*
 * Converts between raw bytes and hex, and wraps libsodium's signature check, hash and random
 * generator. Raw bytes travel in std::string, so they may hold zero bytes. The two hex converters
 * work without StartSodium; the other functions call it first.
 */
#include "board/Signatures.h"

#include <sodium.h>

#include <stdexcept>

namespace board {

namespace {

// The static runs the lambda once, even with several threads calling. If it throws, the static
// stays unset and the next call tries again.
void StartSodium() {
    static const bool started = [] {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium cannot start");
        }
        return true;
    }();
    (void)started;
}

}  // namespace

std::optional<std::string> FromHex(std::string_view hex, size_t bytes) {
    if (hex.size() != bytes * 2) {
        return std::nullopt;
    }
    std::string raw(bytes, '\0');
    size_t length = 0;
    // With no ignore list, separators such as ':' or a space are refused. Comparing length catches
    // a parse that stopped early.
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), hex.data(), hex.size(),
                       nullptr, &length, nullptr) != 0 ||
        length != bytes) {
        return std::nullopt;
    }
    return raw;
}

std::string ToHex(std::string_view bytes) {
    // One byte more for the terminating zero sodium_bin2hex writes, dropped below: 16 bytes need
    // 33 characters and return 32.
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    hex.pop_back();
    return hex;
}

bool SignatureHolds(std::string_view message, std::string_view publicKey, std::string_view signature) {
    StartSodium();
    // libsodium takes no length for the key or signature, so a shorter one would be read past its
    // end.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES) {
        return false;
    }
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

std::string BytesDigest(std::string_view bytes) {
    StartSodium();
    std::string digest(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), digest.size(),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
    return ToHex(digest);
}

std::string RandomToken() {
    StartSodium();
    std::string raw(16, '\0');
    randombytes_buf(raw.data(), raw.size());
    return ToHex(raw);
}

}  // namespace board
