#include "manager/base/core/private_messages.h"
#include "platform/messages/pump.h"
#include "tests/manager/link/registers/unit_fixture.h"
#include "tests/support/test_clock.h"

#include <limits>
#include <thread>

namespace telvo::manager {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;

using Register = UnitFixture;

TEST_F(Register, ReadsItsBytesByType)
{
    const struct {
        int index;
        Bytes bytes;
        int integer;
        const char* text;
    } cases[] = {
        {reg::VoiceReps, {0xF0}, 240, "240"},
        {reg::OnlineTimeout, {0xFF, 0xFE}, 65534, "65534"},
        {reg::DataLogInterval, {0xFF, 0xFF, 0xFF, 0xFE}, -2, "-2"},
        {reg::ControlSwitchFunction, {1, 0}, 256, "1"},
        {reg::MainBatteryVoltage, {0x41, 0x48, 0, 0}, 0x41480000, "12.50"},
        {reg::OnBoardTemp, {0x7F, 0xC0, 0, 0}, 0x7FC00000, "float error"},
        {reg::UnitName, {'T', 0xB0, 0, 'x'}, 0, "T°"},
        {reg::VoicePassword, {'1', '2', '3', '4', '5', '6'}, 0, "123456"},
        {reg::LadderTimer(0), {1, 2, 3, 4, 5, 6}, 0, ""},
    };
    for (const auto& c : cases) {
        Hear(c.index, c.bytes);
        EXPECT_EQ(map[c.index].AsInteger(), c.integer) << c.index;
        EXPECT_EQ(map[c.index].AsString(), c.text) << c.index;
    }
    EXPECT_EQ(map[reg::MainBatteryVoltage].AsFloat(), 12.5f);
    EXPECT_EQ(map[reg::DataLogInterval].AsFloat(), 0);
    EXPECT_THROW(map[reg::Count], Exception);
}

TEST_F(Register, DescribesItself)
{
    const TestClock clock(DateTime(2024, 3, 5, 12, 30));
    const TRegClass& runTime = map[reg::PointMaximumValue(0)];
    EXPECT_EQ(runTime.LastReadText("hh:nn"), "Never");
    HearFloat(runTime.Index(), 3725.5);
    EXPECT_EQ(runTime.LastReadText("hh:nn"), "12:30");
    EXPECT_EQ(runTime.SecondsText(), "1:02:05.50");
    for (const float bad : {-1.0f, 1e20f, std::numeric_limits<float>::quiet_NaN()}) {
        HearFloat(runTime.Index(), bad);
        EXPECT_EQ(runTime.SecondsText(), "Error");
    }
    EXPECT_EQ(map[reg::RunDiagnostic].AddressText(), "Hex: 08 3A, Modbus (6 Digit) Dec: 2107");
}

TEST_F(Register, SendsValuesCutToItsLength)
{
    GoOnline();
    map[reg::OnlineTimeout].SetInteger(0x12345);
    map[reg::OnlineTimeout].SetBoolean(true);
    map[reg::VoiceReps].SetInteger(0x12345);
    map[reg::VoicePassword].SetString("1234567");
    map[reg::VoicePassword].SetString("AB");
    map[reg::AlarmLowLimit(0)].SetFloat(12.5);
    map[reg::MorningPeriods].SetBytes(Bytes{1, 2, 3});
    EXPECT_THROW(map[reg::VoiceReps].SetInt32(1), Exception);

    const auto sent = queue.Take();
    std::vector<Bytes> values;
    for (const auto& request : sent)
        values.push_back(request.value);
    ASSERT_THAT(values, ElementsAre(Bytes{0x23, 0x45}, Bytes{0x23, 1}, Bytes{0x45}, Bytes{'1', '2', '3', '4', '5', '6'},
                                    Bytes{'A', 'B', 0, 0, 0, 0}, Bytes{0x41, 0x48, 0, 0}, Bytes{1, 2}));
    EXPECT_EQ(sent[0].target.unit, unit);
    EXPECT_EQ(sent[0].target.address, 0x0118);
    EXPECT_EQ(sent[0].target.slaveAddress, 9);
}

TEST_F(Register, QueuesNothingUnlessConnectedToAPort)
{
    TRegClass& name = map[reg::UnitName];
    const std::pair<UnitState, int> places[] = {
        {UnitState::Offline, 1}, {UnitState::Disconnecting, 1}, {UnitState::Online, 99}, {UnitState::Online, -1}};
    for (const auto& [state, port] : places) {
        unit->SetState(state);
        unit->SetPortIndex(port);
        name.SetString("Tank");
        name.QueueRead();
    }
    EXPECT_THAT(queue.Take(), IsEmpty());
    EXPECT_TRUE(name.WritePending());
    EXPECT_FALSE(name.ReadQueued() || name.Outstanding());

    unit->SetState(UnitState::Connecting);
    unit->SetPortIndex(1);
    name.ReleaseWrite();
    EXPECT_THAT(queue.Take(), SizeIs(1));
}

TEST_F(Register, AWriteIsPendingUntilTheUnitHoldsTheLatestValue)
{
    GoOnline();
    TRegClass& reps = map[reg::VoiceReps];
    reps.SetInteger(3);
    reps.QueueRead();
    reps.SetInteger(4);
    EXPECT_FALSE(reps.ReadQueued()) << "the port dropped the read for the second write";

    reps.WriteAcknowledged(Bytes{3, 0});
    EXPECT_EQ(reps.AsInteger(), 3);
    EXPECT_TRUE(reps.WritePending());
    reps.WriteAcknowledged(Bytes{4, 0});
    EXPECT_FALSE(reps.WritePending() || reps.Outstanding());
}

TEST_F(Register, HasOneReadOfEachKindQueued)
{
    GoOnline();
    TRegClass& name = map[reg::UnitName];
    name.QueueBackgroundRead();
    name.QueueBackgroundRead();
    name.QueueRead();
    name.QueueUrgentRead();
    EXPECT_THAT(queue.Take(), SizeIs(1));
    EXPECT_FALSE(name.BackgroundReadQueued());

    name.ReadDropped(ReadKind::Normal);
    name.QueueUrgentRead();
    EXPECT_THAT(queue.Take(), SizeIs(1));
}

TEST_F(Register, SeedingCountsEachRegisterDownOnceEvenWhenRefused)
{
    GoOnline();
    Hear(reg::PasswordsEnabled, {1});
    map.SeedQueue();
    EXPECT_THAT(queue.Take(), SizeIs(4296));
    EXPECT_EQ(map.SeedCount(), 4296);

    Hear(reg::DialMethod, {1});
    Hear(reg::DialMethod, {1});
    Hear(reg::AlarmsExist, {1});
    TRegClass& refused = map[reg::VoiceReps];
    refused.ReadRefused(ReadKind::Background);
    EXPECT_TRUE(refused.Outstanding());
    EXPECT_FALSE(refused.BackgroundReadQueued());
    EXPECT_EQ(map.SeedCount(), 4294);

    map[reg::UnitName].ReadDropped(ReadKind::Background);
    map.SeedQueue();
    EXPECT_THAT(queue.Take(), SizeIs(1));
    EXPECT_EQ(map.SeedCount(), 4294);
}

// What the unit has said of a register in this session, and whether the map has ever held a value for it, are marks of
// their own: a refusal gives no value, and a new session forgets what the last one heard but keeps what it read.
TEST_F(Register, TellsAValueHeardFromARefusalAndFromOneKnownBefore)
{
    GoOnline();
    TRegClass& location = map[reg::DestinationLocation(3)];
    const auto marks = [&] { return std::tuple(location.Heard(), location.Refused(), location.Known()); };
    EXPECT_EQ(marks(), std::tuple(false, false, false));

    location.ReadRefused(ReadKind::Normal);
    EXPECT_EQ(marks(), std::tuple(false, true, false));
    HearText(reg::DestinationLocation(3), "555");
    EXPECT_EQ(marks(), std::tuple(true, false, true));
    // A refusal after the value of this session leaves that value the unit's.
    location.ReadRefused(ReadKind::Normal);
    EXPECT_EQ(marks(), std::tuple(true, false, true));

    location.ForgetAnswers();
    EXPECT_EQ(marks(), std::tuple(false, false, true));
    location.ReadRefused(ReadKind::Normal);
    location.ForgetAnswers();
    EXPECT_EQ(marks(), std::tuple(false, false, true));
    location.ClearValue();
    EXPECT_EQ(marks(), std::tuple(false, false, false));

    // A cache's record is a value known, though neither heard nor read: the seed still reads it.
    TRegClass& cached = map[reg::DestinationLocation(4)];
    ASSERT_TRUE(cached.UnpackState(Bytes(cached.StateSize())));
    EXPECT_EQ(std::tuple(cached.Heard(), cached.Known(), cached.ReadOnce()), std::tuple(false, true, false));
}

TEST_F(Register, TellsEachListenerOnce)
{
    std::vector<std::pair<MessageNumber, MessageParam>> heard;
    const TMessageWindow window([&](const Message& message) {
        EXPECT_EQ(message.wParam, unit->Id());
        heard.emplace_back(message.number, message.lParam);
    });
    map.AddReadListener(window.Handle());
    map.AddReadListener(window.Handle());
    map.AddWriteListener(window.Handle());
    map.AddQueueListener(window.Handle());

    map[3].SetInteger(1);
    GoOnline();
    map[4].SetInteger(1);
    map[4].WriteAcknowledged(Bytes{1});
    map[5].QueueRead();
    Hear(5, {1});
    map[6].ReadRefused(ReadKind::Normal);
    map.RemoveReadListener(window.Handle());
    Hear(7, {1});
    PumpPending();
    EXPECT_THAT(heard, ElementsAre(Pair(WM_REG_WRITE_QUEUED, 4), Pair(WM_REG_WRITE_DONE, 4),
                                   Pair(WM_REG_READ_QUEUED, 5), Pair(WM_REG_READ, 5), Pair(WM_REG_READ, 6)));
}

TEST_F(Register, AFastPortLeavesNoFlagStuck)
{
    GoOnline();
    const auto serve = [this] {
        for (const auto& request : queue.Take()) {
            if (request.read)
                map[request.target.index].ReadAnswered(Bytes{0, 1}, *request.read);
            else
                map[request.target.index].WriteAcknowledged(request.value);
        }
    };
    TRegClass& written = map[reg::OnlineTimeout];
    TRegClass& read = map[reg::ClockSecond];
    {
        const std::jthread port([&](const std::stop_token& stop) {
            while (!stop.stop_requested())
                serve();
        });
        for (int round = 1; round <= 20000; ++round) {
            written.SetInteger(round);
            read.QueueRead();
        }
    }
    serve();
    EXPECT_EQ(written.AsInteger(), 20000);
    EXPECT_FALSE(written.WritePending() || written.Outstanding());
    EXPECT_FALSE(read.ReadQueued() || read.Outstanding());
}

TEST_F(Register, HeldWritesAreSentOrDiscardedAsTheOperatorSays)
{
    EXPECT_TRUE(map.PromptPendingUpdates());
    EXPECT_THAT(boxes, IsEmpty());

    const struct {
        BoxResult answer;
        std::size_t sent;
        int pending;
    } cases[] = {{BoxResult::Yes, 2, 2}, {BoxResult::Ok, 2, 2}, {BoxResult::No, 0, 0}, {BoxResult::None, 0, 2}};
    for (const auto& c : cases) {
        const POnlineUnit entry = NewUnit();
        entry->Map()[reg::UnitName].SetString("Offline");
        entry->SetState(UnitState::Online);
        entry->Map()[reg::VoiceReps].SetInteger(2);
        EXPECT_THAT(queue.Take(), IsEmpty());

        answer = c.answer;
        EXPECT_EQ(entry->Map().PromptPendingUpdates(), c.sent > 0);
        EXPECT_THAT(queue.Take(), SizeIs(c.sent));
        EXPECT_EQ(entry->Map().PendingWriteCount(), c.pending);
        EXPECT_FALSE(entry->Map()[reg::DialMethod].HoldWrites());
    }
    ASSERT_THAT(boxes, SizeIs(4));
    EXPECT_TRUE(boxes[0].text.startsWith("2 updates are still pending from a previous session.Click Yes"));
    EXPECT_EQ(boxes[0].timeout, std::chrono::seconds(25));
}

} // namespace
} // namespace telvo::manager
