// The test is a client of the stand-in server.

#include "datalib/telvo_lib.h"
#include "platform/mappings/named_mapping.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <list>

namespace telvo::test {
namespace {

class DataClient : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitializeDLL(window.Handle())); }

    QStringList Requests()
    {
        PumpEvents();
        return server->Requests();
    }

    std::optional<rig::TDataServer> server{std::in_place, {12}};
    QList<Message> received;
    TMessageWindow window{[this](const Message& message) { received << message; }};
};

TEST_F(DataClient, SubscribesLastFirstAndSkipsUnknownNames)
{
    EXPECT_TRUE(AddUAFs(window.Handle(), 12, {"I,0,5"}));
    ASSERT_TRUE(OpenUAFMap(12));
    EXPECT_TRUE(AddUAFs(window.Handle(), 12, {"I,0,0", "I,0,1", "X,9,9", "i,0,2"}));
    EXPECT_TRUE(RemoveUAFs(window.Handle(), 12, {"X,9,9", "I,0,0"}));
    EXPECT_EQ(Requests(), QStringList({"open 12", "add 12 I,0,1", "add 12 I,0,0", "remove 12 I,0,0"}));
    EXPECT_EQ(server->Subscribed(12), QStringList{"I,0,1"});

    server->Store(12, "I,0,1", 4.25);
    ASSERT_TRUE(WaitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0].number, GetUnitStatusID());
    EXPECT_EQ(received[1].number, GetNewUAFValueID());
    int index = static_cast<int>(received[1].lParam);
    QString name;
    std::uint8_t status = 9;
    EXPECT_EQ(ReadUAFValue(12, index, name, status), 4.25);
    EXPECT_EQ(name, "I,0,1");
    EXPECT_EQ(status, 0);
}

TEST_F(DataClient, ForcesOnlyThePointThatWasMeant)
{
    EXPECT_FALSE(ForceUAFValue(12, 3, "O,0,1", 1));
    ASSERT_TRUE(OpenUAFMap(12));
    EXPECT_TRUE(ForceUAFValue(12, 3, "", 12.5));
    EXPECT_TRUE(ForceUAFValue(12, 3, "O,0,1", 1));
    EXPECT_TRUE(UnforceUAF(12, -1, "O,0,1"));
    EXPECT_FALSE(ForceUAFValue(12, 3, "X,9,9", 1));
    EXPECT_FALSE(UnforceUAF(12, -1, ""));
    // In 32 bits both would read as point 16 of unit 12.
    EXPECT_FALSE(ForceUAFValue(11, 65536 + 16, "", 1));
    EXPECT_FALSE(ForceUAFValue(65536 + 12, 16, "", 1));
    EXPECT_EQ(Requests(), QStringList({"open 12", "force 12 I,0,3 12.5", "force 12 O,0,1 1", "unforce 12 O,0,1"}));
}

TEST_F(DataClient, HoldsOneTableForEachUnitAndInventsNone)
{
    EXPECT_FALSE(OpenUAFMap(13));
    EXPECT_FALSE(TNamedMapping::Open("7kUAFMAPPING13"));

    EXPECT_TRUE(OpenUAFMap(12));
    EXPECT_TRUE(OpenUAFMap(12));
    EXPECT_TRUE(CloseUAFMap(12));
    EXPECT_EQ(GetUAFIndex(12, "I,0,0"), UAFMapNotOpen);
    EXPECT_EQ(Requests(), QStringList({"open 13", "open 12", "open 12", "close 12"}));
}

TEST_F(DataClient, OutlivesItsServerAndFindsTheNext)
{
    const auto anotherClientsHold = *TNamedMapping::Open("7kUAFMAPPING12");
    server.reset();
    EXPECT_FALSE(OpenUAFMap(12));
    EXPECT_FALSE(ForceUAFValue(12, 16, "", 1));
    EXPECT_FALSE(UploadLadder(window.Handle(), 12, "code"));
    EXPECT_FALSE(InitializeDLL(window.Handle()));

    server.emplace({12});
    EXPECT_TRUE(InitializeDLL(window.Handle()));
    EXPECT_TRUE(OpenUAFMap(12));
    EXPECT_TRUE(UploadLadder(window.Handle(), 12, "code"));
    ASSERT_TRUE(WaitFor([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].number, GetLadderProgressID());
    EXPECT_EQ(server->Uploads().at(0).bytes, "code");
}

TEST_F(DataClient, KeepsItsSlotAndTakesOverADeadWindowsOne)
{
    std::list<TMessageWindow> others;
    const auto registerAnother = [&] { return InitializeDLL(others.emplace_back([](const Message&) {}).Handle()); };
    for (int slot = 1; slot < 513; ++slot) {
        ASSERT_TRUE(InitializeDLL(window.Handle()));
        ASSERT_TRUE(registerAnother());
    }
    EXPECT_FALSE(registerAnother());
    EXPECT_FALSE(InitializeDLL(NoWindow));
    EXPECT_FALSE(InitializeDLL(-1));
    others.pop_front();
    EXPECT_FALSE(InitializeDLL(NoWindow)) << "it would have taken the dead window's slot";
    EXPECT_TRUE(registerAnother());

    CloseClients();
    PumpEvents();
    EXPECT_TRUE(received.empty()) << "only the server closes clients";
    server->CloseClients();
    PumpEvents();
    EXPECT_EQ(received.size(), 1);
}

} // namespace
} // namespace telvo::test
