#include "tests/manager/link/port/port_fixture.h"

#include <QScopeGuard>

namespace telvo::manager {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

class ModbusPort : public PortTest {
protected:
    /// A modem line with its carrier up, which the unit's modem drops as the first request arrives, unanswered.
    void StartACallThatEndsAtTheNextRequest()
    {
        settings.type = PortType::PhoneModem;
        Start([this](const QByteArray&, int) {
            line.SetSignal(&LineSignals::dcd, false);
            return QByteArray();
        });
        line.SetSignal(&LineSignals::dcd, true);
    }
};

TEST_F(ModbusPort, ReportsWhatAUnitSaysOfItself)
{
    Start([](const QByteArray& request, int nth) { return nth == 0 ? Frame("05 11 03 6F 00 02") : Refusal(request); });
    Attach();
    port->Command({TM_REPORT_SLAVE_ID, 0}, &NamedEvents::UnitIdCompleted);
    EXPECT_EQ(Port().LastSlaveId(), (modbus::SlaveId{5, 111, 2}));
    port->Command({TM_REPORT_SLAVE_ID, 5}, &NamedEvents::UnitIdCompleted);
    EXPECT_EQ(Port().LastSlaveId(), (modbus::SlaveId{-2, -1, -1}));
    EXPECT_THAT(Requests(), ElementsAre(Frame("00 11"), Frame("05 11")));
    EXPECT_EQ(Statistic(WM_STAT_EXCEPTIONS), 1);
}

TEST_F(ModbusPort, CountsEachSessionDownOnceAndClosesWithTheLast)
{
    Start([](const QByteArray& request, int) { return request[0] == 1 ? request : QByteArray(); });
    const POnlineUnit silent = port->AddUnit(2);
    Attach();
    port->Attach(silent);

    Port().Post({TM_END_SESSION, silent->Id(), EndIfLoggedOut});
    EXPECT_EQ(Statistic(WM_STAT_NO_REPLIES), 1);
    EXPECT_FALSE(NamedEvents().UnitDisconnected.IsSet());
    EXPECT_EQ(Port().CurrentUnit(), silent);

    EndSession(silent, EndAfterLogout);
    EndSession(silent, EndAfterLogout);
    EndSession(port->AddUnit(3), EndOfflineSession);
    EXPECT_EQ(Port().SessionCount(), 1);
    EXPECT_TRUE(line.IsOpen());

    EndSession(unit, EndIfLoggedOut);
    EXPECT_EQ(Requests().back(), Frame("01 06 083A AA00"));
    EXPECT_EQ(Port().CurrentUnit(), nullptr);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_THAT(Posted(WM_PORT_CLOSED), ElementsAre(1));

    Attach();
    Reg(reg::OnlineTimeout).SetInteger(5);
    EXPECT_TRUE(test::WaitFor([&] { return !Reg(reg::OnlineTimeout).WritePending(); }));
}

TEST_F(ModbusPort, ATelephonePortStaysOpenForItsModem)
{
    settings = {.portIndex = 2, .type = PortType::PhoneModem, .baudRate = 9600, .flowControl = true};
    Start();
    port->Command({TM_PORT_OPEN}, &NamedEvents::PortInitialized);
    EXPECT_EQ(line.ComNumber(), 3);
    EXPECT_EQ(line.Settings(), (LineSettings{.baudRate = 9600, .hardwareFlow = true}));
    EXPECT_THAT(Posted(WM_PORT_OPENED), ElementsAre(3));

    Attach();
    port->Command({TM_PORT_CLOSE}, &NamedEvents::PortInitialized);
    EndSession(unit, EndFailedConnect);
    EXPECT_TRUE(line.IsOpen());
    port->Command({TM_PORT_CLOSE}, &NamedEvents::PortInitialized);
    EXPECT_FALSE(line.IsOpen());
}

// A telephone call whose carrier is gone when the session is attached: the modem had it as it connected, and the call
// has ended since; or the modem never raised it, and nothing is known.
TEST_F(ModbusPort, ACallThatHadItsCarrierEndsAtTheFirstLookAndALineWithoutOneGoesOn)
{
    for (const bool hadCarrier : {true, false}) {
        SCOPED_TRACE(hadCarrier ? "had a carrier" : "never had one");
        settings.type = PortType::PhoneModem;
        Start([](const QByteArray& request, int) {
            return request[1] == 17 ? Frame("01 11 03 6F 00 02") : GoodReply(request);
        });
        unit->Map().AddReadListener(window.Handle());
        line.SetSignal(&LineSignals::dcd, false);
        Reg(reg::DialMethod).QueueRead();
        const std::size_t sent = Requests().size();
        ASSERT_TRUE(Port().AttachSession(unit, hadCarrier));

        ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
        port->Command({TM_REPORT_SLAVE_ID, 1}, &NamedEvents::UnitIdCompleted);
        EXPECT_EQ(unit->CallEnded(), hadCarrier);
        EXPECT_THAT(Posted(WM_CALL_ENDED, unit->Id()), SizeIs(hadCarrier ? 1 : 0));
        EXPECT_EQ(Requests().size() - sent, hadCarrier ? 0U : 2U);
        EXPECT_EQ(Port().LastSlaveId().slave, hadCarrier ? -1 : 1);
        EndSession(unit, EndFailedConnect);
        port.reset();
    }
}

// The carrier drops before the unit is logged out, or as the logout arrives: the session ends all the same, without a
// logout on a line that has gone.
TEST_F(ModbusPort, ASessionWhoseCallHasEndedEndsWithoutALogout)
{
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "before" : "during");
        // The unit's modem goes on hook as the logout arrives.
        StartACallThatEndsAtTheNextRequest();
        ASSERT_TRUE(Port().AttachSession(unit, true));
        const std::size_t sent = Requests().size();
        if (before)
            line.SetSignal(&LineSignals::dcd, false);

