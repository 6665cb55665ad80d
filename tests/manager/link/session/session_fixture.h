#pragma once

#include "datalib/telvo_lib.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "tests/manager/fixtures/session/manager_fixture.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::manager {

using namespace std::chrono_literals;
using test::WaitFor;
using testing::ElementsAre;

/// Has a port give up on a silent unit soon.
inline void Impatient(TPortSettings& port)
{
    port.packetTimeout = 3s;
    port.packetRetries = 1;
    port.retryTimeout = 100ms;
}

/// With a client of the library in the same process.
class SessionTest : public testing::Test, public test::TManagerFixture {
protected:
    SessionTest() { SetLogOptions({.debugLevel = 5}); }

    int IndexOf(const QString& point) const { return GetUAFIndex(unitNumber, point); }
    void Subscribe(const QString& point) { clients.AddClientUaf(unitNumber, IndexOf(point), client.Handle()); }
    void Unsubscribe(const QString& point) { clients.RemoveClientUaf(unitNumber, IndexOf(point), client.Handle()); }
    bool Shows(QString point, float value, int status = 0) const
    {
        int index = 0;
        std::uint8_t stored = 0;
        return ReadUAFValue(unitNumber, index, point, stored) == value && stored == status;
    }
    bool WasSent(const char* hex) const
    {
        return std::ranges::count(remote.Frames(), QByteArray::fromHex(hex), &rig::Frame::request) > 0;
    }
    /// Runs `action` from inside the wait that follows a line of the log.
    void OnLogged(const QString& text, std::function<void()> action)
    {
        const auto link = std::make_shared<QMetaObject::Connection>();
        *link = QObject::connect(&ScreenLog(), &TScreenLog::LineAdded, &units, [=, this](const QString& line) {
            if (line.contains(text) && QObject::disconnect(*link))
                Timer::SingleShot(0ms, &units, action);
        });
    }

    std::vector<TUnitStatus> statuses;
    int newValues = 0;
    TMessageWindow client{[this](const Message& message) {
        if (message.number == GetUnitStatusID())
            statuses.push_back(static_cast<TUnitStatus>(message.lParam));
        newValues += message.number == GetNewUAFValueID();
    }};
};

} // namespace telvo::manager
