#include "manager/link/port/frames.h"
#include "tests/manager/fixtures/port/running_port.h"
#include "tests/rig/line/fake_line.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

// A radio that echoes what it sends, and a unit that answers the moment the channel is free: RTS is dropped. Flushed
// or not, what came while RTS was raised is not the reply.
TEST(AcceptanceRadio, AKeyedRadiosEchoIsNeverTheReplyWhetherItIsFlushedOrNot)
{
    for (const auto& [flush, baudRate] : {std::pair{true, 9600}, {false, 9600}, {true, 38400}, {false, 38400}}) {
        SCOPED_TRACE(testing::Message() << (flush ? "flushed at " : "not flushed at ") << baudRate);
        rig::TFakeLine line;
        std::atomic<int> requests = 0;
        std::atomic<bool> answerDue = false;
        line.SetSignal(&LineSignals::cts, false);
        line.SetPeer({.onBytes =
                          [&](const QByteArray& bytes) {
                              line.Receive(bytes);
                              ++requests;
                              answerDue = true;
                          },
                      .onRts =
                          [&](bool on) {
                              line.SetSignal(&LineSignals::cts, on);
                              if (!on && answerDue.exchange(false))
                                  line.Receive(modbus::WithCrc(QByteArray::fromHex("01 03 02 0700")));
                          },
                      .silentHalfCharacters = 0});
        const TPortSettings settings{.type = PortType::RadioModem,
                                     .baudRate = baudRate,
                                     .packetTimeout = 100ms,
                                     .packetRetries = 2,
                                     .retryTimeout = 100ms,
                                     .asynchronous = false,
                                     .transmitFlow = true,
                                     .rtsHold = 10ms,
                                     .radioFlush = flush};
        test::TRunningPort port(line, settings);
        const POnlineUnit unit = port.AddUnit(1);
        TRegClass& dialMethod = unit->Map()[reg::DialMethod];
        dialMethod.QueueRead();
        port.Attach(unit);

        ASSERT_TRUE(test::WaitFor([&] { return !dialMethod.ReadQueued(); }));
        EXPECT_EQ(dialMethod.AsInteger(), 7);
        EXPECT_EQ(requests, 1);
    }
}

} // namespace
} // namespace telvo::manager
