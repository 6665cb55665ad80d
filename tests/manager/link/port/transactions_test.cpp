#include "tests/manager/link/port/port_fixture.h"

#include <condition_variable>
#include <deque>
#include <ranges>
#include <set>

namespace telvo::manager {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

class Transactions : public PortTest {
protected:
    static int AddressOf(int index) { return RegisterLayout()[index].address; }

    /// Answers as a unit that refuses the requests that `refuses` picks by their kind (a read or not) and address,
    /// answers a read of the access level with `accessLevel` (not at all when that is empty), and all else as
    /// `GoodReply` does.
    static Responder UnitThatRefuses(std::function<bool(bool read, int address)> refuses, const QByteArray& accessLevel)
    {
        return [refuses = std::move(refuses), accessLevel](const QByteArray& request, int) {
            const bool read = request[1] == 3;
            const int address = ReadBigEndian<std::uint16_t>(request, 2);
            if (refuses(read, address))
                return Refusal(request);
            return read && address == AddressOf(reg::CurrentAccessLevel) ? accessLevel : GoodReply(request);
        };
    }
};

class EitherDuplex : public PortTest, public testing::WithParamInterface<bool> {
protected:
    EitherDuplex() { settings.asynchronous = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Transactions, EitherDuplex, testing::Bool());

TEST_P(EitherDuplex, ServesFilesThenNewestWritesAndUrgentReadsThenNormalThenBackground)
{
    Start();
    Reg(reg::DialMethod).QueueBackgroundRead();
    Reg(reg::VoiceReps).QueueBackgroundRead();
    Reg(reg::AlarmsExist).QueueRead();
    Reg(reg::OnlineTimeout).SetInteger(1);
    Reg(reg::VoiceReps).QueueUrgentRead();
    Reg(reg::DialingPrefix).SetString("9,");
    Reg(reg::OnlineTimeout).SetInteger(600);
    Port().QueueFileWrite(window.Handle(), unit, 4, 0, "ab");
    Attach();

    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_THAT(Addresses(), ElementsAre(0x0906, 0x0118, 0x0110, 0x0102, 0x0104, 0x0100));
    EXPECT_EQ(Reg(reg::OnlineTimeout).AsInteger(), 600);
    EXPECT_EQ(Reg(reg::DialingPrefix).AsString(), "9,");
    EXPECT_EQ(unit->Map().PendingWriteCount(), 0);
    EXPECT_FALSE(Reg(reg::VoiceReps).BackgroundReadQueued());
    EXPECT_EQ(Statistic(WM_STAT_HANDLED), 6);
}

// The port is free to send while the batch is open, and takes the read queued in it; the writes wait for the batch to
// end and then go in the order they were queued, not the newest first.
TEST_P(EitherDuplex, ABatchOfWritesReachesTheLineTogetherInTheOrderItWasQueued)
{
    Start();
    Attach();
    {
        const TWriteBatch batch(unit->Queue());
        Reg(reg::OnlineTimeout).SetInteger(600);
        Reg(reg::AlarmsExist).QueueRead();
        ASSERT_TRUE(AwaitRead(Reg(reg::AlarmsExist)));
        Reg(reg::DialingPrefix).SetString("9,");
        Reg(reg::VoiceReps).SetInteger(3);
    }
    ASSERT_TRUE(test::WaitFor([&] { return unit->Map().PendingWriteCount() == 0; }));
    EXPECT_THAT(Addresses(), ElementsAre(0x0104, 0x0118, 0x0110, 0x0102));
    EXPECT_EQ(Reg(reg::OnlineTimeout).AsInteger(), 600);
}

TEST_P(EitherDuplex, AForeignCutOversizedOrLateReplyChangesNoRegister)
{
    const std::vector<QByteArray> replies{Frame("02 03 02 EEEE"),
                                          Frame("01 03 02 EEEE").chopped(1),
                                          modbus::WithCrc(QByteArray::fromHex("01 03 FF") + QByteArray(255, '\xEE')),
                                          Frame("01 03 04 EEEEEEEE"),
                                          Frame("01 06 0118 EEEE"),
                                          QByteArray::fromHex("01 03 02 EEEE 0000"),
                                          QByteArray("\x01")};
    settings.packetRetries = 6;
    Start([replies](const QByteArray&, int nth) { return replies.at(nth); });
    Reg(reg::OnlineTimeout).QueueRead();
    Attach();

    ASSERT_TRUE(AwaitRead(Reg(reg::OnlineTimeout)));
    EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 7);
    EXPECT_EQ(Statistic(WM_STAT_DROPPED), 1);
    EXPECT_EQ(Reg(reg::OnlineTimeout).AsInteger(), 0);
    EXPECT_THAT(Errors(PortError::BadCrc), SizeIs(7));
    EXPECT_THAT(Errors(PortError::WrongReply), SizeIs(GetParam() ? 2 : 3));
}

// Some slaves and converters find a request's end by its length and answer without a pause: only a reply's first
// byte has to be whole before it can be read, so none of theirs is refused. Their bytes come one by one, from a thread
// of their own, so that the port reads each as it arrives.
TEST_P(EitherDuplex, AUnitThatAnswersTheMomentTheRequestHasArrivedIsRead)
{
    settings.baudRate = 1200;
    Start();
    // The bytes take their real time, and so do the waits for them.
    clock.SetSpeed(1);
    std::mutex mutex;
    std::condition_variable_any arrived;
    QByteArray requests;
    line.SetPeer({.onBytes =
                      [&](const QByteArray& bytes) {
                          const std::scoped_lock lock(mutex);
                          requests += bytes;
                          arrived.notify_one();
                      },
                  .silentHalfCharacters = 0});
    std::jthread slave([&](const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        while (arrived.wait(lock, stop, [&] { return !requests.isEmpty(); })) {
            const QByteArray request = requests.first(8);
            requests.remove(0, 8);
            lock.unlock();
            for (const char byte : GoodReply(request))
                line.Receive(QByteArray(1, byte));
            lock.lock();
        }
    });
    for (const int index : {reg::DialMethod, reg::OnlineTimeout, reg::VoiceReps})
        Reg(index).QueueRead();
    Attach();

    for (const int index : {reg::DialMethod, reg::OnlineTimeout, reg::VoiceReps})
        ASSERT_TRUE(AwaitRead(Reg(index)));
    // Every word read is the register's address.
    EXPECT_EQ(Reg(reg::OnlineTimeout).AsInteger(), 0x118);
    EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 0);
    EXPECT_EQ(Statistic(WM_STAT_PACKETS_SENT), 3);
}