        EndSession(unit, EndIfLoggedOut);
        EXPECT_FALSE(Port().HasSession(unit->Id()));
        EXPECT_TRUE(unit->CallEnded());
        EXPECT_EQ(Requests().size() == sent, before);
        port.reset();
    }
}

// The identification looks at the unit's entry as soon as it hears of the try: a mark that came later would have it
// try again on a call that has gone.
TEST_F(ModbusPort, ACallThatEndsDuringReportSlaveIdIsMarkedBeforeTheTryIsReported)
{
    // The identification's end of the session is the port's next message, as if it had been quick: the port has no
    // look of its own at the carrier between the two.
    settings.type = PortType::PhoneModem;
    Start([this](const QByteArray&, int) {
        line.SetSignal(&LineSignals::dcd, false);
        Port().Post({TM_END_SESSION, unit->Id(), EndFailedConnect});
        return QByteArray();
    });
    line.SetSignal(&LineSignals::dcd, true);
    ASSERT_TRUE(Port().AttachSession(unit, true));

    port->Command({TM_REPORT_SLAVE_ID, 1}, &NamedEvents::UnitIdCompleted);
    ASSERT_TRUE(test::WaitFor([&] { return !Port().HasSession(unit->Id()); }));
    EXPECT_TRUE(unit->CallEnded());
    EXPECT_EQ(Port().LastSlaveId().slave, modbus::SlaveId::Failed);
}

