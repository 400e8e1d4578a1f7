#pragma once
// Who a request comes from when the board stands behind reverse proxies
// that end TLS: a peer named with --trusted-proxy (an address, or a network
// as ADDRESS/BITS) speaks for the client in X-Forwarded-For; any other peer
// is the client itself, whatever header it sends, so that nobody can step
// around the rate limit by writing the header.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace board {

class TrustedProxies {
public:
    // Adds "192.0.2.7", "2001:db8::1", "10.0.0.0/8" or "fd00::/8"; false
    // when the text is none of these.
    bool Add(const std::string& text);
    bool Empty() const { return Networks.empty(); }
    bool Trusts(const std::string& address) const;

    // The client's address. The peer's own unless it is trusted; then the
    // X-Forwarded-For lists (each "client, proxy1, proxy2", in the order
    // the headers came) are read from the right, past the trusted proxies,
    // to the first address that is not one. A malformed entry stops the
    // walk at the last address read before it.
    std::string ClientOf(const std::string& peer, const std::vector<std::string>& forwardedFor) const;

private:
    struct Network {
        std::array<uint8_t, 16> bytes{};  // IPv4 as ::ffff:a.b.c.d
        int bits = 0;                     // of the 128
    };
    static std::optional<std::array<uint8_t, 16>> Address(const std::string& text);

    std::vector<Network> Networks;
};

}  // namespace board