// RTU frames carry no transaction number, so a reply is known by its timing too.
// A unit whose clock runs fast sends a long reply in less time than the line's speed gives it, so that its first byte
// could look as if it came before the unit kept its silence after the request. Its reply is sound, and is taken.
TEST_P(EitherDuplex, ALongReplyFromAUnitWhoseClockRunsFastIsTakenAtItsFirstTry)
{
    settings.baudRate = 38400;
    peer.fasterByPercent = 2;
    Start();
    TRegClass& comments = Reg(reg::LadderProgramComments);
    comments.QueueRead();
    Attach();

    ASSERT_TRUE(AwaitRead(comments));
    EXPECT_FALSE(comments.Outstanding());
    EXPECT_THAT(Requests(), SizeIs(1));
    EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 0);
}

TEST_P(EitherDuplex, AReplyThatOtherBytesRunIntoIsNotTrusted)
{
    Start([](const QByteArray& request, int nth) {
        return nth == 0 ? Frame("01 03 02 0500") + GoodReply(request) : GoodReply(request);
    });
    Reg(reg::DialMethod).QueueRead();
    Attach();

    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_EQ(Reg(reg::DialMethod).AsInteger(), 1);
    EXPECT_THAT(Requests(), SizeIs(2));
    EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 1);
    EXPECT_EQ(Statistic(WM_STAT_HANDLED), 1);
    // A wrong reply is the full-duplex match's to tell of.
    EXPECT_THAT(Errors(PortError::WrongReply), SizeIs(GetParam() ? 1 : 0));
}

TEST_P(EitherDuplex, FileRecordsReportToTheirWindow)
{
    const QByteArray record(244, 'r');
    Start([record](const QByteArray& request, int nth) {
        if (nth == 0)
            return modbus::WithCrc(QByteArray::fromHex("01 14 F6 F5 06") + record);
        if (nth == 4)
            return modbus::WithCrc(request.chopped(3) + '?');
        if (nth == 5)
            return Refusal(request);
        // An echo is no answer to the read of "Passwords Enabled" that the refusal brings, and its retries would
        // still be going out when the requests are counted.
        return request[1] == 3 ? Frame("01 03 02 0000") : request;
    });
    // Another transfer's, so that the first one's failure does not withdraw it.
    TMessageWindow other{[this](const Message& message) { messages.push_back(message); }};
    Port().QueueFileRead(window.Handle(), unit, 8, 0, 244);
    Port().QueueFileWrite(window.Handle(), unit, 2, 0x1234, record);
    for (const int file : {3, 4, 2})
        Port().QueueFileWrite(window.Handle(), unit, file, 1, "ab");
    Port().QueueFileWrite(other.Handle(), unit, 2, 1, "ab");
    Port().QueueFileWrite(window.Handle(), unit, 2, 1, record + "x");
    Port().QueueFileWrite(window.Handle(), unit, 2, 2, "cd");
    Port().QueueFileWrite(other.Handle(), unit, 2, 2, "cd");
    Attach();

    ASSERT_TRUE(test::WaitFor([&] { return Posted(WM_FILE_ERROR).size() == 3; }));
    EXPECT_THAT(Posted(WM_FILE_ERROR), ElementsAre(-1, 11, -1));
    // Neither failed transfer sends another record. The refusal has "Passwords Enabled" read, since the map has them
    // off.
    ASSERT_TRUE(AwaitRequests(7));
    port->Command({TM_CLEAR_PORT_QUEUE, -1, 1}, &NamedEvents::PortQueueCleared);
    EXPECT_THAT(Requests(), SizeIs(7));
    EXPECT_EQ(Addresses().back(), RegisterLayout()[reg::PasswordsEnabled].address);
    EXPECT_THAT(Posted(WM_FILE_RECORD, 0), ElementsAre(0x1234));
    EXPECT_THAT(Posted(WM_FILE_DONE), SizeIs(1));
    const auto read = std::ranges::find(messages, WM_FILE_RECORD, &Message::number);
    EXPECT_EQ(read->wParam, 244);
    EXPECT_EQ(read->Record<TFileRecordData>()->data, record);
}

