#include "tests/rig/unit/checks/master.h"
#include "tests/support/wait.h"

#include <QElapsedTimer>

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;

struct UnitRadio : WithMaster {
    UnitRadio() : WithMaster({.withSignals = true}) {}
};

TEST_F(UnitRadio, GrantsCtsLateEchoesAndAnswersUnderItsCarrier)
{
    line.SetRts(false);
    unit.UseRadio({.ctsDelay = 40ms, .echo = true});
    EXPECT_FALSE(line.Signals().cts);

    QElapsedTimer timer;
    timer.start();
    line.SetRts(true);
    ASSERT_TRUE(test::WaitFor([&] { return line.Signals().cts; }));
    EXPECT_GE(timer.elapsed(), 40);

    const QByteArray request = WithCrc(Hex("01 03 0800 0001"));
    Send(request);
    EXPECT_EQ(Receive(request.size()), request);
    unit.WaitForFrames(1);
    EXPECT_EQ(line.ReadAvailable().Value(), "");

    line.SetRts(false);
    ASSERT_TRUE(test::WaitFor([&] { return line.Signals().dcd; }));
    EXPECT_EQ(Receive(7), WithCrc(Hex("01 03 02 0100")));
    EXPECT_TRUE(test::WaitFor([&] { return !line.Signals().dcd; }));
}

} // namespace
} // namespace telvo::rig
