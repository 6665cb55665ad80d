#include "platform/serial/device_line.h"
#include "tests/manager/fixtures/port/running_port.h"
#include "tests/rig/unit/handle/simulated_unit.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <array>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

/// The port thread on the simulated unit's terminal.
struct Line {
    explicit Line(const TPortSettings& settings, const rig::UnitOptions& options = {})
        : simulated(options), port(device, settings), unit(port.AddUnit(1))
    {
        port->SetWindows(window.Handle(), window.Handle());
    }

    TTelvoMap& Map() { return unit->Map(); }
    bool AwaitRead(const TRegClass& field) const
    {
        return test::WaitFor([&] { return !field.ReadQueued(); });
    }
    /// The unit holds its reply to `held`'s read for `heldFor`, and the port reads `held` and then `next`.
    void ReadBehindAHeldReply(TRegClass& held, TRegClass& next, std::chrono::milliseconds heldFor)
    {
        simulated.Inject({.kind = rig::Fault::Hold,
                          .value = static_cast<int>(heldFor.count()),
                          .function = 3,
                          .address = held.Address()});
        port.Attach(unit);
        held.QueueRead();
        ASSERT_TRUE(AwaitRead(held));
        next.QueueRead();
        ASSERT_TRUE(AwaitRead(next));
    }
    /// As the port status window would show it, once the port has finished what it is doing.
    MessageParam Statistic(MessageNumber statistic)
    {
        port.Command({TM_CLEAR_PORT_QUEUE, -1, 1}, &NamedEvents::PortQueueCleared);
        const std::size_t before = Posted(statistic).size();
        port->Post({TM_STATS_ON});
        return test::WaitFor([&] { return Posted(statistic).size() > before; }) ? Posted(statistic).back() : -1;
    }
    int ErrorsPosted(PortError error)
    {
        return static_cast<int>(Posted(WM_PORT_ERROR, PortErrorParam{1, error}.Pack()).size());
    }

    rig::TSimulatedUnit simulated;
    TDeviceLine device;
    test::TRunningPort port;
    POnlineUnit unit;
    std::vector<Message> messages;
    TMessageWindow window{[this](const Message& message) { messages.push_back(message); }};

private:
    std::vector<MessageParam> Posted(MessageNumber number, std::optional<MessageParam> wParam = {})
    {
        return test::PostedParams(messages, number, wParam);
    }
};

/// The unit, whose Dial Method is 7, is attached, identified and has that register read through whatever the line does.
void ExpectIdentifiedAndDialMethodRead(Line& line)
{
    line.simulated.SetBytes(line.Map()[reg::DialMethod].Address(), QByteArray::fromHex("07"));
    line.port.Attach(line.unit);

    line.port.Command({TM_REPORT_SLAVE_ID, 1}, &NamedEvents::UnitIdCompleted);
    EXPECT_EQ(line.port->LastSlaveId().slave, 1);
    TRegClass& dialMethod = line.Map()[reg::DialMethod];
    dialMethod.QueueRead();
    ASSERT_TRUE(line.AwaitRead(dialMethod));
    EXPECT_EQ(dialMethod.AsInteger(), 7);
}