TEST_P(EitherDuplex, ASpentFileRequestIsReportedUntilItIsCancelled)
{
    Start(
        [](const QByteArray& request, int) { return request[1] == 20 ? QByteArray("\x01noise") : GoodReply(request); });
    Port().QueueFileRead(window.Handle(), unit, 8, 0, 244);
    Reg(reg::DialMethod).QueueRead();
    Attach();

    ASSERT_TRUE(test::WaitFor([&] { return Posted(WM_FILE_ERROR).size() >= 2; }));
    EXPECT_GE(Requests().size(), 4u);
    EXPECT_TRUE(Reg(reg::DialMethod).ReadQueued());
    Port().CancelFileRequests(8, unit);
    EXPECT_TRUE(AwaitRead(Reg(reg::DialMethod)));
}

TEST_F(Transactions, ASilentUnitGetsThreeTransmissionsOfAReadWhichIsThenDropped)
{
    Start(Silence);
    Reg(reg::DialMethod).QueueRead();
    Attach();

    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_EQ(Statistic(WM_STAT_DROPPED), 1);
    EXPECT_EQ(Statistic(WM_STAT_NO_REPLIES), 3);
    EXPECT_THAT(Requests(), SizeIs(3));
    EXPECT_THAT(Errors(PortError::NoReply), SizeIs(3));
}

TEST_F(Transactions, ASpentWriteLetsOthersPassButIsNeverDropped)
{
    Start([](const QByteArray& request, int nth) {
        return request[1] == 6 && nth < 6 ? QByteArray() : GoodReply(request);
    });
    Reg(reg::DialMethod).QueueRead();
    Reg(reg::OnlineTimeout).SetInteger(600);
    Attach();

    ASSERT_TRUE(test::WaitFor([&] { return !Reg(reg::OnlineTimeout).WritePending(); }));
    EXPECT_THAT(Addresses(), ElementsAre(0x118, 0x118, 0x118, 0x100, 0x118, 0x118, 0x118));
}

TEST_F(Transactions, AWriteReplacesOneThatIsOnTheLineWithoutWaitingForIt)
{
    settings.packetTimeout = 1h;
    Start([](const QByteArray& request, int nth) { return nth == 0 ? QByteArray() : request; });
    Reg(reg::OnlineTimeout).SetInteger(1);
    Attach();
    ASSERT_TRUE(AwaitRequests(1));

    Reg(reg::OnlineTimeout).SetInteger(2);
    line.Receive(Frame("01 06 0000 0000"));
    ASSERT_TRUE(test::WaitFor([&] { return !Reg(reg::OnlineTimeout).WritePending(); }));
    EXPECT_EQ(Statistic(WM_STAT_PACKETS_SENT), 2);
    EXPECT_EQ(Reg(reg::OnlineTimeout).AsInteger(), 2);
}

TEST_F(Transactions, ARefusalLogsOnAgainOnceAndThenTellsTheSessionAndLeavesAWritePending)
{
    Start([](const QByteArray& request, int nth) { return nth < 3 ? GoodReply(request) : Refusal(request); });
    Reg(reg::PasswordsEnabled).SetBoolean(true);
    Reg(reg::CurrentUsername).SetString("ann");
    Reg(reg::CurrentPassword).SetString("secret");
    unit->Map().AddReadListener(window.Handle());
    Attach();
    ASSERT_TRUE(AwaitRequests(3));

    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(AwaitRequests(7));
    test::PumpFor(50ms);
    const std::vector<QByteArray> requests = Requests();
    ASSERT_THAT(requests, SizeIs(7));
    EXPECT_EQ(requests[4], requests[0]);
    EXPECT_EQ(requests[5], requests[1]);
    EXPECT_EQ(Addresses()[6], RegisterLayout()[reg::CurrentAccessLevel].address);
    EXPECT_EQ(Statistic(WM_STAT_EXCEPTIONS), 2);
    EXPECT_EQ(Statistic(WM_STAT_UNHANDLED), 2);
    EXPECT_THAT(Posted(WM_REG_READ), ElementsAre(reg::DialMethod, reg::CurrentAccessLevel));
    EXPECT_THAT(Posted(WM_LOGON_REFUSED), SizeIs(1));
    EXPECT_TRUE(Reg(reg::DialMethod).Outstanding());
    EXPECT_TRUE(Reg(reg::CurrentPassword).WritePending());
}

TEST_F(Transactions, AUnitThatLacksARegisterIsLoggedOnAgainEachTimeWithoutTroublingTheSession)
{
    // A logon gets "Programming" access.
    Start(UnitThatRefuses([](bool read, int address) { return read && address == AddressOf(reg::DialMethod); },
                          Frame("01 03 02 0300")));
    Reg(reg::PasswordsEnabled).SetBoolean(true);
    unit->Map().AddReadListener(window.Handle());
    Attach();
    for (int poll = 0; poll < 2; ++poll) {
        Reg(reg::DialMethod).QueueRead();
        ASSERT_TRUE(test::WaitFor([&] {
            return std::ranges::count(Addresses(), AddressOf(reg::CurrentAccessLevel)) == poll + 1 &&
                   !Reg(reg::CurrentAccessLevel).ReadQueued();
        }));
    }
    EXPECT_EQ(std::ranges::count(Addresses(), AddressOf(reg::CurrentUsername)), 2);
    EXPECT_THAT(Posted(WM_LOGON_REFUSED), testing::IsEmpty());
}

