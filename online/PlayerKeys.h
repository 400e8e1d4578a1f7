#pragma once
// The player's own Ed25519 key pair, which signs every replay sent to a
// world table: the table ties a name to the first key that used it. Made
// on first use and kept in the save folder as Player.key, readable by the
// player only; copying that file to another machine takes the name along.
#include <string>
#include <string_view>

namespace online {

inline constexpr const char* PLAYER_KEY_FILE = "Player.key";

class PlayerKeys {
public:
    // Reads `folder`/Player.key, or makes a new pair and saves it there.
    // Throws platform::PlatformError when neither can be done, and
    // OnlineError when the file holds no key.
    static PlayerKeys LoadOrMake(const std::string& folder);

    // 64 hex digits.
    std::string PublicHex() const;
    // The signature of `message`, 128 hex digits.
    std::string SignHex(std::string_view message) const;

private:
    explicit PlayerKeys(std::string secret);
    std::string Secret;  // libsodium's 64-byte secret key, the public key in its second half
};

}  // namespace online
