/*
 * Loads or makes a libsodium signing key and signs with it. The constructor is private, so keys
 * come from LoadOrMake, which starts libsodium before using it. The same FileLock covers the look
 * for the file, the making of a key and the write, so these steps belong together. The object
 * holds the secret key alone and takes the public one from it.
 */
#include "online/PlayerKeys.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "files/DurableFile.h"
#include "online/OnlineError.h"

namespace online {

namespace {

void StartSodium() {
    // Only a negative result is a failure; 1 means that libsodium was already started, so repeated
    // calls are fine.
    if (sodium_init() < 0) {
        throw OnlineError("libsodium cannot start");
    }
}

std::string Hex(std::string_view bytes) {
    // Two digits a byte and the closing zero that libsodium writes: 32 bytes need 65 characters,
    // and pop_back leaves 64.
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    hex.pop_back();
    return hex;
}

// A new key file is made readable by its owner alone before anything is
// written into it; the durable write keeps those permissions.
void MakePrivateFile(const std::string& path) {
    // O_EXCL makes the call fail when the file exists, so an existing one is left alone here, and
    // EEXIST counts as success.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EEXIST) {
        throw platform::PlatformError(path + ": cannot be made: " + std::strerror(errno));
    }
    if (descriptor >= 0) {
        close(descriptor);
    }
}

}  // namespace

PlayerKeys::PlayerKeys(std::string secret) : Secret(std::move(secret)) {}

PlayerKeys PlayerKeys::LoadOrMake(const std::string& folder) {
    StartSodium();
    const std::string path = folder + "/" + PLAYER_KEY_FILE;
    FileLock lock(path);
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::string secret;
        // Room for one byte too many shows a file that is too long: 63 and 65 bytes are both
        // refused. Such a file is reported, not replaced by a new key, which the table would not
        // know.
        secret.resize(crypto_sign_SECRETKEYBYTES + 1);
        in.read(secret.data(), static_cast<std::streamsize>(secret.size()));
        if (in.gcount() != crypto_sign_SECRETKEYBYTES) {
            throw OnlineError(path + " holds no key (" + std::to_string(in.gcount()) + " bytes)");
        }
        secret.resize(crypto_sign_SECRETKEYBYTES);
        return PlayerKeys(secret);
    }
    std::string publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    std::string secret(crypto_sign_SECRETKEYBYTES, '\0');
    // The call needs a place for the public key, but it is not saved: the secret key's second half
    // repeats it.
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secret.data()));
    MakePrivateFile(path);
    WriteFileDurably(lock, secret);
    return PlayerKeys(secret);
}

std::string PlayerKeys::PublicHex() const {
    // The last 32 of the 64 bytes, from offset 32.
    return Hex(std::string_view(Secret).substr(crypto_sign_SECRETKEYBYTES - crypto_sign_PUBLICKEYBYTES));
}

std::string PlayerKeys::SignHex(std::string_view message) const {
    std::string signature(crypto_sign_BYTES, '\0');
    // Detached means the signature alone, without the message. Its length is fixed at 64 bytes, so
    // no length is asked back.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(Secret.data()));
    return Hex(signature);
}

}  // namespace online
