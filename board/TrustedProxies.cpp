/*
 * Decides which address stands for a request's sender. Add fills Networks, Trusts looks an address
 * up there, and ClientOf walks the forwarded entries with its help. Address turns IPv4 and IPv6
 * text into the same 16 bytes, so one prefix comparison serves both.
 */
#include "board/TrustedProxies.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace board {

namespace {

// The prefix every IPv4 address has as an IPv4-mapped IPv6 address.
constexpr std::array<uint8_t, 12> MAPPED_PREFIX = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
constexpr int MAPPED_BITS = 96;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The entries of the lists, left to right.
std::vector<std::string> Entries(const std::vector<std::string>& lists) {
    std::vector<std::string> entries;
    for (const std::string& list : lists) {
        size_t start = 0;
        // With <=, an empty list or one ending in a comma gives an empty entry, which ends the
        // walk in ClientOf.
        while (start <= list.size()) {
            const size_t comma = std::min(list.find(',', start), list.size());
            entries.push_back(Trimmed(list.substr(start, comma - start)));
            start = comma + 1;
        }
    }
    return entries;
}

bool InNetwork(const std::array<uint8_t, 16>& address, const std::array<uint8_t, 16>& network, int bits) {
    const int whole = bits / 8;
    if (std::memcmp(address.data(), network.data(), static_cast<size_t>(whole)) != 0) {
        return false;
    }
    const int rest = bits % 8;
    // Needed at 128 bits, where the next byte would lie past the end of the array.
    if (rest == 0) {
        return true;
    }
    const auto mask = static_cast<uint8_t>(0xff << (8 - rest));
    return (address[static_cast<size_t>(whole)] & mask) == (network[static_cast<size_t>(whole)] & mask);
}

}  // namespace

std::optional<std::array<uint8_t, 16>> TrustedProxies::Address(const std::string& text) {
    std::array<uint8_t, 16> bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        std::memcpy(bytes.data(), MAPPED_PREFIX.data(), MAPPED_PREFIX.size());
        std::memcpy(bytes.data() + MAPPED_PREFIX.size(), &v4, sizeof v4);
        return bytes;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(bytes.data(), &v6, sizeof v6);
        return bytes;
    }
    return std::nullopt;
}

bool TrustedProxies::Add(const std::string& text) {
    const size_t slash = text.find('/');
    const std::string addressText = text.substr(0, slash);
    const auto address = Address(addressText);
    if (!address) {
        return false;
    }
    const bool v4 = addressText.find(':') == std::string::npos;
    int bits = v4 ? 32 : 128;
    if (slash != std::string::npos) {
        const char* first = text.data() + slash + 1;
        const char* last = text.data() + text.size();
        // from_chars accepts a minus sign and stops at the first character that is no digit, hence
        // the tests for a negative count and for text left over, as in "8x".
        const auto [end, error] = std::from_chars(first, last, bits);
        if (error != std::errc() || end != last || first == last || bits < 0 || bits > (v4 ? 32 : 128)) {
            return false;
        }
    }
    Networks.push_back({*address, v4 ? MAPPED_BITS + bits : bits});
    return true;
}

bool TrustedProxies::Trusts(const std::string& text) const {
    const auto address = Address(text);
    if (!address) {
        return false;
    }
    for (const Network& network : Networks) {
        if (InNetwork(*address, network.bytes, network.bits)) {
            return true;
        }
    }
    return false;
}

std::string TrustedProxies::ClientOf(const std::string& peer,
                                     const std::vector<std::string>& forwardedFor) const {
    std::string client = peer;
    if (!Trusts(peer)) {
        return client;
    }
    const std::vector<std::string> entries = Entries(forwardedFor);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!Address(*entry)) {
            break;
        }
        client = *entry;
        if (!Trusts(client)) {
            break;
        }
    }
    return client;
}

}  // namespace board