// Once the port knows that the call has gone, nothing more goes out for it, whatever is queued and by which road, and
// every wait for such a request ends; the next call is served again.
TEST_F(ModbusPort, SendsNothingMoreOnACallThatHasEndedAndServesTheNextOne)
{
    settings.type = PortType::PhoneModem;
    std::atomic<bool> hangsUp = true;
    Start([&](const QByteArray& request, int) {
        if (!hangsUp)
            return GoodReply(request);
        line.SetSignal(&LineSignals::dcd, false);
        return QByteArray();
    });
    line.SetSignal(&LineSignals::dcd, true);
    ASSERT_TRUE(Port().AttachSession(unit, true));
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(test::WaitFor([&] { return unit->CallEnded(); }));
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    const std::size_t sent = Requests().size();

    // A write, a read as a poll or a client queues it, the logon that a refusal asks for, with passwords on, and the
    // records of a file. The purge tells a file's window, which has no other word of the call.
    Reg(reg::PasswordsEnabled).ReadAnswered(Bytes{1}, ReadKind::Normal);
    Reg(reg::OnlineTimeout).SetInteger(5);
    Reg(reg::DialMethod).QueueRead();
    Port().QueueFileRead(window.Handle(), unit, 8, 0, 244);
    Port().QueueFileWrite(window.Handle(), unit, 2, 1, "ab");
    Port().Post({TM_RELOGIN, unit->Id()});
    port->Command({TM_REPORT_SLAVE_ID, 1}, &NamedEvents::UnitIdCompleted);
    EXPECT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    // The logon's read of the access level is queued after its writes, as the port handles TM_RELOGIN.
    const TRegClass& accessLevel = Reg(reg::CurrentAccessLevel);
    EXPECT_TRUE(test::WaitFor([&] { return accessLevel.Outstanding() && !accessLevel.ReadQueued(); }));
    EXPECT_TRUE(test::WaitFor([&] { return Posted(WM_FILE_ERROR).size() == 2; }));
    EXPECT_THAT(Posted(WM_FILE_ERROR), ElementsAre(FileRequestFailed, FileRequestFailed));
    for (const int pending : {reg::OnlineTimeout, reg::CurrentUsername, reg::CurrentPassword})
        EXPECT_TRUE(Reg(pending).WritePending()) << Reg(pending).Name().toStdString();
    EndSession(unit, EndAfterLogout);
    EXPECT_EQ(Requests().size(), sent);

    hangsUp = false;
    unit->SetCallEnded(false);
    line.SetSignal(&LineSignals::dcd, true);
    ASSERT_TRUE(Port().AttachSession(unit, true));
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_EQ(Requests().size(), sent + 1);
    EXPECT_FALSE(unit->CallEnded());
    EndSession(unit, EndFailedConnect);
}

// A telephone port stays open from one call to the next, which may reach a station whose line does not echo: there a
// write of one register is answered with a copy of itself alone, and that is its answer.
TEST_F(ModbusPort, TheNextCallNeedNotEchoAsTheLastOneDid)
{
    settings.type = PortType::PhoneModem;
    auto echoes = std::make_shared<std::atomic<bool>>(true);
    Start([echoes](const QByteArray& request, int) { return (*echoes ? request : QByteArray()) + GoodReply(request); });
    ASSERT_TRUE(Port().AttachSession(unit));
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EndSession(unit, EndFailedConnect);
    ASSERT_TRUE(Port().PortOpen());

    *echoes = false;
    const std::size_t sent = Requests().size();
    ASSERT_TRUE(Port().AttachSession(unit));
    Reg(reg::OnlineTimeout).SetInteger(5);
    ASSERT_TRUE(test::WaitFor([&] { return !Reg(reg::OnlineTimeout).WritePending(); }));
    EXPECT_EQ(Requests().size(), sent + 1);
    EndSession(unit, EndFailedConnect);
}

// The carrier of a call whose session could not be attached says nothing of the next call's.
TEST_F(ModbusPort, ACarrierGivenWithAFailedAttachIsNotTheNextSessions)
{
    settings.type = PortType::PhoneModem;
    Start();
    line.SetUnplugged(true);
    EXPECT_FALSE(Port().AttachSession(unit, true));
    line.SetUnplugged(false);
    line.SetSignal(&LineSignals::dcd, false);
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(Port().AttachSession(unit));

    EXPECT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_FALSE(unit->CallEnded());
    EndSession(unit, EndFailedConnect);
}

TEST_F(ModbusPort, AMissingOrDisabledPortTakesNoSessionAndALostOneIsReported)
{
    Start();
    line.SetUnplugged(true);
    EXPECT_FALSE(Port().AttachSession(unit));
    line.SetUnplugged(false);
    Attach();

    line.SetUnplugged(true);
    Reg(reg::DialMethod).QueueRead();
    EXPECT_TRUE(test::WaitFor([&] { return !Errors(PortError::LineErrorSending).empty(); }));
    line.SetUnplugged(false);
    EXPECT_TRUE(AwaitRead(Reg(reg::DialMethod)));

    port->Command({.number = TM_PORT_CONFIG, .record = TPortSettings{}}, &NamedEvents::PortInitialized);
    EXPECT_FALSE(Port().AttachSession(port->AddUnit(2)));
    EXPECT_EQ(Port().SessionCount(), 1);
}

