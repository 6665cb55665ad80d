#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace telvo::manager {

class TUnitEntry;
/// How everything names an open unit. Whoever holds one may use the entry and its map, from any thread.
using POnlineUnit = std::shared_ptr<TUnitEntry>;

/// A register's value as the unit holds it: big-endian.
using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

enum class ReadKind { Urgent, Normal, Background };

/// The register that a request is about.
struct RegisterTarget {
    POnlineUnit unit;
    int index = 0;
    std::uint16_t address = 0;
    int length = 0;
    std::uint8_t slaveAddress = 0;
};

/// Where registers hand in their requests: the port of their unit.
///
/// These are called from any thread WITH THE REGISTER'S LOCK HELD, so that a reply cannot overtake the flags.
/// Hence they must not wait for a transaction or use a register, and the port must not use a register
/// while it holds the lock of its queues.
class TRequestQueue {
public:
    virtual ~TRequestQueue() = default;

    /// An urgent or normal read takes the place of the register's unsent background read. True when it did.
    virtual bool QueueRead(const RegisterTarget& target, ReadKind kind) = 0;

    /// Takes the place of the register's unsent write and, when an earlier write is still pending, of its
    /// unsent urgent or normal read too. True when a read was removed.
    virtual bool QueueWrite(const RegisterTarget& target, ByteSpan value, bool writeWasPending) = 0;

    /// From now until `SendGatheredWrites`, the writes that this thread queues wait aside, so that the port can send
    /// none of them yet. A queue that sends in the order of the calls needs neither.
    virtual void GatherWrites() {}
    /// Puts the gathered writes at the head of the queue together, the first queued first.
    virtual void SendGatheredWrites() {}
};

/// Makes the writes queued on this thread while it lives reach the line in the order they were queued, whatever the
/// port's thread does meanwhile. Nothing is queued on a null queue, so it does nothing then.
class TWriteBatch {
public:
    explicit TWriteBatch(TRequestQueue* queue) : FQueue(queue)
    {
        if (FQueue)
            FQueue->GatherWrites();
    }
    ~TWriteBatch()
    {
        if (FQueue)
            FQueue->SendGatheredWrites();
    }
    TWriteBatch(const TWriteBatch&) = delete;
    TWriteBatch& operator=(const TWriteBatch&) = delete;

private:
    TRequestQueue* const FQueue;
};

} // namespace telvo::manager
