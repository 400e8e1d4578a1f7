#pragma once
// Who sent a replay: the game signs each file it sends with the player's
// Ed25519 key, and puts the public key and the signature beside it, in hex,
// in the headers X-Tarvex-Key and X-Tarvex-Signature.
#include <optional>
#include <string>
#include <string_view>

namespace board {

inline constexpr const char* KEY_HEADER = "X-Tarvex-Key";
inline constexpr const char* SIGNATURE_HEADER = "X-Tarvex-Signature";

// The bytes of a hex text of exactly `bytes` bytes, or none.
std::optional<std::string> FromHex(std::string_view hex, size_t bytes);
std::string ToHex(std::string_view bytes);

// Whether `signature` (64 bytes) is `publicKey`'s (32 bytes) over `message`.
bool SignatureHolds(std::string_view message, std::string_view publicKey, std::string_view signature);

// A digest of a replay file's bytes (BLAKE2b-256, hex).
std::string BytesDigest(std::string_view bytes);

// 16 random bytes in hex, for tokens.
std::string RandomToken();

}  // namespace board
