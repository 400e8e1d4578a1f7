/*
 * Binds the port on the test's thread, so the address is known at once, and serves requests on a
 * second thread until destruction.
 */
#include "support/StandInBoard.h"

#include <chrono>
#include <stdexcept>

StandInBoard::StandInBoard(const std::function<void(httplib::Server&)>& routes) {
    routes(server);
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        throw std::runtime_error("the stand-in board has no port");
    }
    url = "http://127.0.0.1:" + std::to_string(port);
    listening = std::thread([this] { server.listen_after_bind(); });
    // Returns only once the server runs, so the test's first request finds it listening.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

StandInBoard::~StandInBoard() {
    // Stopping ends the listening call; without it join would wait forever.
    server.stop();
    listening.join();
}
