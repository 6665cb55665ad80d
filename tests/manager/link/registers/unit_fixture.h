#pragma once

#include "manager/base/core/message_box.h"
#include "manager/link/registers/unit_entry.h"
#include "platform/core/bytes.h"

#include <gmock/gmock.h>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace telvo::manager {

/// Stands in for a port: keeps what registers hand in until the test takes it.
class TRecordingQueue : public TRequestQueue {
public:
    struct Request {
        RegisterTarget target;
        std::optional<ReadKind> read;
        Bytes value;
    };

    bool QueueRead(const RegisterTarget& target, ReadKind kind) override
    {
        const std::scoped_lock lock(FMutex);
        const bool replaced = kind != ReadKind::Background && Remove(target.index, ReadKind::Background);
        FRequests.push_back({target, kind});
        return replaced;
    }

    bool QueueWrite(const RegisterTarget& target, ByteSpan value, bool writeWasPending) override
    {
        const std::scoped_lock lock(FMutex);
        const bool replaced = writeWasPending && Remove(target.index, ReadKind::Normal);
        FRequests.push_back({target, std::nullopt, Bytes(value.begin(), value.end())});
        return replaced;
    }

    std::vector<Request> Take()
    {
        const std::scoped_lock lock(FMutex);
        return std::exchange(FRequests, {});
    }

private:
    bool Remove(int index, ReadKind kind)
    {
        return std::erase_if(FRequests, [&](const Request& r) { return r.target.index == index && r.read == kind; });
    }

    std::mutex FMutex;
    std::vector<Request> FRequests;
};

/// An offline unit on Comm 2, and an operator who always gives the same answer.
class UnitFixture : public testing::Test {
protected:
    static constexpr int UnitNumber = 7;

    POnlineUnit NewUnit(int number = UnitNumber + 1)
    {
        POnlineUnit entry = TUnitEntry::Create(number, {nullptr, &queue});
        entry->SetPortIndex(1);
        entry->SetSlaveAddress(9);
        entry->SetState(UnitState::Offline);
        return entry;
    }

    void GoOnline()
    {
        unit->SetState(UnitState::Online);
        map.ReleaseHeldWrites();
    }

    /// As if the unit had answered a read with these bytes, followed by zeros.
    void Hear(int index, Bytes bytes)
    {
        bytes.resize(map[index].Length());
        map[index].ReadAnswered(bytes, ReadKind::Normal);
    }

    void HearText(int index, const QByteArray& text) { Hear(index, Bytes(text.begin(), text.end())); }

    void HearFloat(int index, float number)
    {
        Bytes bytes;
        AppendBigEndian<float>(bytes, number);
        Hear(index, bytes);
    }

    TRecordingQueue queue;
    POnlineUnit unit = NewUnit(UnitNumber);
    TTelvoMap& map = unit->Map();

    BoxResult answer = BoxResult::Yes;
    std::vector<MessageBoxRequest> boxes;
    TMessageBoxHost host{[this](const MessageBoxRequest& box) {
        boxes.push_back(box);
        return answer;
    }};
};

} // namespace telvo::manager
