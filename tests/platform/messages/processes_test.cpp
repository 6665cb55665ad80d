#include "platform/messages/find_window.h"
#include "platform/messages/message_window.h"
#include "platform/messages/pump.h"
#include "tests/rig/message_peer/peer.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>

#include <csignal>
#include <future>
#include <unistd.h>

namespace telvo {
namespace {

using namespace std::chrono_literals;
using test::Patience;

constexpr int FloodSize = 10'000;

class MessagesBetweenProcesses : public testing::Test {
protected:
    MessageParam Handle(const Message& message)
    {
        if (message.number == counted && message.wParam == tally)
            ++tally;
        return message.wParam + message.lParam;
    }

    void FloodPeer()
    {
        for (int i = 0; i < FloodSize; ++i)
            ASSERT_TRUE(PostTo(other, {counted, i}));
    }

    test::TProcess process{"message_peer"};
    const WindowHandle other = process.ReadLine().toInt();
    const MessageNumber counted = RegisteredMessage("COUNTED");
    int tally = 0;
    TMessageWindow window{[this](const Message& message) { return Handle(message); }};
};

TEST_F(MessagesBetweenProcesses, FloodsInBothDirectionsArriveInOrder)
{
    ASSERT_TRUE(PostTo(other, {peer::Flood, window.Handle(), FloodSize}));
    FloodPeer();
    EXPECT_EQ(SendTo(other, {peer::Tally}), FloodSize);
    EXPECT_EQ(tally, 0) << "a send handles no posted messages";
    EXPECT_TRUE(PumpUntil([&] { return tally == FloodSize; }, Patience));
}

TEST_F(MessagesBetweenProcesses, AStoppedReceiverNeitherBlocksNorLosesPosts)
{
    process.Signal(SIGSTOP);
    FloodPeer();
    process.Signal(SIGCONT);
    EXPECT_EQ(SendTo(other, {peer::Tally}), FloodSize);
}

TEST_F(MessagesBetweenProcesses, PostsOutliveTheirSender)
{
    PostTo(other, {peer::Flood, window.Handle(), FloodSize});
    PostTo(other, {msg::Close});
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_TRUE(PumpUntil([&] { return tally == FloodSize; }, Patience));
}

TEST_F(MessagesBetweenProcesses, SendsNestAndCarrySignedNumbersButNoRecords)
{
    EXPECT_EQ(SendTo(other, {peer::Add, -7, 2}), -5);
    EXPECT_EQ(SendTo(other, {peer::CallBack, window.Handle(), 41}), 42);
    EXPECT_FALSE(PostTo(other, {peer::Add, 0, 0, QString("record")}));
    EXPECT_EQ(SendTo(other + 1, {peer::Add}), std::nullopt);
    EXPECT_TRUE(WindowExists(other));
    EXPECT_FALSE(WindowExists(other + 1));
}

TEST_F(MessagesBetweenProcesses, ASendReturnsWhenItsReceiverIsKilled)
{
    auto sent = std::async(std::launch::async, [&] { return SendTo(other, {peer::Hang}); });
    EXPECT_EQ(process.ReadLine(), "hanging");
    EXPECT_TRUE(WindowExists(other));
    process.Kill();
    EXPECT_EQ(sent.get(), std::nullopt);
    EXPECT_FALSE(PostTo(other, {peer::Add}));
    EXPECT_FALSE(WindowExists(other));
}

TEST_F(MessagesBetweenProcesses, WindowsAreFoundByClassAndCaption)
{
    EXPECT_EQ(FindPublishedWindow("TFRMPEER", "peer - one"), other);
    EXPECT_EQ(FindPublishedWindow("TfrmPeer", "Peer"), NoWindow);
    EXPECT_EQ(FindPublishedWindow("TfrmPeer", "Peer", CaptionMatch::Prefix), other);
    EXPECT_EQ(FindPublishedWindow("TfrmOther", "Peer - one"), NoWindow);

    window.Publish("TfrmPeer", "Before");
    window.Publish("TfrmPeer", "After");
    EXPECT_EQ(FindPublishedWindow("TfrmPeer", "Before"), NoWindow);
    EXPECT_EQ(FindPublishedWindow("TfrmPeer", "After"), window.Handle());
}

// A window belongs to the process that listens on its endpoint: this one for its own, the peer's for the peer's, and to
// none once that process has gone.
TEST_F(MessagesBetweenProcesses, AWindowIsKnownByItsProcessUntilThatIsGone)
{
    EXPECT_EQ(ProcessOfWindow(window.Handle()), ::getpid());
    EXPECT_EQ(ProcessOfWindow(other), process.Pid());
    process.Kill();
    EXPECT_EQ(ProcessOfWindow(other), std::nullopt);
}

TEST_F(MessagesBetweenProcesses, ASecondCopyRaisesTheFirstUntilThatIsKilled)
{
    EXPECT_EQ(test::RunProgram("message_peer").output.trimmed(), "second");
    EXPECT_EQ(process.ReadLine(), "in front");
    EXPECT_TRUE(TSingleInstance("TfrmPeer", "Another program").IsFirst());

    process.Kill();
    EXPECT_EQ(FindPublishedWindow("TfrmPeer", "Peer - one"), NoWindow);

    test::TProcess next("message_peer");
    const WindowHandle restarted = next.ReadLine().toInt();
    EXPECT_EQ(SendTo(restarted, {peer::Add, 1, 2}), 3);
    EXPECT_FALSE(WindowExists(other)) << "a stale handle must not reach the new copy";
}

} // namespace
} // namespace telvo
