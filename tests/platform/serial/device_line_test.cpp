#include "platform/serial/device_line.h"

#include "tests/rig/line/pseudo_terminal.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/wait.h"

#include <QSocketNotifier>

#include <gmock/gmock.h>

#include <future>
#include <sys/eventfd.h>

namespace telvo {
namespace {

using namespace std::chrono_literals;
using rig::TPseudoTerminal;
using test::Patience;
using testing::HasSubstr;

struct DeviceLine : testing::Test {
    void SetUp() override
    {
        peer.emplace().InstallAs(1);
        line.Open(1, {}).OrThrow();
    }

    std::optional<TPseudoTerminal> peer;
    TDeviceLine line;
};

TEST_F(DeviceLine, CarriesEveryByteValueBothWaysBeyondItsBuffers)
{
    QByteArray bytes;
    for (int index = 0; index < 200'000; ++index)
        bytes += static_cast<char>(index + index / 256);

    auto heard = std::async(std::launch::async, [&] { return peer->Read(bytes.size()); });
    EXPECT_TRUE(line.Write(bytes, Patience));
    EXPECT_TRUE(heard.get() == bytes);

    peer->Write(bytes.first(256));
    for (const char expected : bytes.first(256))
        ASSERT_EQ(line.Read(Patience, 1).Value(), QByteArray(1, expected));
    EXPECT_EQ(line.Read(5ms).Value(), "");
    EXPECT_FALSE(line.Write(bytes, 5ms)) << "nobody reads";
}

TEST_F(DeviceLine, RefusesWhatItCannotOpen)
{
    EXPECT_EQ(SerialDevicePath(4), "/dev/ttyS3");
    test::WriteFile("telvo.ini", "[devices]\ncom1=" + peer->Path().toUtf8() + "\nCOM2=/dev/null\nCOM3=/no/such\n");
    const std::tuple<int, LineSettings, const char*> cases[] = {
        {1, {}, "in use"},  {2, {}, "not a serial device"},    {3, {}, "COM3 (/no/such)"},
        {0, {}, "no COM0"}, {1, {.baudRate = 0}, "baud rate"}, {1, {.dataBits = 9}, "data bits"}};
    for (const auto& [comNumber, settings, reason] : cases) {
        TDeviceLine other;
        EXPECT_THAT(other.Open(comNumber, settings).Message().toStdString(), HasSubstr(reason));
        EXPECT_FALSE(other.IsOpen());
    }
    EXPECT_TRUE(peer->Dtr()) << "a refused open must not disturb the line's owner";
}

TEST_F(DeviceLine, IsExclusiveAmongProcessesUntilItsOwnerDies)
{
    line.Close();
    test::TProcess owner("line_user");
    ASSERT_EQ(owner.ReadLine(), "open");
    EXPECT_FALSE(line.Open(1, {}));
    owner.Kill();
    EXPECT_TRUE(line.Open(1, {}));
}

TEST_F(DeviceLine, WithoutSignalsIsClearToSendAndHangsUpBySpeedZero)
{
    EXPECT_FALSE(line.HasSignals());
    EXPECT_EQ(line.Signals(), (LineSignals{.cts = true, .dsr = true}));

    const LineSettings unusual{.baudRate = 14400, .stopBits = 2, .hardwareFlow = true};
    line.SetDtr(false);
    ASSERT_TRUE(line.Configure(unusual));
    EXPECT_EQ(peer->Settings().baudRate, 0);
    line.SetDtr(true);
    EXPECT_EQ(peer->Settings(), unusual);
    line.Close();
    EXPECT_FALSE(peer->Dtr());
}

TEST_F(DeviceLine, DiscardsStaleInputButNothingAlreadySent)
{
    peer->Write("stale");
    ASSERT_EQ(line.WaitForInput(Patience), LineWait::Ready);
    ASSERT_TRUE(line.Write("sent", Patience));
    line.DiscardInput();
    line.DiscardOutput();
    EXPECT_EQ(line.ReadAvailable().Value(), "");
    EXPECT_EQ(peer->Read(4), "sent");
}

TEST_F(DeviceLine, AWaitEndsOnAWakeAnotherDescriptorOrAClose)
{
    const auto read = [&] { return std::async(std::launch::async, [&] { return line.Read(1h); }); };
    auto woken = read();
    line.Wake();
    EXPECT_EQ(woken.get().Value(), "");
    EXPECT_EQ(line.WaitForInput(1ms), LineWait::TimedOut) << "the wake is used up";

    const TFileDescriptor queue(::eventfd(1, EFD_CLOEXEC));
    EXPECT_EQ(line.WaitForInput(Patience, queue.Get()), LineWait::Woken);

    auto closed = read();
    EXPECT_EQ(closed.wait_for(20ms), std::future_status::timeout);
    line.Close();
    EXPECT_FALSE(closed.get());
}

TEST_F(DeviceLine, ServesAnEventLoopAcrossReopeningAndReportsALostDeviceOnce)
{
    QByteArray received;
    int failures = 0;
    const QSocketNotifier notifier(line.Descriptor(), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        const Result<QByteArray> bytes = line.ReadAvailable();
        received += bytes.ValueOr({});
        failures += !bytes;
    });
    line.Close();
    ASSERT_TRUE(line.Open(1, {}));
    peer->Write("RING");
    ASSERT_TRUE(test::WaitFor([&] { return received == "RING"; }));

    peer.reset();
    ASSERT_TRUE(test::WaitFor([&] { return failures > 0; }));
    test::PumpFor(20ms);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(line.Read(Patience));
    EXPECT_FALSE(line.Write("AT", Patience));
}

TEST(WiredLine, SharesSettingsSignalsAndErrorsWithItsPeer)
{
    TPseudoTerminal peer(TPseudoTerminal::Wiring::WithSignals);
    peer.InstallAs(1);
    peer.InjectError(LineError::Overrun);
    test::TProcess user("line_user", {}, {.environment = rig::LineShimEnvironment()});
    ASSERT_EQ(user.ReadLine(), "open");
    EXPECT_EQ(peer.Settings(), (LineSettings{.baudRate = 1200, .dataBits = 7, .parity = Parity::Even}));
    EXPECT_EQ(peer.RtsRises(), 0);

    user.Ask("key");
    EXPECT_TRUE(peer.Rts());
    user.Ask("hang up");
    EXPECT_EQ(peer.DtrDrops(), 1);

    EXPECT_EQ(user.Ask("signals"), "CTS DSR ok");
    peer.SetSignal(&LineSignals::cts, false);
    peer.SetSignal(&LineSignals::dcd, true);
    EXPECT_EQ(user.Ask("signals"), "DSR DCD ok");
    peer.SetSignal(&LineSignals::ring, true);
    EXPECT_EQ(user.Ask("signals"), "DSR DCD RI ok");

    EXPECT_EQ(user.Ask("error"), "0ok") << "errors from before the opening do not count";
    for (const int code : {1, 2, 3, 4, 9}) {
        peer.InjectError(static_cast<LineError>(code));
        EXPECT_EQ(user.Ask("error"), QString("%1ok").arg(code));
    }

    EXPECT_TRUE(peer.Dtr());
    user.Kill();
    EXPECT_FALSE(peer.Dtr());
}

} // namespace
} // namespace telvo
