#include "tests/rig/line/pseudo_terminal.h"
#include "tests/rig/unit/checks/master.h"
#include "tests/support/process.h"

#include <QElapsedTimer>
#include <gmock/gmock.h>

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;
using testing::Each;
using testing::HasSubstr;

using UnitLine = WithMaster;

TEST(SimulatedUnit, ServesAnIndependentMaster)
{
    TSimulatedUnit unit({.slave = 7});
    unit.SetWord(0x0118, 600);
    unit.SetFloat(at::LadderVariable(3), 12.5);
    const auto poll = [&](const QString& options, const QStringList& values = {}) {
        const QStringList arguments = ("-m rtu -P none -a 7 -0 -1 -o 10 " + options).split(' ');
        const test::RunResult run = test::RunProgram("mbpoll", arguments + QStringList{unit.Path()} + values);
        return (run.output + run.errors).simplified().toStdString();
    };

    EXPECT_THAT(poll("-r 280"), HasSubstr("[280]: 600"));
    EXPECT_THAT(poll("-r 53260 -t 4:float -B"), HasSubstr("[53260]: 12.5"));
    EXPECT_THAT(poll("-r 266"), HasSubstr("Illegal data address"));
    EXPECT_THAT(poll("-r 280 -t 0"), HasSubstr("Illegal function"));
    EXPECT_THAT(poll("-r 280", {"1234"}), HasSubstr("Written 1"));
    EXPECT_EQ(unit.Word(0x0118), 1234);
    EXPECT_THAT(poll("-r 53248 -t 4:float -B", {"1.5", "2.25"}), HasSubstr("Written 2"));
    EXPECT_EQ(unit.Float(at::LadderVariable(1)), 2.25);
}

TEST_F(UnitLine, AnswersABurstInOrderPastNoiseAndOtherSlaves)
{
    TUnitHandle second = unit.AddUnit(2);
    QByteArray burst = "ATZ\r" + WithCrc(Hex("09 03 0118 0001")) + Hex("01 03 0118 0001 0000");
    QByteArray expected;
    for (int number = 0; number < 32; ++number) {
        const int addressed = 1 + number % 2;
        (addressed == 1 ? unit : second).SetWord(at::BitWord(number), 1000 + number);
        burst += WithCrc(AsBytes({addressed, 3}) + AsWord(at::BitWord(number)) + AsWord(1));
        expected += WithCrc(AsBytes({addressed, 3, 2}) + AsWord(1000 + number));
    }

    Send(burst.left(101));
    unit.WaitForFrames(12);
    Send(burst.mid(101));

    EXPECT_EQ(Receive(expected.size()), expected);
    const std::vector<Frame> frames = unit.Frames();
    ASSERT_EQ(frames.size(), 35);
    EXPECT_EQ(frames[0].request, "ATZ\r");
    EXPECT_TRUE(frames[1].IsIntact() && frames[1].reply.isEmpty());
    EXPECT_FALSE(frames[2].IsIntact());
    EXPECT_EQ(unit.CountFrames({.slave = 2}), 16);
}

TEST_F(UnitLine, SpoilsRepliesOnCommand)
{
    const QByteArray request = WithCrc(Hex("01 06 0118 0258"));
    const std::tuple<Fault, QByteArray, bool> cases[] = {
        {{Fault::Drop}, {}, false},
        {{Fault::LoseReply}, {}, true},
        {{Fault::BadCrc}, request.left(6) + AsBytes({~request[6], request[7]}), true},
        {{Fault::Cut, 3}, request.left(5), true},
        {{Fault::Late, 20}, request, true},
        {{Fault::Foreign}, WithCrc(Hex("02 06 0118 0258")), true},
        {{Fault::Exception, 4}, WithCrc(Hex("01 86 04")), false},
        {{Fault::Oversized, 5}, WithCrc(Hex("01 06 05 180258 5555")), true},
        {{Fault::WrongByte}, WithCrc(Hex("01 06 0118 02A7")), true},
        {{Fault::Hold}, request, true},
        {{Fault::Split, 20}, request, true},
        {{Fault::Echo}, request + request, true}};
    for (const auto& [fault, reply, stored] : cases) {
        SCOPED_TRACE(FaultNames[fault.kind]);
        unit.SetWord(0x0118, 0);
        unit.Inject(fault);
        Send(request);
        Send(WithCrc(Hex("01 03 0118 0001")));
        EXPECT_EQ(Receive(reply.size() + 7), reply + WithCrc(Hex("01 03 02") + AsWord(stored ? 600 : 0)));
    }
    EXPECT_THAT(unit.Struck(), Each(1));
}

TEST_F(UnitLine, AFaultStrikesOnlyTheRequestsChosen)
{
    unit.Inject({.kind = Fault::Exception, .skip = 1, .every = 3, .count = 2, .address = 0x0118});
    QString pattern;
    for (int round = 0; round < 11; ++round) {
        ASSERT_FALSE(Read(0x0100, 2).isEmpty());
        pattern += Read(0x0118, 2).isEmpty() ? 'x' : '.';
    }
    EXPECT_EQ(pattern, "...x..x....");
    EXPECT_EQ(unit.Struck()[Fault::Exception], 2);

    unit.SetSilent();
    Send(WithCrc(Hex("01 11")));
    EXPECT_EQ(unit.WaitForFrames(1, {.function = ReportSlaveId})[0].reply, "");
}

TEST_F(UnitLine, APacedReplyTakesItsTimeOnTheWire)
{
    unit.SetBaudRate(9600);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Read(0xDA34, 240).size(), 240);
    EXPECT_GE(timer.elapsed(), (8 + 245) * 10 * 1000 / 9600);
}

TEST(SimulatedUnit, AnswersOnADeviceItIsAttachedTo)
{
    TSimulatedUnit unit({.com = 0, .slave = 5});
    for (int call = 0; call < 2; ++call) {
        TPseudoTerminal modem;
        unit.Attach(modem.Path());
        modem.Write(WithCrc(AsBytes({0, ReportSlaveId})));
        EXPECT_EQ(modem.Read(8), WithCrc(QByteArray::fromHex("05 11 03 6F 00 02")));
    }
}

TEST(SimulatedUnit, RefusesBadCommandsAndGoesOn)
{
    test::TProcess program("simulated_unit");
    program.ReadLine();
    for (const char* command : {"", "fly", "get", "get 0xFFFF 2", "set 0 xyz", "@3 get 0 2", "measure 144 1",
                                "fault drop every 0", "radio 0 0", "attach /no/such", "records 00", "install 1 -"})
        EXPECT_TRUE(program.Ask(command).startsWith("error ")) << command;
    EXPECT_EQ(program.Ask("get 0x0800 1"), "ok 01");
}

} // namespace
} // namespace telvo::rig