TEST_F(ModbusPort, APurgeFreesOneUnitsRegistersAndReportsTheRest)
{
    Start();
    const POnlineUnit other = port->AddUnit(2);
    Reg(0).QueueRead();
    other->Map()[0].QueueRead();
    other->Map()[1].QueueRead();
    Port().PurgeNormalQueue(unit);
    EXPECT_FALSE(Reg(0).ReadQueued());
    EXPECT_TRUE(other->Map()[0].ReadQueued());
    EXPECT_THAT(Errors(PortError::RequestsLeft), ElementsAre(2));
}

TEST_F(ModbusPort, EndsInTheMiddleOfALongWait)
{
    settings.packetTimeout = settings.retryTimeout = 1000h;
    Start(Silence);
    Reg(0).QueueRead();
    Attach();
    ASSERT_TRUE(AwaitRequests(1));
    const NamedEvents events;
    port.reset();
    EXPECT_TRUE(events.ThreadDone.IsSet());
    EXPECT_FALSE(line.IsOpen());
}

TEST_F(ModbusPort, SnoopsEveryByteAndReportsLineErrors)
{
    Start([this](const QByteArray& request, int) {
        line.InjectError(LineError::Framing);
        return GoodReply(request);
    });
    Port().Post({TM_SNOOP, 1});
    Attach();
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));

    const auto values = [](const QByteArray& frame) { return Bytes(frame.begin(), frame.end()); };
    EXPECT_THAT(Posted(WM_SNOOP_TX_BYTE, 0), ElementsAreArray(values(Frame("01 03 0100 0001"))));
    EXPECT_THAT(Posted(WM_SNOOP_RX_BYTE, 0), ElementsAreArray(values(Frame("01 03 02 0100"))));
    EXPECT_THAT(Posted(WM_SNOOP_TX), ElementsAre(1, 0));
    EXPECT_THAT(Posted(WM_SNOOP_RX), ElementsAre(1, 0));
    EXPECT_THAT(Errors(PortError::LineErrorSending), ElementsAre(4));
}

TEST_F(ModbusPort, StatisticsComeAllAtOnceAndThenAsTheyChange)
{
    TPortMonitor monitor;
    monitor.SetWindows(NoWindow, window.Handle());
    const auto post = [&] {
        messages.clear();
        monitor.UpdateRates();
        monitor.PostStatistics();
        test::PumpEvents();
        return messages.size();
    };
    EXPECT_EQ(post(), 0u);
    monitor.SetStatisticsOn(true);
    EXPECT_EQ(post(), 15u);
    monitor.Count(WM_STAT_PACKETS_RECEIVED, 10);
    monitor.Count(WM_STAT_BYTES_SENT, 80);
    monitor.Count(WM_STAT_BYTES_RECEIVED, 70);
    EXPECT_EQ(post(), 3u);

    clock.Advance(4s);
    ASSERT_EQ(post(), 2u);
    EXPECT_EQ(*messages[0].Record<float>(), 2.5F);
    EXPECT_THAT(Posted(WM_STAT_BPS), ElementsAre(375));
    monitor.ResetStatistics();
    EXPECT_EQ(post(), 15u);
    EXPECT_THAT(Posted(WM_STAT_BYTES_SENT), ElementsAre(0));
}

class Radio : public PortTest {
protected:
    Radio()
    {
        settings.type = PortType::RadioModem;
        settings.baudRate = 9600;
    }
};

