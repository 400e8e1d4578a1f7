#pragma once
// The game's HTTP talk with a world table, through libcurl: short timeouts,
// http and https only, no redirects followed, and an answer read up to a
// cap, so that a slow or hostile server costs the game little.
#include <string>
#include <utility>
#include <vector>

namespace online {

struct HttpAnswer {
    long status = 0;
    std::string body;
    // The Retry-After header as it came; empty without one.
    std::string retryAfter;
};

class BoardConnection {
public:
    // `boardUrl` is the table's address, e.g. "http://127.0.0.1:8080".
    explicit BoardConnection(std::string boardUrl);

    // Throw OnlineError when no answer comes.
    HttpAnswer Get(const std::string& path) const;
    HttpAnswer Post(const std::string& path, const std::string& body, const std::string& contentType,
                    const std::vector<std::pair<std::string, std::string>>& headers) const;

    const std::string& Url() const { return BoardUrl; }

private:
    HttpAnswer Send(const std::string& path, const std::string* body, const std::string& contentType,
                    const std::vector<std::pair<std::string, std::string>>& headers) const;
    std::string BoardUrl;
};

}  // namespace online
