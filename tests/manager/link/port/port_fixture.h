#pragma once

#include "platform/core/bytes.h"
#include "platform/messages/message_window.h"
#include "tests/manager/fixtures/port/running_port.h"
#include "tests/rig/line/fake_line.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::manager {

using namespace std::chrono_literals;

inline QByteArray Frame(const char* hex)
{
    return modbus::WithCrc(QByteArray::fromHex(hex));
}

/// A port on a line whose far end answers within the call that sends, so that no load can cause a time-out.
class PortTest : public testing::Test {
protected:
    /// Gives the bytes that answer the line's nth request, counted from 0.
    using Responder = std::function<QByteArray(const QByteArray& request, int nth)>;

    /// Every word read is the register's address.
    static QByteArray GoodReply(const QByteArray& request, int /*nth*/ = 0)
    {
        switch (request[1]) {
        case 3:
            return modbus::WithCrc(request.first(2) + char(2 * request[5]) + request.sliced(2, 2).repeated(request[5]));
        case 16:
            return modbus::WithCrc(request.first(6));
        default:
            return request;
        }
    }
    static QByteArray Silence(const QByteArray&, int) { return {}; }
    static QByteArray Refusal(const QByteArray& request, int /*nth*/ = 0)
    {
        return modbus::WithCrc(request.first(1) + char(request[1] | 0x80) + char(2));
    }

    void Start(Responder responder = GoodReply)
    {
        clock.SetSpeed(50);
        peer.onBytes = [this, responder](const QByteArray& bytes) { Answer(bytes, responder); };
        if (answerWhenRtsDrops) {
            // A keyed radio hears nothing back while it transmits.
            peer.onRts = [this, onRts = peer.onRts](bool on) {
                if (onRts)
                    onRts(on);
                if (!on && !FHeld.isEmpty())
                    line.Receive(std::exchange(FHeld, {}));
            };
        }
        line.SetPeer(peer);
        port.emplace(line, settings);
        Port().SetWindows(window.Handle(), window.Handle());
        unit = port->AddUnit(1);
    }
    TModbusPort& Port() { return **port; }
    void Attach() { port->Attach(unit); }
    TRegClass& Reg(int index) { return unit->Map()[index]; }
    void EndSession(const POnlineUnit& which, SessionEnd how)
    {
        port->Command({TM_END_SESSION, which->Id(), how}, &NamedEvents::UnitDisconnected);
    }

    std::vector<QByteArray> Requests() const
    {
        const std::scoped_lock lock(FMutex);
        return FRequests;
    }
    /// How many requests each write to the line held.
    std::vector<int> Bursts() const
    {
        const std::scoped_lock lock(FMutex);
        return FBursts;
    }
    std::vector<int> Addresses() const
    {
        std::vector<int> addresses;
        for (const QByteArray& request : Requests())
            addresses.push_back(ReadBigEndian<std::uint16_t>(request, 2));
        return addresses;
    }
    bool AwaitRequests(std::size_t count)
    {
        return test::WaitFor([&] { return Requests().size() >= count; });
    }
    static bool AwaitRead(const TRegClass& field)
    {
        return test::WaitFor([&] { return !field.ReadQueued() && !field.BackgroundReadQueued(); });
    }

    /// The lParams of the messages that have come so far.
    std::vector<MessageParam> Posted(MessageNumber number, std::optional<MessageParam> wParam = {})
    {
        return test::PostedParams(messages, number, wParam);
    }
    std::vector<MessageParam> Errors(PortError error) { return Posted(WM_PORT_ERROR, PortErrorParam{1, error}.Pack()); }
    /// Also waits until the port has finished what it is doing.
    MessageParam Statistic(MessageNumber statistic)
    {
        port->Command({TM_CLEAR_PORT_QUEUE, -1, 1}, &NamedEvents::PortQueueCleared);
        const std::size_t before = Posted(statistic).size();
        Port().Post({TM_STATS_ON});
        return test::WaitFor([&] { return Posted(statistic).size() > before; }) ? Posted(statistic).back() : -1;
    }

private:
    void Answer(QByteArray bytes, const Responder& responder)
    {
        const std::scoped_lock lock(FMutex);
        FBursts.push_back(0);
        while (!bytes.isEmpty()) {
            const auto at = [&](int offset) { return ReadBigEndian<std::uint8_t>(bytes, offset); };
            const int size = at(1) == 16 ? 9 + at(6) : at(1) == 17 ? 4 : at(1) >= 20 ? 5 + at(2) : 8;
            const QByteArray reply = responder(bytes.first(size), static_cast<int>(FRequests.size()));
            if (answerWhenRtsDrops)
                FHeld += reply;
            else
                line.Receive(reply);
            FRequests.push_back(bytes.first(size));
            ++FBursts.back();
            bytes.remove(0, size);
        }
    }

    mutable std::mutex FMutex;
    std::vector<QByteArray> FRequests;
    std::vector<int> FBursts;
    QByteArray FHeld;

protected:
    TestClock clock;
    TPortSettings settings{.packetTimeout = 100ms, .packetRetries = 2, .retryTimeout = 100ms, .asynchronous = false};
    rig::TFakeLine::Peer peer;
    /// The far end answers once RTS drops, as a unit behind a keyed radio does.
    bool answerWhenRtsDrops = false;
    rig::TFakeLine line;
    std::vector<Message> messages;
    TMessageWindow window{[this](const Message& message) { messages.push_back(message); }};
    std::optional<test::TRunningPort> port;
    POnlineUnit unit;
};

} // namespace telvo::manager