TEST_F(Radio, HoldsRtsForTheFrameAndTheHoldTime)
{
    static std::atomic<Instant> sentAt;
    static std::atomic<Instant> droppedAt;
    settings.transmitFlow = true;
    settings.rtsHold = 150ms;
    answerWhenRtsDrops = true;
    line.SetSignal(&LineSignals::cts, false);
    peer.onRts = [this](bool on) {
        (on ? sentAt : droppedAt) = Clock::Now();
        line.SetSignal(&LineSignals::cts, on);
    };
    Start();
    clock.SetSpeed(1);
    Attach();
    EXPECT_FALSE(line.Rts());
    Reg(reg::DialMethod).QueueRead();

    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_EQ(Reg(reg::DialMethod).AsInteger(), 1);
    EXPECT_GE(droppedAt.load() - sentAt.load(), 159ms);
    EXPECT_FALSE(line.Rts());
}

TEST_F(Radio, SendsNothingWithoutCtsAndDoesNotKeyOverACarrier)
{
    static std::atomic<int> keyed;
    keyed = 0;
    settings.transmitFlow = true;
    answerWhenRtsDrops = true;
    line.SetSignal(&LineSignals::cts, false);
    line.SetSignal(&LineSignals::dcd, true);
    peer.onRts = [](bool on) { keyed += on; };
    Start();
    Reg(reg::DialMethod).QueueRead();
    Attach();

    ASSERT_TRUE(test::WaitFor([&] { return Statistic(WM_STAT_BYTES_SENT) > 0; }));
    EXPECT_EQ(keyed, 0);
    line.SetSignal(&LineSignals::dcd, false);
    ASSERT_TRUE(test::WaitFor([] { return keyed > 4; }));
    EXPECT_THAT(Requests(), IsEmpty());
    line.SetSignal(&LineSignals::cts, true);
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_EQ(Reg(reg::DialMethod).AsInteger(), 1);
}

TEST_F(Radio, HearsOnlyWhileThereIsACarrier)
{
    settings.receiveFlow = true;
    Start([this](const QByteArray& request, int nth) {
        line.SetSignal(&LineSignals::dcd, nth > 0);
        return GoodReply(request);
    });
    Reg(reg::DialMethod).QueueRead();
    Attach();

    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_THAT(Errors(PortError::NoReply), SizeIs(1));
    EXPECT_EQ(Reg(reg::DialMethod).AsInteger(), 1);
}

// A read's echo may reach the port after RTS has dropped or after the flush, as an adapter's latency makes it, while
// a write's echo is heard with RTS raised, or flushed. How the last read's echo came says nothing of the next one:
// where the port removes the echo, a write's copy that comes alone is its answer, and the write is done once. Where
// nothing removes it, a copy alone is the echo, and the write that the unit missed goes again.
TEST_F(Radio, AWriteOnARadioThatEchoesIsDoneWhenTheUnitAnswersIt)
{
    struct Case {
        const char* name;
        bool keyed, flushed;
        long writes;
    };
    const Case cases[] = {{"keyed", true, false, 1},
                          {"keyed, flushed", true, true, 1},
                          {"unkeyed", false, false, 2},
                          {"unkeyed, flushed", false, true, 1}};
    // What comes after an unkeyed radio's flush.
    std::vector<std::jthread> late;
    // The port, whose responder hands bytes to those threads, stops before they go, a failed assertion included.
    const auto stopPort = qScopeGuard([this] { port.reset(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.reset();
        late.clear();
        settings.transmitFlow = c.keyed;
        settings.radioFlush = c.flushed;
        // Once the flush has been, nothing needs a time-out: a write taken for its echo would wait for ever.
        settings.packetTimeout = c.flushed && !c.keyed ? 1h : 100ms;
        answerWhenRtsDrops = c.keyed;
        auto missed = std::make_shared<std::atomic<bool>>(!c.keyed && !c.flushed);
        Start([this, c, missed, &late](const QByteArray& request, int) {
            const bool write = request[1] == 6;
            if (!c.keyed && !c.flushed)
                return request + (write && missed->exchange(false) ? QByteArray() : GoodReply(request));
            // Heard while RTS is raised, or flushed: a read's echo comes after that, with the answer.
            const QByteArray after = (write ? QByteArray() : request) + GoodReply(request);
            if (c.keyed) {
                line.Receive(request);
                return after;
            }
            late.emplace_back([this, after, discards = line.InputDiscards()] {
                if (test::WaitFor([&] { return line.InputDiscards() > discards; }))
                    line.Receive(after);
            });
            return request;
        });
        Attach();
        const auto writes = [&] {
            return std::ranges::count_if(Requests(), [](const QByteArray& request) { return request[1] == 6; });
        };
        const auto before = writes();
        Reg(reg::DialMethod).QueueRead();
        ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
        EXPECT_EQ(Reg(reg::DialMethod).AsInteger(), 1);

        Reg(reg::OnlineTimeout).SetInteger(5);
        ASSERT_TRUE(test::WaitFor([&] { return !Reg(reg::OnlineTimeout).WritePending(); }));
        EXPECT_EQ(writes() - before, c.writes);
        EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 0);
    }
}

// What the line was heard to do holds for the settings it was heard with. An unkeyed radio echoes; once the operator
// has it flushed, the echo is gone, and a write's lone copy is its answer, not an echo to send the write again for.
TEST_F(Radio, AWriteIsAnsweredOnceTheLineThatEchoedIsFlushedWhileAttached)
{
    // What comes after the flush.
    std::vector<std::jthread> late;
    const auto stopPort = qScopeGuard([this] { port.reset(); });
    auto flushed = std::make_shared<std::atomic<bool>>(false);
    Start([this, flushed, &late](const QByteArray& request, int) {
        if (!*flushed)
            return request + GoodReply(request);
        late.emplace_back([this, reply = GoodReply(request), discards = line.InputDiscards()] {
            if (test::WaitFor([&] { return line.InputDiscards() > discards; }))
                line.Receive(reply);
        });
        return request;
    });
    Attach();
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));

    settings.radioFlush = true;
    // Once the flush has been, nothing needs a time-out: a write taken for its echo would wait for ever.
    settings.packetTimeout = 1h;
    port->Command({.number = TM_PORT_CONFIG, .record = settings}, &NamedEvents::PortInitialized);
    *flushed = true;
    Reg(reg::OnlineTimeout).SetInteger(5);
    ASSERT_TRUE(test::WaitFor([&] { return !Reg(reg::OnlineTimeout).WritePending(); }));
    EXPECT_EQ(std::ranges::count_if(Requests(), [](const QByteArray& request) { return request[1] == 6; }), 1);
}

