// Who a request comes from behind reverse proxies: X-Forwarded-For counts
// only when a trusted proxy sends it, and only up to the first address that
// no trusted proxy wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/TrustedProxies.h"

namespace {

// An element of forwardedFor is the value of one header and may itself be a comma-separated list;
// two elements stand for a header sent twice. The last field is the address ClientOf must return.
struct ClientCase {
    const char* what;
    std::vector<std::string> trusted;
    std::string peer;
    std::vector<std::string> forwardedFor;
    std::string client;
};

TEST(TrustedProxiesTest, TheClientIsTheFirstAddressFromTheRightThatNoTrustedProxyIs) {
    const std::vector<ClientCase> cases = {
        {"no proxy trusted: the header is the client's own word",
         {},
         "198.51.100.9",
         {"203.0.113.5"},
         "198.51.100.9"},
        {"an untrusted peer cannot name another client",
         {"10.0.0.1"},
         "198.51.100.9",
         {"203.0.113.5"},
         "198.51.100.9"},
        {"a trusted peer names the client", {"10.0.0.1"}, "10.0.0.1", {"203.0.113.5"}, "203.0.113.5"},
        {"a client's forged entry on the left is passed over",
         {"10.0.0.1"},
         "10.0.0.1",
         {"192.0.2.66, 203.0.113.5"},
         "203.0.113.5"},
        {"a chain of trusted proxies, in a network",
         {"10.0.0.0/8"},
         "10.0.0.1",
         {"203.0.113.5, 10.1.2.3, 10.9.9.9"},
         "203.0.113.5"},
        {"headers sent twice read as one list",
         {"10.0.0.0/8"},
         "10.0.0.1",
         {"203.0.113.5", "10.1.2.3"},
         "203.0.113.5"},
        {"a trusted peer without the header is the client", {"10.0.0.1"}, "10.0.0.1", {}, "10.0.0.1"},
        {"a malformed entry stops the walk",
         {"10.0.0.0/8"},
         "10.0.0.1",
         {"203.0.113.5, bogus, 10.1.2.3"},
         "10.1.2.3"},
        {"only malformed entries: the peer", {"10.0.0.1"}, "10.0.0.1", {"unknown"}, "10.0.0.1"},
        {"IPv6 proxies and clients", {"fd00::/8"}, "fd00::1", {"2001:db8::7, fd12::3"}, "2001:db8::7"},
        {"a /24 ends where it ends", {"192.168.1.0/24"}, "192.168.2.1", {"203.0.113.5"}, "192.168.2.1"},
        {"a network that is not on a byte boundary",
         {"172.16.0.0/12"},
         "172.31.255.254",
         {"203.0.113.5"},
         "203.0.113.5"},
        {"just outside that network", {"172.16.0.0/12"}, "172.32.0.1", {"203.0.113.5"}, "172.32.0.1"},
        {"every entry trusted: the leftmost", {"10.0.0.0/8"}, "10.0.0.1", {"10.0.0.7, 10.0.0.8"}, "10.0.0.7"},
    };
    for (const ClientCase& test : cases) {
        // Built anew for every row, so a network trusted in one row cannot change the next.
        board::TrustedProxies proxies;
        for (const std::string& proxy : test.trusted) {
            ASSERT_TRUE(proxies.Add(proxy)) << proxy;
        }
        EXPECT_EQ(proxies.ClientOf(test.peer, test.forwardedFor), test.client) << test.what;
    }
}

TEST(TrustedProxiesTest, OnlyAddressesAndNetworksAreTaken) {
    board::TrustedProxies proxies;
    // The prefix lengths 33 and 129 are one more than IPv4 and IPv6 addresses have bits. The last
    // entry ends in a space, which Add must refuse rather than trim.
    for (const char* bad : {"", "localhost", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/-1", "10.0.0.0/8x",
                            "::1/129", "1.2.3", "10.0.0.1 "}) {
        EXPECT_FALSE(proxies.Add(bad)) << "'" << bad << "'";
    }
    // Must come before the good entries, which go into the same object: a refused entry may leave
    // nothing behind.
    EXPECT_TRUE(proxies.Empty());
    for (const char* good : {"127.0.0.1", "::1", "0.0.0.0/0", "2001:db8::/32"}) {
        EXPECT_TRUE(proxies.Add(good)) << good;
    }
}

}  // namespace
