#pragma once
// A world table the test scripts: an HTTP server on a free port of
// 127.0.0.1 answering with the test's own handlers, so that the game's side
// meets answers no real table gives (hostile texts, a rate limit).
#include <httplib.h>

#include <functional>
#include <string>
#include <thread>

class StandInBoard {
public:
    // `routes` adds the handlers before the first request can come.
    explicit StandInBoard(const std::function<void(httplib::Server&)>& routes);
    ~StandInBoard();
    StandInBoard(const StandInBoard&) = delete;
    StandInBoard& operator=(const StandInBoard&) = delete;

    const std::string& Url() const { return url; }

private:
    httplib::Server server;
    std::string url;
    std::thread listening;
};
