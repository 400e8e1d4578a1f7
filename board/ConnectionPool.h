#pragma once
// Connections to the board's database shared by the serving threads and the
// job runner: each call of the store takes one for itself and gives it back.
// Connections are opened when first needed, up to `most`; a caller beyond
// that waits for one to come back.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "board/SqlConnection.h"

namespace board {

class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<SqlConnection>()>;
    ConnectionPool(Opener open, size_t most);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection& operator*() const { return *Connection; }
        SqlConnection* operator->() const { return Connection.get(); }

    private:
        ConnectionPool& Pool;
        std::unique_ptr<SqlConnection> Connection;
    };

    Lease Take();

private:
    void GiveBack(std::unique_ptr<SqlConnection> connection);

    Opener Open;
    size_t Most;
    size_t Opened = 0;
    std::mutex Lock;
    std::condition_variable Returned;
    std::vector<std::unique_ptr<SqlConnection>> Idle;
};

}  // namespace board