// The unit answers one read so late that the answer comes while the next read, of another register of the same
// length, is arriving, or is handed over in one block after it; the real answer follows in its own time. Only the
// line's timing tells the two apart. A slow line leaves a loaded machine its margin.
TEST(AcceptanceLineTiming, AReplyHeldUntilTheNextRequestNeverReachesThatRegisterAndTheRealOneDoes)
{
    constexpr int BaudRate = 1200;
    constexpr auto CharacterTime = 10 * 1000ms / BaudRate;
    struct Case {
        const char* name;
        std::chrono::milliseconds heldFor;
        int held, next;
        QByteArray heldValue, nextValue;
    };
    const Case cases[] = {
        {"while the request arrives", 0ms, reg::DialMethod, reg::VoiceReps, "\x05", "\x32"},
        // Its first byte could have come by then, but its last could not have followed the request yet.
        {"in a block", 11 * CharacterTime, reg::DialMethod, reg::VoiceReps, "\x05", "\x32"},
        // The same for a reply of 29 bytes, held to the middle of the window that only the end bound covers: from a
        // character after the request's arrival to 29 characters after it.
        {"in a long block", 23 * CharacterTime, reg::UnitName, reg::DestinationName(0), "Held back",
         "Ann at the works"},
    };
    for (const Case& c : cases) {
        for (const bool fullDuplex : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (fullDuplex ? ", full duplex" : ", half duplex"));
            Line line({.baudRate = BaudRate, .packetTimeout = 300ms, .packetRetries = 0, .asynchronous = fullDuplex});
            TRegClass& held = line.Map()[c.held];
            TRegClass& next = line.Map()[c.next];
            line.simulated.SetBytes(held.Address(), c.heldValue.leftJustified(held.Length(), '\0'));
            line.simulated.SetBytes(next.Address(), c.nextValue.leftJustified(next.Length(), '\0'));
            line.ReadBehindAHeldReply(held, next, c.heldFor);
            if (HasFatalFailure())
                return;
            const Bytes stored = next.GetBytes();
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stored.data()), std::ssize(stored)),
                      c.nextValue.leftJustified(next.Length(), '\0'));
            EXPECT_EQ(line.simulated.Struck()[rig::Fault::Hold], 1);
            EXPECT_EQ(line.simulated.CountFrames({.function = 3, .address = next.Address()}), 1);
            // The held bytes count as a bad reply within the one reception that took the real one.
            EXPECT_EQ(line.Statistic(WM_STAT_BAD_CRCS), 1);
            EXPECT_EQ(line.Statistic(WM_STAT_PACKETS_RECEIVED), 1);
            EXPECT_EQ(line.ErrorsPosted(PortError::WrongReply), 0);
        }
    }
}

// An adapter that holds what it receives for its latency timer hands the late answer over after the next read has
// left, with the real answer right behind it or in a block of its own. Longer than the reply's own time on the wire,
// the latency hides the lateness from the line's timing: the read that went unanswered is what tells.
TEST(AcceptanceLineTiming, AReplyHeldBackByAnAdapterWithLatencyNeverReachesTheNextRegister)
{
    for (const int baudRate : {9600, 38400}) {
        for (const bool fullDuplex : {false, true}) {
            SCOPED_TRACE(testing::Message() << baudRate << (fullDuplex ? " baud, full duplex" : " baud, half duplex"));
            Line line({.baudRate = baudRate, .packetTimeout = 300ms, .packetRetries = 0, .asynchronous = fullDuplex});
            TRegClass& held = line.Map()[reg::DialMethod];
            TRegClass& next = line.Map()[reg::VoiceReps];
            line.simulated.SetLatency(16ms);
            line.simulated.SetBytes(held.Address(), QByteArray::fromHex("05"));
            line.simulated.Inject({.kind = rig::Fault::Hold, .count = 2, .function = 3, .address = held.Address()});
            line.port.Attach(line.unit);

            // And a second time in a row.
            for (const char value : {'\x32', '\x33'}) {
                line.simulated.SetBytes(next.Address(), QByteArray(1, value));
                held.QueueRead();
                ASSERT_TRUE(line.AwaitRead(held));
                next.QueueRead();
                ASSERT_TRUE(line.AwaitRead(next));
                EXPECT_EQ(next.AsInteger(), value);
                EXPECT_FALSE(next.Outstanding());
            }
            EXPECT_EQ(line.simulated.Struck()[rig::Fault::Hold], 2);
        }
    }
}

