#include "platform/core/result.h"
#include "platform/messages/event.h"
#include "platform/messages/message_window.h"
#include "platform/messages/pump.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gmock/gmock.h>

#include <future>

namespace telvo {
namespace {

using namespace std::chrono_literals;
using test::Patience;
using testing::ElementsAre;

class Pump : public testing::Test {
protected:
    void Post(std::initializer_list<MessageNumber> numbers)
    {
        for (const MessageNumber number : numbers)
            PostTo(window.Handle(), {number});
    }

    std::vector<MessageNumber> seen;
    std::function<void(const Message&)> then = [](const Message&) {};
    TMessageWindow window{[this](const Message& message) {
        seen.push_back(message.number);
        then(message);
    }};
};

TEST_F(Pump, ASelectivePumpLeavesTheRestInOrder)
{
    Post({9, 2, 7, 5, 3, 8});
    bool timerRan = false;
    QTimer::singleShot(5ms, [&] { timerRan = true; });
    EXPECT_TRUE(PumpUntil([&] { return timerRan; }, Patience, {.ranges = {{2, 3}, MessageRange::Only(5)}}));
    EXPECT_THAT(seen, ElementsAre(2, 5, 3));

    EXPECT_TRUE(test::WaitFor([&] { return seen.size() == 6; })) << "Qt's own loop delivers the rest";
    EXPECT_THAT(seen, ElementsAre(2, 5, 3, 9, 7, 8));
}

TEST_F(Pump, AQueuedCallEndsAWaitWhicheverDispatcherQtUses)
{
    for (const char* withoutGLib : {"", "1"}) {
        qputenv("QT_NO_GLIB", withoutGLib); // Read when a thread starts.
        bool rescued = false;
        const std::unique_ptr<QThread> thread(QThread::create([&] {
            QObject context;
            bool called = false;
            QTimer::singleShot(Patience, &context, [&] { rescued = true; });
            QTimer::singleShot(5ms, &context, [&] {
                // Twice queued, so that no wake is left over from the timer.
                const auto queue = [&](auto call) { QMetaObject::invokeMethod(&context, call, Qt::QueuedConnection); };
                queue([&, queue] { queue([&] { called = true; }); });
            });
            PumpUntil([&] { return called; }, Forever);
        }));
        thread->start();
        thread->wait();
        EXPECT_FALSE(rescued) << "QT_NO_GLIB=" << withoutGLib;
    }
}

TEST_F(Pump, AModalLoopInsideASelectivePumpGetsEverything)
{
    QEventLoop dialog;
    then = [&](const Message&) { dialog.quit(); };
    Post({9});
    QTimer::singleShot(Patience, &dialog, [&] { dialog.exit(1); });
    int result = -1;
    QTimer::singleShot(5ms, [&] { result = dialog.exec(); });
    PumpUntil([&] { return result >= 0; }, Forever, {.ranges = {{1, 2}}});
    EXPECT_EQ(result, 0);
}

TEST_F(Pump, AHandlerThatPumpsCarriesOnInOrderAndOneThatRepostsDoesNotHang)
{
    then = [&](const Message& message) {
        if (message.number == 1) {
            PumpPending();
            seen.push_back(100);
        }
    };
    Post({1, 2, 3});
    PumpPending();
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 100));

    then = [&](const Message&) { Post({4}); };
    Post({4});
    PumpDuring(1ms);
    EXPECT_EQ(FlushMessages(window.Handle()), 1);
}

TEST_F(Pump, OperatorInputWaitsWhileItIsHeld)
{
    struct TKeyCounter : QWindow {
        int keys = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } target;
    target.show();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(&target, QEvent::KeyPress,
                                                                                         Qt::Key_A, Qt::NoModifier);
    PumpDuring(10ms, {.input = OperatorInput::Held});
    EXPECT_EQ(target.keys, 0);
    EXPECT_TRUE(PumpUntil([&] { return target.keys == 1; }, Patience));
}

TEST_F(Pump, RecordsAreFreedWhateverBecomesOfTheirMessage)
{
    using Record = std::shared_ptr<int>;
    const Record record = std::make_shared<int>(7);
    std::optional<TMessageWindow> brief;
    brief.emplace([&](const Message& message) {
        brief.reset();
        seen.push_back(**message.Record<Record>());
    });
    const WindowHandle handle = brief->Handle();
    for (const MessageNumber number : {1, 2, 3, 4})
        PostTo(handle, {number, 0, 0, record});
    Post({2});

    EXPECT_EQ(FlushMessages(handle, {2, 3}), 2);
    EXPECT_EQ(record.use_count(), 3);
    PumpPending();
    EXPECT_THAT(seen, ElementsAre(7, 2));
    EXPECT_FALSE(PostTo(handle, {1, 0, 0, record}));
    EXPECT_EQ(record.use_count(), 1);
}

TEST_F(Pump, AFailingHandlerIsReportedAndItsSenderWakes)
{
    QString reported;
    SetMessageFailureHandler([&](const QString& text) { reported = text; });
    then = [](const Message&) { throw Exception("broken"); };
    auto sent = std::async(std::launch::async, [&] { return SendTo(window.Handle(), {1}); });
    EXPECT_TRUE(PumpUntil([&] { return !reported.isEmpty(); }, Patience, {.ranges = {}}));
    EXPECT_EQ(reported, "broken");
    EXPECT_EQ(sent.get(), std::nullopt);
    SetMessageFailureHandler({});
}

TEST_F(Pump, APlainThreadServesItsOwnWindow)
{
    std::promise<WindowHandle> handle;
    const std::jthread worker([&] {
        bool closed = false;
        const TMessageWindow own([&](const Message& message) {
            closed = message.number == msg::Close;
            return message.lParam;
        });
        handle.set_value(own.Handle());
        PumpUntil([&] { return closed; }, Patience);
    });
    const WindowHandle other = handle.get_future().get();
    constexpr MessageParam Widest = std::numeric_limits<MessageParam>::max();
    EXPECT_EQ(SendTo(other, {1, 0, Widest}), Widest);
    PostTo(other, {msg::Close});
}

TEST_F(Pump, WaitsFollowTheClock)
{
    TestClock clock;
    clock.SetSpeed(100'000);
    const Instant start = Clock::Now();
    Post({1});
    EXPECT_FALSE(TEvent().Wait(1h));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(TEvent().WaitPumping(1h));
    EXPECT_THAT(seen, ElementsAre(1));
    EXPECT_GE(Clock::Since(start), 2h);
}

} // namespace
} // namespace telvo