TEST_F(Transactions, ALogonThatTakesAfterARefusedWriteHasItSentAgainAndARefusalRightAfterDrawsNoOtherLogon)
{
    int logons = 0;
    Start(UnitThatRefuses(
        [&](bool read, int address) {
            if (!read && address == AddressOf(reg::CurrentUsername))
                ++logons;
            // The unit has dropped the logon until it is written again, and never takes this write.
            return !read && address == AddressOf(reg::VoiceReps);
        },
        Frame("01 03 02 0400")));
    Reg(reg::PasswordsEnabled).SetBoolean(true);
    unit->Map().AddReadListener(window.Handle());
    Attach();
    ASSERT_TRUE(test::WaitFor([&] { return !Reg(reg::PasswordsEnabled).WritePending(); }));

    Reg(reg::VoiceReps).SetInteger(3);
    ASSERT_TRUE(test::WaitFor([&] { return Posted(WM_LOGON_RENEWED).size() == 1; }));
    EXPECT_EQ(logons, 1);
    EXPECT_TRUE(Reg(reg::VoiceReps).WritePending());
    // Polls go on while the news of the logon travels to the session, and they are answered.
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    // As the session does each time it hears of a new logon.
    std::size_t renewals = 0;
    const auto resendOnRenewal = [&] {
        for (; renewals < Posted(WM_LOGON_RENEWED).size(); ++renewals)
            unit->Map().SendPendingWrites();
    };
    resendOnRenewal();
    ASSERT_TRUE(test::WaitFor([&] {
        resendOnRenewal();
        return std::ranges::count(Addresses(), AddressOf(reg::VoiceReps)) >= 2;
    }));
    for (int read = 0; read < 3; ++read) {
        Reg(reg::DialMethod).QueueRead();
        ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
        resendOnRenewal();
    }
    EXPECT_EQ(logons, 1);
    EXPECT_EQ(std::ranges::count(Addresses(), AddressOf(reg::VoiceReps)), 2);
    EXPECT_THAT(Posted(WM_LOGON_RENEWED), SizeIs(1));
    EXPECT_THAT(Posted(WM_LOGON_REFUSED), testing::IsEmpty());
    EXPECT_TRUE(Reg(reg::VoiceReps).WritePending());
}

TEST_F(Transactions, AUnitThatRefusesEvenToSayWhetherPasswordsAreOnIsAskedOnceAndThenLeftToTheSession)
{
    // Passwords are off in the map, as when they were switched on elsewhere; the unit refuses everything.
    Start([](const QByteArray& request, int) { return Refusal(request); });
    unit->Map().AddReadListener(window.Handle());
    Reg(reg::DialMethod).QueueRead();
    Attach();

    ASSERT_TRUE(test::WaitFor([&] { return Posted(WM_LOGON_REFUSED).size() == 1; }));
    Reg(reg::UnitName).QueueRead();
    ASSERT_TRUE(test::WaitFor([&] { return !Reg(reg::UnitName).ReadQueued(); }));
    EXPECT_THAT(Addresses(),
                ElementsAre(AddressOf(reg::DialMethod), AddressOf(reg::PasswordsEnabled), AddressOf(reg::UnitName)));
    EXPECT_THAT(Posted(WM_LOGON_REFUSED), SizeIs(1));
}

TEST_F(Transactions, ANewLogonWhoseAccessLevelIsNeverAnsweredIsTriedAgainAtTheNextRefusal)
{
    Start(UnitThatRefuses([](bool read, int address) { return read && address == AddressOf(reg::DialMethod); }, {}));
    Reg(reg::PasswordsEnabled).SetBoolean(true);
    Attach();
    for (int refusal = 1; refusal <= 2; ++refusal) {
        Reg(reg::DialMethod).QueueRead();
        ASSERT_TRUE(test::WaitFor([&] {
            return std::ranges::count(Addresses(), AddressOf(reg::CurrentUsername)) == refusal &&
                   Statistic(WM_STAT_DROPPED) == refusal;
        }));
    }
}

/// Answers a read with the low byte of its address in every byte, so that one-byte registers tell apart whose answer
/// they hold.
QByteArray LowByteReply(const QByteArray& request)
{
    const int bytes = 2 * request[5];
    return modbus::WithCrc(request.first(2) + char(bytes) + QByteArray(bytes, request[3]));
}

/// What a register holds once `LowByteReply` has answered its read.
Bytes LowByteValue(const TRegClass& field)
{
    return Bytes(field.Length(), LowByte(field.Address()));
}

/// So many registers of one word whose `LowByteReply` answers all differ. The access level is left out: its reads take
/// part in the logon.
std::vector<int> OneWordRegisters(std::size_t count)
{
    std::vector<int> indexes;
    std::set<int> lowBytes;
    for (const RegisterSpec& spec : RegisterLayout()) {
        if (indexes.size() < count && spec.length <= 2 && spec.index != reg::CurrentAccessLevel &&
            lowBytes.insert(LowByte(spec.address)).second)
            indexes.push_back(spec.index);
    }
    if (indexes.size() < count)
        throw std::logic_error("Too few registers of one word");
    return indexes;
}