// A reply held back until the next read has left, and handed over alone about five characters after that read's end,
// has its first byte or two dated before the unit could have answered: the slave and the function, as the read's own
// request begins. That is no echo, and the line that never echoed must not be taken for one that does: the write of one
// register after it is answered with a copy of itself, which is its reply. A slow line leaves a loaded machine its
// margin, for the window is under two characters wide.
TEST(AcceptanceLineTiming, AStaleReplyThatBeginsAsTheRequestDoesLeavesTheWriteOfOneRegisterAnswered)
{
    constexpr int BaudRate = 600;
    constexpr auto CharacterTime = std::chrono::microseconds(10 * 1000000 / BaudRate);
    struct Case {
        const char* name;
        PortType type;
        bool fullDuplex;
        bool keyed;
    };
    const Case cases[] = {
        {"serial, half duplex", PortType::Serial, false, false},
        {"serial, full duplex", PortType::Serial, true, false},
        {"unkeyed radio, flushed", PortType::RadioModem, false, false},
        {"keyed radio, flushed", PortType::RadioModem, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line({.type = c.type,
                   .baudRate = BaudRate,
                   .packetTimeout = 500ms,
                   .packetRetries = 0,
                   .retryTimeout = 200ms,
                   .asynchronous = c.fullDuplex,
                   .transmitFlow = c.keyed,
                   .rtsHold = 0ms,
                   .radioFlush = c.type == PortType::RadioModem},
                  {.withSignals = c.keyed});
        if (c.keyed)
            line.simulated.UseRadio();
        TRegClass& held = line.Map()[reg::DialMethod];
        TRegClass& next = line.Map()[reg::VoiceReps];
        TRegClass& written = line.Map()[reg::OnlineTimeout];
        line.simulated.SetBytes(held.Address(), QByteArray::fromHex("05"));
        line.simulated.SetBytes(next.Address(), QByteArray::fromHex("32"));
        // The unit sees the request as it begins to arrive, and the request takes 8 characters: the block comes 4.9
        // characters after its end, and the first of its 7 bytes, dated 5.7 characters back, and the second, dated
        // 4.75 back, look as if they had come before the unit could answer.
        const auto heldFor = std::chrono::ceil<std::chrono::milliseconds>(CharacterTime * 129 / 10);
        line.ReadBehindAHeldReply(held, next, heldFor);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(next.AsInteger(), 0x32);
        ASSERT_EQ(line.simulated.Struck()[rig::Fault::Hold], 1);

        written.SetInteger(300);
        ASSERT_TRUE(test::WaitFor([&] { return !written.WritePending(); }));
        EXPECT_EQ(line.simulated.CountFrames({.function = 6, .address = written.Address()}), 1);
        EXPECT_EQ(line.simulated.Bytes(written.Address(), 2), QByteArray::fromHex("012C"));
    }
}

// An adapter whose latency gathers a stale reply and the whole answer behind it hands both over in one block, read
// well after the request could have been answered: only the number of bytes in the block dates the stale one's head
// too early. The stale reply is of another length than the next read's, so that nothing else can tell it, and no try
// is spared for a second chance.
TEST(AcceptanceLineTiming, AStaleReplyHandedOverInOneBlockWithTheAnswerIsToldByTheBlocksLength)
{
    constexpr int BaudRate = 300;
    constexpr auto CharacterTime = std::chrono::microseconds(10 * 1000000 / BaudRate);
    for (const bool fullDuplex : {false, true}) {
        SCOPED_TRACE(fullDuplex ? "full duplex" : "half duplex");
        Line line({.baudRate = BaudRate, .packetTimeout = 1s, .packetRetries = 0, .asynchronous = fullDuplex});
        TRegClass& held = line.Map()[reg::DialMethod];
        TRegClass& next = line.Map()[reg::ReportingInterval];
        line.simulated.SetBytes(held.Address(), QByteArray::fromHex("05"));
        line.simulated.SetBytes(next.Address(), QByteArray::fromHex("00000E10"));
        line.simulated.Inject({.kind = rig::Fault::Hold, .function = 3, .address = held.Address()});
        // The answer, of 9 bytes, has come 8 + 3.5 + 9 characters after the request began to leave, and the adapter
        // hands it over with the stale reply just after that. The 16 bytes then read look as if their first had come
        // before the request's own 8 were out: a loaded machine that reads them up to 2.7 characters later still sees
        // it.
        line.simulated.SetLatency(std::chrono::ceil<std::chrono::milliseconds>(CharacterTime * 41 / 2) + 1ms);
        line.port.Attach(line.unit);

        held.QueueRead();
        ASSERT_TRUE(line.AwaitRead(held));
        next.QueueRead();
        ASSERT_TRUE(line.AwaitRead(next));
        EXPECT_EQ(next.AsInteger(), 3600);
        EXPECT_EQ(line.simulated.CountFrames({.function = 3, .address = next.Address()}), 1);
        EXPECT_EQ(line.simulated.Struck()[rig::Fault::Hold], 1);
        EXPECT_EQ(line.Statistic(WM_STAT_BAD_CRCS), 1);
    }
}

// Full duplex, the serial port's default, on a Multi line: the silent unit at slave 3 has no simulated unit.
TEST(AcceptanceLineTiming, ASilentUnitOnAFullDuplexMultiLineLeavesTheOtherUnitsServed)
{
    Line line({.multi = true, .packetTimeout = 300ms, .packetRetries = 2, .retryTimeout = 700ms, .asynchronous = true});
    const POnlineUnit silent = line.port.AddUnit(3);
    silent->Map()[reg::DialMethod].QueueRead();
    silent->Map()[reg::VoiceReps].QueueRead();
    line.port.Attach(silent);
    line.port.Attach(line.unit);

    TRegClass& dialMethod = line.Map()[reg::DialMethod];
    for (const char value : {'\x01', '\x02', '\x03'}) {
        line.simulated.SetBytes(dialMethod.Address(), QByteArray(1, value));
        dialMethod.QueueRead();
        ASSERT_TRUE(line.AwaitRead(dialMethod));
        EXPECT_EQ(dialMethod.AsInteger(), value);
    }
    EXPECT_TRUE(test::WaitFor([&] { return !silent->Map()[reg::VoiceReps].ReadQueued(); }));
}

// As the soak saw it: the silent unit's polls queue a read of each of its registers at once, ahead of the neighbour's,
// and queue each again as soon as it has been given up. Each holds the line for its tries, and then the neighbour has
// its turn, before any of them is sent again.
TEST(AcceptanceLineTiming, ANeighbourWaitsBehindEachOfTheSilentUnitsQueuedReadsOnce)
{
    constexpr int Tries = 3;
    Line line({.multi = true,
               .packetTimeout = 300ms,
               .packetRetries = Tries - 1,
               .retryTimeout = 200ms,
               .asynchronous = true});
    line.simulated.AddUnit(3);
    line.simulated.Inject({.kind = rig::Fault::Drop, .count = rig::Fault::Always, .slave = 3});
    const POnlineUnit silent = line.port.AddUnit(3);
    const std::array polled{&silent->Map()[reg::DialMethod], &silent->Map()[reg::VoiceReps],
                            &silent->Map()[reg::OnlineTimeout]};
    for (TRegClass* field : polled)
        field->QueueRead();
    TRegClass& neighbours = line.Map()[reg::DialMethod];
    neighbours.QueueRead();
    line.port.Attach(silent);
    line.port.Attach(line.unit);

    ASSERT_TRUE(test::WaitFor([&] {
        for (TRegClass* field : polled) {
            if (!field->ReadQueued())
                field->QueueRead();
        }
        return !neighbours.ReadQueued();
    }));
    const std::vector<rig::Frame> answered = line.simulated.Frames({.slave = 1, .address = neighbours.Address()});
    ASSERT_EQ(answered.size(), 1U);
    for (const TRegClass* field : polled) {
        const std::vector<rig::Frame> tries = line.simulated.Frames({.slave = 3, .address = field->Address()});
        ASSERT_GE(tries.size(), Tries) << field->Name().toStdString();
        EXPECT_LT(tries[Tries - 1].time, answered.front().time) << field->Name().toStdString();
        if (tries.size() > Tries) {
            EXPECT_GT(tries[Tries].time, answered.front().time) << field->Name().toStdString();
        }
    }
}

// Without keying, the line may report a frame sent before it has left, and the radio's echo comes later still: here
// it ends past the time that the request takes, so that only the wait for its last echoed character keeps it from
// passing for the reply.
TEST(AcceptanceLineTiming, AnUnkeyedRadioThatEchoesLateAndFlushesIsIdentifiedAndRead)
{
    constexpr int BaudRate = 300;
    Line line({.type = PortType::RadioModem,
               .baudRate = BaudRate,
               .packetTimeout = 500ms,
               .asynchronous = false,
               .burstRate = 1,
               .radioFlush = true});
    line.simulated.Inject({.kind = rig::Fault::Echo, .value = 5, .count = rig::Fault::Always});
    ASSERT_NO_FATAL_FAILURE(ExpectIdentifiedAndDialMethodRead(line));
    EXPECT_FALSE(line.Map()[reg::DialMethod].Outstanding());
}

// A line that echoes what is sent and has nothing to flush the echo with: the echo begins before the unit could have
// answered, so it goes to its last byte, however late the port reads that, and cannot announce a length that swallows
// the reply behind it. At the serial port's default speed a character is a quarter of a millisecond. A keyed radio
// hears its echo while RTS is raised. Either way the echo is what the line does, and no bad reply.
TEST(AcceptanceLineTiming, AnEchoThatIsNotFlushedLeavesTheUnitIdentifiedAndRead)
{
    struct Case {
        const char* name;
        TPortSettings settings;
        bool keyed = false;
    };
    const Case cases[] = {
        {"serial at 38400", {.type = PortType::Serial, .packetTimeout = 300ms, .asynchronous = false}},
        {"serial at 9600", {.type = PortType::Serial, .baudRate = 9600, .packetTimeout = 300ms, .asynchronous = false}},
        {"radio at 38400",
         {.type = PortType::RadioModem, .packetTimeout = 300ms, .asynchronous = false, .burstRate = 1}},
        {"keyed radio at 9600",
         {.type = PortType::RadioModem,
          .baudRate = 9600,
          .packetTimeout = 300ms,
          .asynchronous = false,
          .burstRate = 1,
          .transmitFlow = true,
          .rtsHold = 10ms},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(c.settings, {.withSignals = c.keyed});
        if (c.keyed)
            line.simulated.UseRadio({.echo = true});
        else
            line.simulated.Inject({.kind = rig::Fault::Echo, .count = rig::Fault::Always});
        ASSERT_NO_FATAL_FAILURE(ExpectIdentifiedAndDialMethodRead(line));
        // And again, with every try answered.
        TRegClass& dialMethod = line.Map()[reg::DialMethod];
        line.simulated.SetBytes(dialMethod.Address(), QByteArray::fromHex("03"));
        dialMethod.QueueRead();
        ASSERT_TRUE(line.AwaitRead(dialMethod));
        EXPECT_EQ(dialMethod.AsInteger(), 3);
        EXPECT_EQ(line.simulated.CountFrames({.function = 3, .address = dialMethod.Address()}), 2);
        EXPECT_EQ(line.Statistic(WM_STAT_BAD_CRCS), 0);
        EXPECT_EQ(line.ErrorsPosted(PortError::BadCrc), 0);
    }
}

// A write of one register is answered with a copy of itself, behind the echo. An adapter's latency hands both over
// late, so that only the line having echoed before tells the echo from the answer.
TEST(AcceptanceLineTiming, AWriteOfOneRegisterOnALineThatEchoesWithoutAFlushIsDoneOnce)
{
    for (const int baudRate : {9600, 38400}) {
        SCOPED_TRACE(testing::Message() << baudRate << " baud");
        Line line({.type = PortType::Serial, .baudRate = baudRate, .packetTimeout = 300ms, .asynchronous = false});
        line.simulated.SetLatency(16ms);
        line.simulated.Inject({.kind = rig::Fault::Echo, .count = rig::Fault::Always});
        ASSERT_NO_FATAL_FAILURE(ExpectIdentifiedAndDialMethodRead(line));

        TRegClass& dialMethod = line.Map()[reg::DialMethod];
        dialMethod.SetInteger(4);
        ASSERT_TRUE(test::WaitFor([&] { return !dialMethod.WritePending(); }));
        EXPECT_EQ(line.simulated.CountFrames({.function = 6, .address = dialMethod.Address()}), 1);
        EXPECT_EQ(line.simulated.Bytes(dialMethod.Address(), 1), QByteArray::fromHex("04"));
    }
}

// A reply whose halves come apart by less than the packet time-out is one reply, whole and trusted, on either road.
TEST(AcceptanceLineTiming, AReplySplitByAGapShorterThanThePacketTimeoutIsTakenWhole)
{
    for (const bool fullDuplex : {false, true}) {
        SCOPED_TRACE(fullDuplex ? "full duplex" : "half duplex");
        Line line({.baudRate = 9600, .packetTimeout = 300ms, .packetRetries = 0, .asynchronous = fullDuplex});
        TRegClass& unitName = line.Map()[reg::UnitName];
        line.simulated.SetBytes(unitName.Address(), QByteArray("Mill Creek"));
        line.simulated.Inject({.kind = rig::Fault::Split, .value = 100, .function = 3, .address = unitName.Address()});
        line.port.Attach(line.unit);

        unitName.QueueRead();
        ASSERT_TRUE(line.AwaitRead(unitName));
        EXPECT_TRUE(unitName.AsString().startsWith("Mill Creek"));
        EXPECT_EQ(line.simulated.Struck()[rig::Fault::Split], 1);
        EXPECT_EQ(line.simulated.CountFrames({.function = 3, .address = unitName.Address()}), 1);
    }
}

} // namespace
} // namespace telvo::manager
