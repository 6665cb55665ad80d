#include "platform/automation/automation_client.h"
#include "platform/automation/automation_server.h"
#include "platform/automation/automation_wire.h"
#include "tests/support/wait.h"

#include <QLocalSocket>
#include <gmock/gmock.h>

#include <future>

namespace telvo {
namespace {

using namespace std::chrono_literals;

class TEcho : public TAutomationObject {
public:
    explicit TEcho(int& alive) : FAlive(++alive) {}
    ~TEcho() override { --FAlive; }

    QJsonValue Invoke(int member, const QJsonArray& arguments) override
    {
        if (member != 1)
            throw Exception("No such member");
        return arguments[0];
    }

private:
    int& FAlive;
};

class Automation : public testing::Test {
protected:
    void SetUp() override { server.Listen().OrThrow(); }

    int alive = 0;
    TAutomationServer server{"Echo", [this] { return std::make_unique<TEcho>(alive); }};
};

TEST_F(Automation, CallsReturnResultsOrFailuresAndLettingGoReleases)
{
    auto done = std::async(std::launch::async, [] {
        TAutomationClient client = TAutomationClient::Create("Echo", "unused").Value();
        const QString text = QString(100'000, u'ë') + "\n\"";
        EXPECT_EQ(client.Call(2, {}).Message(), "No such member");
        EXPECT_TRUE(client.Call(1, {text}).Value() == text);
    });
    EXPECT_TRUE(test::WaitFor([&] { return done.wait_for(0s) == std::future_status::ready && alive == 0; }));
    done.get();
}

TEST_F(Automation, SurvivesGarbageAndDropsAnEndlessLine)
{
    QLocalSocket socket;
    socket.connectToServer(automation::SocketPath("Echo"));
    socket.write("{]\n");
    QByteArray replies;
    ASSERT_TRUE(test::WaitFor([&] { return (replies += socket.readAll()).contains("malformed"); }));
    EXPECT_EQ(alive, 1);
    socket.write(QByteArray(2 * automation::MaxLineLength, 'x'));
    EXPECT_TRUE(test::WaitFor([&] { return alive == 0; }));
}

TEST_F(Automation, FailsClearlyWithoutAServerThatAnswers)
{
    EXPECT_FALSE(TAutomationServer("Echo", {}).Listen());
    EXPECT_FALSE(TAutomationClient::Create("Other", "no-such-program"));
    // This thread is the server's too, so nothing is answered.
    EXPECT_EQ(TAutomationClient::Create("Echo", "unused", 200ms).Message(), "The server does not answer");
}

} // namespace
} // namespace telvo