// A line that echoes is known by the copy of a read's request ahead of the reply. While it is, a write of one register
// whose copy comes alone went unheard: that copy is its echo, and the write goes again. A line that no longer echoes
// says so with a reply that nothing comes ahead of, and then a write's copy alone is its answer again.
TEST_F(Transactions, ALoneCopyOfAWriteIsItsEchoOnlyWhileTheLineIsKnownToEcho)
{
    auto echoes = std::make_shared<std::atomic<bool>>(true);
    auto missesAWrite = std::make_shared<std::atomic<bool>>(true);
    Start([echoes, missesAWrite](const QByteArray& request, int) {
        const bool missed = request[1] == 6 && missesAWrite->exchange(false);
        return (*echoes ? request : QByteArray()) + (missed ? QByteArray() : GoodReply(request));
    });
    Attach();
    TRegClass& read = Reg(reg::DialMethod);
    TRegClass& written = Reg(reg::OnlineTimeout);
    const auto writes = [&] {
        return std::ranges::count_if(Requests(), [](const QByteArray& request) { return request[1] == 6; });
    };

    for (const bool echoing : {true, false}) {
        SCOPED_TRACE(echoing ? "echoing" : "no longer echoing");
        *echoes = echoing;
        read.QueueRead();
        ASSERT_TRUE(AwaitRead(read));
        EXPECT_EQ(read.AsInteger(), AddressOf(reg::DialMethod) >> 8);
        const auto before = writes();
        written.SetInteger(echoing ? 5 : 6);
        ASSERT_TRUE(test::WaitFor([&] { return !written.WritePending(); }));
        EXPECT_EQ(writes() - before, echoing ? 2 : 1);
    }
}

// An adapter may hand over a stale reply, held since before the request left, in one block with the echo behind it:
// the block's length dates the stale frame's head from before the request could have been answered, so it is refused
// whole. The copy behind it is still the echo on a line that echoes, and not the answer of a write that the unit has
// not answered yet. Bytes faster than the line's speed stand in for the block: 15 come 10 characters after the
// request's end, and the stale head keeps more than 4 characters of margin on a loaded machine.
TEST_F(Transactions, AnEchoBehindARefusedStaleReplyIsNotTheWritesAnswer)
{
    settings.baudRate = 600;
    peer.fasterByPercent = 50;
    peer.silentHalfCharacters = 0;
    auto stale = std::make_shared<std::atomic<bool>>(true);
    Start([stale](const QByteArray& request, int) {
        if (request[1] == 6 && stale->exchange(false))
            return Frame("01 03 02 0005") + request;
        return request + GoodReply(request);
    });
    Attach();
    Reg(reg::DialMethod).QueueRead();
    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));

    TRegClass& written = Reg(reg::OnlineTimeout);
    written.SetInteger(5);
    ASSERT_TRUE(test::WaitFor([&] { return !written.WritePending(); }));
    EXPECT_EQ(std::ranges::count_if(Requests(), [](const QByteArray& request) { return request[1] == 6; }), 2);
    EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 1);
}

// A read that went unanswered three times leaves its replies owed. None of them can come once the unit's queues are
// emptied or its session ends, so the next unit on the slave is read at its first try.
TEST_F(Transactions, NothingIsOwedAfterTheUnitsQueuesAreEmptiedOrItsSessionEnds)
{
    for (const bool sessionEnds : {false, true}) {
        SCOPED_TRACE(sessionEnds ? "session ended" : "queues emptied");
        auto answering = std::make_shared<std::atomic<bool>>(false);
        port.reset();
        Start(
            [answering](const QByteArray& request, int) { return *answering ? LowByteReply(request) : QByteArray(); });
        Reg(reg::DialMethod).QueueRead();
        Attach();
        ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
        const std::size_t sent = Requests().size();
        if (sessionEnds) {
            EndSession(unit, EndFailedConnect);
            unit = port->AddUnit(1);
            Attach();
        } else {
            port->Command({TM_CLEAR_PORT_QUEUE, unit->Id(), 1}, &NamedEvents::PortQueueCleared);
        }
        *answering = true;
        Reg(reg::VoiceReps).QueueRead();
        ASSERT_TRUE(AwaitRead(Reg(reg::VoiceReps)));
        EXPECT_EQ(Reg(reg::VoiceReps).AsInteger(), 0x02);
        EXPECT_EQ(std::ranges::count(Addresses() | std::views::drop(sent), AddressOf(reg::VoiceReps)), 1);
    }
}

// Nine reads of one length go unanswered, for over a minute: a reply that comes after that long is no longer waited
// for, so the unit, answering again, pays a few doubts and is read.
TEST_F(Transactions, AUnitSilentForLongIsReadAgainAfterAFewDoubts)
{
    settings.packetTimeout = 1s;
    settings.retryTimeout = 1500ms;
    auto answering = std::make_shared<std::atomic<bool>>(false);
    Start([answering](const QByteArray& request, int) { return *answering ? LowByteReply(request) : QByteArray(); });
    Attach();
    const int silent[] = {reg::DialMethod,      reg::AlarmsExist,         reg::MaximumCallingRounds,
                          reg::RingsTillAnswer, reg::CarrierWaitTime,     reg::AlphanumericPageSpeed,
                          reg::OnlineTimeout,   reg::AutoDaylightSavings, reg::SendCoverPage};
    for (const int index : silent) {
        Reg(index).QueueRead();
        ASSERT_TRUE(AwaitRead(Reg(index)));
    }
    ASSERT_EQ(Requests().size(), 27U);

    *answering = true;
    Reg(reg::VoiceReps).QueueRead();
    ASSERT_TRUE(AwaitRead(Reg(reg::VoiceReps)));
    EXPECT_EQ(Reg(reg::VoiceReps).AsInteger(), 0x02);
    // The tries of the last ten seconds, one doubt each, and the one that is taken.
    EXPECT_LE(std::ranges::count(Addresses(), AddressOf(reg::VoiceReps)), 5);
}