// An adapter hands over what it has a block at a time, so that a keyed radio may hear part of its echo while RTS is
// raised and the rest after it has dropped. The echo is still what the line does, and no bad reply.
TEST_F(Radio, AnEchoSplitByTheDropOfRtsIsNoBadReply)
{
    settings.transmitFlow = true;
    answerWhenRtsDrops = true;
    Start([this](const QByteArray& request, int) {
        line.Receive(request.first(3));
        return request.sliced(3) + GoodReply(request);
    });
    Attach();
    Reg(reg::DialMethod).QueueRead();

    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_EQ(Reg(reg::DialMethod).AsInteger(), 1);
    EXPECT_THAT(Requests(), SizeIs(1));
    EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 0);
    EXPECT_THAT(Errors(PortError::BadCrc), IsEmpty());
}

TEST_F(Radio, FlushesTheEchoButOnlyOnceTheFrameHasLeft)
{
    settings.radioFlush = true;
    settings.packetTimeout = 1h;
    // A reply that comes before the flush goes with the echo.
    Start([](const QByteArray& echoed, int) { return echoed + Frame("01 03 02 0600"); });
    Attach();
    // Flow control stands in for a slow line: the frame stays in the buffer until CTS comes.
    line.SetSignal(&LineSignals::cts, false);
    line.Configure({.baudRate = settings.baudRate, .hardwareFlow = true}).OrThrow();
    port->Command({TM_PORT_OPEN}, &NamedEvents::PortInitialized);
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(test::WaitFor([&] { return line.PendingOutput() > 0; }));
    const int discards = line.InputDiscards();
    line.SetSignal(&LineSignals::cts, true);
    ASSERT_THAT(Requests(), SizeIs(1));

    ASSERT_TRUE(test::WaitFor([&] { return line.InputDiscards() > discards; }));
    line.Receive(Frame("01 03 02 0700"));
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_EQ(Reg(reg::DialMethod).AsInteger(), 7);
}

} // namespace
} // namespace telvo::manager
