/*
 * Lends connections to threads: Take reuses an idle one, opens one while Opened is below Most, or
 * blocks; the lease's destructor puts it back and wakes one waiter.
 */
#include "board/ConnectionPool.h"

namespace board {

ConnectionPool::ConnectionPool(Opener open, size_t most) : Open(std::move(open)), Most(most) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
    : Pool(pool), Connection(std::move(connection)) {}

ConnectionPool::Lease::~Lease() { Pool.GiveBack(std::move(Connection)); }

ConnectionPool::Lease ConnectionPool::Take() {
    std::unique_lock guard(Lock);
    Returned.wait(guard, [this] { return !Idle.empty() || Opened < Most; });
    if (!Idle.empty()) {
        std::unique_ptr<SqlConnection> connection = std::move(Idle.back());
        Idle.pop_back();
        return Lease(*this, std::move(connection));
    }
    // The slot is counted before the lock is released, so that other threads cannot exceed Most
    // while this one still connects; a failed opening gives it back.
    ++Opened;
    guard.unlock();
    try {
        return Lease(*this, Open());
    } catch (...) {
        guard.lock();
        --Opened;
        Returned.notify_one();
        throw;
    }
}

void ConnectionPool::GiveBack(std::unique_ptr<SqlConnection> connection) {
    {
        std::lock_guard guard(Lock);
        Idle.push_back(std::move(connection));
    }
    Returned.notify_one();
}

}  // namespace board