// The first tries of the first read go unanswered, and every try after them is answered. Late answers to those tries
// would be like the one that its next try took, and none of the reads behind it is, so they cost no doubt. Nor does a
// try to slave 255, which any slave may answer, and whose answer no other slave's could therefore be told from.
TEST_F(Transactions, TriesThatWentUnansweredCostReadsOfOtherValuesBehindThemNoDoubt)
{
    struct Case {
        int slave;
        int lost;
    };
    for (const auto [slave, lost] : {Case{1, 1}, Case{1, 2}, Case{255, 1}}) {
        SCOPED_TRACE(testing::Message() << lost << " lost at slave " << slave);
        port.reset();
        auto tries = std::make_shared<std::atomic<int>>(0);
        Start([tries, lost](const QByteArray& request, int) {
            return ++*tries > lost ? LowByteReply(request) : QByteArray();
        });
        const std::size_t sent = Requests().size();
        const POnlineUnit first = slave == 1 ? unit : port->AddUnit(slave);
        std::vector<int> reads = OneWordRegisters(21);
        first->Map()[reads.front()].QueueRead();
        reads.erase(reads.begin());
        for (const int index : reads)
            Reg(index).QueueRead();
        port->Attach(first);
        Attach();

        for (const int index : reads) {
            ASSERT_TRUE(AwaitRead(Reg(index)));
            EXPECT_EQ(Reg(index).GetBytes(), LowByteValue(Reg(index))) << Reg(index).Name().toStdString();
        }
        EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 0);
        EXPECT_EQ(Requests().size() - sent, reads.size() + lost + 1);
    }
}

// The first tries of the first read go unanswered, and every read after them is answered with the same bytes, as
// registers that all hold 0 are: each could be a late answer to those tries. A read is doubted at most once for each
// try that its slave owes, and ends with its value; once ten seconds have passed since the tries, nothing is owed.
TEST_F(Transactions, ReadsOfEqualBytesBehindALostTryAreDoubtedAtMostOnceEachForItAndEndRight)
{
    struct Case {
        bool asynchronous;
        int lost;
    };
    for (const auto [asynchronous, lost] : {Case{false, 1}, Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(testing::Message() << lost << " lost in " << (asynchronous ? "full" : "half") << " duplex");
        port.reset();
        settings.asynchronous = asynchronous;
        auto tries = std::make_shared<std::atomic<int>>(0);
        Start([tries, lost](const QByteArray& request, int) {
            const int bytes = 2 * request[5];
            return ++*tries > lost ? modbus::WithCrc(request.first(2) + char(bytes) + QByteArray(bytes, '\x55'))
                                   : QByteArray();
        });
        const std::size_t sent = Requests().size();
        const std::vector<int> reads = OneWordRegisters(13);
        for (const int index : reads | std::views::take(12))
            Reg(index).QueueRead();
        Attach();

        for (const int index : reads | std::views::take(12)) {
            ASSERT_TRUE(AwaitRead(Reg(index)));
            SCOPED_TRACE(Reg(index).Name().toStdString());
            EXPECT_EQ(Reg(index).GetBytes(), Bytes(Reg(index).Length(), 0x55));
            EXPECT_LE(std::ranges::count(Addresses() | std::views::drop(sent), Reg(index).Address()), lost + 1);
        }
        EXPECT_EQ(Statistic(WM_STAT_DROPPED), 0);

        clock.Advance(11s);
        const std::size_t before = Requests().size();
        TRegClass& last = Reg(reads.back());
        last.QueueRead();
        ASSERT_TRUE(AwaitRead(last));
        EXPECT_EQ(last.GetBytes(), Bytes(last.Length(), 0x55));
        EXPECT_THAT(Requests(), SizeIs(before + 1));
    }
}

// A line that hands each answer over only once the next request has left, or the one after it: the first tries of the
// first read go unanswered, and every reply after them answers the try so many before. Each read is doubted as often
// and then takes its own answer; none takes another register's, for as long as the port remembers the first try.
TEST_F(Transactions, AnswersEachReleasedARequestOrTwoLateReachNoOtherRegister)
{
    settings.packetTimeout = 50ms;
    settings.retryTimeout = 20ms;
    for (const std::size_t lag : {1U, 2U}) {
        SCOPED_TRACE(testing::Message() << "answered " << lag << " late");
        port.reset();
        auto sent = std::make_shared<std::deque<QByteArray>>();
        Start([sent, lag](const QByteArray& request, int) {
            sent->push_back(request);
            if (sent->size() <= lag)
                return QByteArray();
            const QByteArray reply = LowByteReply(sent->front());
            sent->pop_front();
            return reply;
        });
        // A doubt costs the retry pause, at the pace of the port's own clock.
        clock.SetSpeed(1);
        const std::vector<int> reads = OneWordRegisters(8);
        for (const int index : reads)
            Reg(index).QueueRead();
        Attach();

        for (const int index : reads) {
            ASSERT_TRUE(AwaitRead(Reg(index)));
            SCOPED_TRACE(Reg(index).Name().toStdString());
            EXPECT_FALSE(Reg(index).Outstanding());
            EXPECT_EQ(Reg(index).GetBytes(), LowByteValue(Reg(index)));
        }
    }
}

class FullDuplex : public PortTest {
protected:
    FullDuplex()
    {
        settings.asynchronous = true;
        settings.burstRate = 250;
    }

    struct TWritesSent {
        std::vector<QByteArray> all;
        QByteArray second;
    };
    /// Writes 2 to `OnlineTimeout` while its first write is on the line; once no write of it is pending and a read
    /// queued behind them is answered, gives the one-register writes that the line carried, and the second write.
    TWritesSent WriteTwoAndTheWritesSent()
    {
        Reg(reg::OnlineTimeout).SetInteger(2);
        const QByteArray second =
            modbus::WriteRequest(1, Reg(reg::OnlineTimeout).Address(), Reg(reg::OnlineTimeout).PendingBytes());
        EXPECT_TRUE(test::WaitFor([&] { return !Reg(reg::OnlineTimeout).WritePending(); }));
        // Queued behind anything that the first write could have left at the tail.
        Reg(reg::DialMethod).QueueRead();
        EXPECT_TRUE(AwaitRead(Reg(reg::DialMethod)));
        EXPECT_EQ(Reg(reg::OnlineTimeout).AsInteger(), 2);
        std::vector<QByteArray> writes = Requests();
        std::erase_if(writes, [](const QByteArray& request) { return request[1] != 6; });
        return {writes, second};
    }
};

TEST_F(FullDuplex, ABurstEndsAtTheByteBudgetAtAnotherSlaveAndAfterAFileRequest)
{
    Start();
    const POnlineUnit other = port->AddUnit(2);
    for (int index = 0; index < 40; ++index)
        Reg(index).QueueRead();
    other->Map()[0].QueueRead();
    Reg(40).QueueBackgroundRead();
    Port().QueueFileWrite(window.Handle(), unit, 2, 0, "ab");
    Port().QueueFileWrite(window.Handle(), unit, 2, 1, "ab");
    Attach();

    ASSERT_TRUE(AwaitRead(Reg(40)));
    EXPECT_THAT(Bursts(), ElementsAre(1, 1, 32, 8, 1, 1));
}

TEST_F(FullDuplex, EveryRegisterEndsRightWhenEveryFiftiethRequestIsLost)
{
    // Every register's reply takes its time on the line: a fast one keeps thousands of them within a test's wait.
    settings.baudRate = 115200;
    Start([](const QByteArray& request, int nth) { return nth % 50 == 49 ? QByteArray() : GoodReply(request); });
    unit->Map().SeedQueue();
    Attach();

    ASSERT_TRUE(test::WaitFor([&] { return unit->Map().SeedCount() == 0; }));
    int checked = 0;
    for (const RegisterSpec& spec : RegisterLayout()) {
        if (!spec.seeded)
            continue;
        Bytes expected(spec.length);
        for (int offset = 0; offset < spec.length; ++offset)
            expected[offset] = offset % 2 == 0 ? HighByte(spec.address) : LowByte(spec.address);
        ASSERT_EQ(Reg(spec.index).GetBytes(), expected) << spec.index;
        ++checked;
    }
    EXPECT_EQ(checked, 4297);
}

TEST_F(FullDuplex, AnEchoedWriteIsNotRepeatedAndSilenceUsesUpTheReadAsInHalfDuplex)
{
    Start([](const QByteArray& request, int nth) { return nth == 0 ? request : QByteArray(); });
    Reg(reg::DialMethod).QueueBackgroundRead();
    Reg(reg::RunDiagnostic).SetInteger(1);
    Attach();

    ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod)));
    EXPECT_EQ(std::ranges::count(Addresses(), 0x083A), 1);
    EXPECT_EQ(std::ranges::count(Addresses(), 0x0100), 3);
    EXPECT_EQ(Statistic(WM_STAT_DROPPED), 1);
}

// The write in flight may be a command that the unit never got, or one whose late answer is still on its way: it keeps
// its tries, and the register's newer write goes after it, also once its tries are spent and it goes from the tail.
TEST_F(FullDuplex, AWriteWhoseRepliesAreLostKeepsItsTriesAndTheRegistersNewerWriteGoesAfterIt)
{
    // The replies to the first three writes are lost.
    Start([](const QByteArray& request, int nth) { return nth < 3 ? QByteArray() : request; });
    Reg(reg::OnlineTimeout).SetInteger(1);
    const Bytes one = Reg(reg::OnlineTimeout).PendingBytes();
    Attach();
    ASSERT_TRUE(AwaitRequests(1));

    const auto [writes, second] = WriteTwoAndTheWritesSent();
    const QByteArray first = modbus::WriteRequest(1, Reg(reg::OnlineTimeout).Address(), one);
    // Its three tries, and once more from the tail, where it is answered.
    EXPECT_THAT(writes, ElementsAre(first, first, first, first, second));
}

// Once the newer write's own tries are spent too, the two go from the tail in the order they were made.
TEST_F(FullDuplex, TwoWritesOfARegisterWhoseTriesAreSpentKeepTheirOrder)
{
    settings.packetRetries = 2;
    // The replies to the first nine writes are lost: the first write's three tries, then three bursts of both.
    Start([](const QByteArray& request, int nth) { return nth < 9 ? QByteArray() : request; });
    Reg(reg::OnlineTimeout).SetInteger(1);
    Attach();
    ASSERT_TRUE(AwaitRequests(1));

    const auto [writes, second] = WriteTwoAndTheWritesSent();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), second);
}

TEST_F(FullDuplex, ASilentUnitsRequestsAreUsedUpWhileTheOtherUnitOnTheLineIsServed)
{
    Start([](const QByteArray& request, int) { return request[0] == 2 ? QByteArray() : GoodReply(request); });
    const POnlineUnit silent = port->AddUnit(2);
    TTelvoMap& silentMap = silent->Map();
    silentMap[reg::DialMethod].QueueRead();
    silentMap[reg::VoiceReps].QueueRead();
    silentMap[reg::OnlineTimeout].SetInteger(600);
    port->Attach(silent);
    Attach();
    for (int round = 0; round < 3; ++round) {
        Reg(reg::DialMethod).QueueRead();
        ASSERT_TRUE(AwaitRead(Reg(reg::DialMethod))) << round;
    }

    ASSERT_TRUE(AwaitRead(silentMap[reg::DialMethod]));
    ASSERT_TRUE(AwaitRead(silentMap[reg::VoiceReps]));
    EXPECT_EQ(Statistic(WM_STAT_DROPPED), 2);
    // A write is never given up, but it waits its turn behind the other unit's requests.
    EXPECT_TRUE(silentMap[reg::OnlineTimeout].WritePending());
    Reg(reg::VoiceReps).QueueRead();
    EXPECT_TRUE(AwaitRead(Reg(reg::VoiceReps)));
}

TEST_F(FullDuplex, TheSlowRestOfASpoiltBurstIsNotTakenForLaterAnswers)
{
    settings.packetTimeout = 1h;
    settings.retryTimeout = 0ms;
    Start([](const QByteArray& request, int nth) {
        return nth == 0 ? QByteArray::fromHex("01 03 02 0000 0000") : nth == 1 ? QByteArray() : GoodReply(request);
    });
    Reg(reg::DialMethod).QueueRead();
    Reg(reg::VoiceReps).QueueRead();
    Attach();

    ASSERT_TRUE(test::WaitFor([&] { return !Errors(PortError::BadCrc).empty(); }));
    test::PumpFor(50ms);
    line.Receive(Frame("01 03 02 EEEE"));
    EXPECT_THAT(Requests(), SizeIs(2));
    ASSERT_TRUE(test::WaitFor([&] {
        clock.Advance(1h);
        return !Reg(reg::VoiceReps).ReadQueued();
    }));
    EXPECT_EQ(Reg(reg::DialMethod).AsInteger(), 1);
}

// The unit misses a whole burst, or answers its first two frames and then falls silent, and then answers every frame.
// The reads go again alone, in turn. Where the whole burst went unanswered, each read meets its own owed try first and
// each answer differs from what the read before it took, so none is doubted, however short the pause. Where the first
// two were answered, no later reply settles what the rest owe, and the reads are doubted against those, at most once
// for each. Either way no read is dropped, and none takes another's value.
TEST_F(FullDuplex, ReadsOfABurstThatWentUnansweredWhollyOrInPartAreTakenInTurnAndNoneIsDropped)
{
    const std::vector<int> reads = OneWordRegisters(30);
    for (const int answered : {0, 2}) {
        SCOPED_TRACE(testing::Message() << answered << " answered");
        port.reset();
        auto tries = std::make_shared<std::atomic<int>>(0);
        Start([tries, answered, count = std::ssize(reads)](const QByteArray& request, int) {
            const int nth = (*tries)++;
            return nth < answered || nth >= count ? LowByteReply(request) : QByteArray();
        });
        const std::size_t bursts = Bursts().size();
        for (const int index : reads)
            Reg(index).QueueRead();
        Attach();

        for (const int index : reads) {
            ASSERT_TRUE(AwaitRead(Reg(index)));
            EXPECT_EQ(Reg(index).GetBytes(), LowByteValue(Reg(index))) << Reg(index).Name().toStdString();
        }
        EXPECT_EQ(Bursts().at(bursts), std::ssize(reads));
        EXPECT_EQ(Statistic(WM_STAT_DROPPED), 0);
        if (answered == 0)
            EXPECT_EQ(Statistic(WM_STAT_BAD_CRCS), 0);
        else
            EXPECT_LE(Statistic(WM_STAT_BAD_CRCS), std::ssize(reads) - answered);
    }
}

// The neighbour's read goes unanswered, its answer held until the neighbour's next read leaves. Meanwhile the silent
// unit's failed bursts owe more tries than the port remembers of one slave: they push out only the silent unit's own,
// and the held answer is still refused.
TEST_F(FullDuplex, ASilentUnitsFailedBurstsLeaveWhatItsNeighbourOwes)
{
    settings.burstRate = 500;
    settings.packetRetries = 0;
    const int heldAddress = RegisterLayout()[reg::DialMethod].address;
    auto held = std::make_shared<QByteArray>();
    Start([held, heldAddress](const QByteArray& request, int) {
        if (request[0] != 1)
            return QByteArray();
        if (ReadBigEndian<std::uint16_t>(request, 2) == heldAddress) {
            *held = LowByteReply(request);
            return QByteArray();
        }
        return held->isEmpty() ? LowByteReply(request) : std::exchange(*held, {});
    });
    // What is owed must outlast the silent unit's bursts.
    clock.SetSpeed(1);
    const POnlineUnit silent = port->AddUnit(2);
    Reg(reg::DialMethod).QueueRead();
    for (const int index : OneWordRegisters(70))
        silent->Map()[index].QueueRead();
    TRegClass& next = Reg(reg::VoiceReps);
    next.QueueRead();
    port->Attach(silent);
    Attach();

    ASSERT_TRUE(AwaitRead(next));
    EXPECT_EQ(next.GetBytes(), LowByteValue(next));
    EXPECT_EQ(std::ranges::count(Requests(), modbus::ReadRequest(1, next.Address(), next.Length())), 2);
    EXPECT_THAT(Bursts(), ElementsAre(1, 63, 7, 1, 1));
}

} // namespace
} // namespace telvo::manager
