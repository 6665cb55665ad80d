// The test is the server, and its clients are other processes.

#include "common/schemas/unit_schema.h"
#include "platform/core/bytes.h"
#include "platform/mappings/named_mapping.h"
#include "platform/messages/message_window.h"
#include "tests/datalib/choosers.h"
#include "tests/datalib/publishing.h"
#include "tests/gui/program.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>

#include <QRandomGenerator>

namespace telvo::test {
namespace {

QByteArray RandomBytes(int size)
{
    QByteArray bytes;
    for (QRandomGenerator random(size); bytes.size() < size;)
        bytes += static_cast<char>(random());
    return bytes;
}

class DataServer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(InitializeDLL_Server());
        window.Publish("TfrmHCCMain", "Halvern Control Center");
        ASSERT_TRUE(InitializeDLL_Server());
        ASSERT_EQ(first.Ask("init"), "1");
    }

    Message Next(MessageNumber number)
    {
        if (!WaitFor([&] { return !posted.empty(); }))
            throw Exception("No message came");
        const Message message = posted.takeFirst();
        EXPECT_EQ(message.number, number);
        return message;
    }

    QList<Message> posted;
    TMessageWindow window{[this](const Message& message) {
        if (message.number != GetDLLConnectUnitID())
            posted << message;
        else if (message.wParam == 0 && message.lParam == 12 && !CheckUAF(12, "I,0,0"))
            PublishUnit(12);
    }};
    TProcess first{"data_client"};
};

TEST_F(DataServer, AValueReachesBothClientsAndAForceComesBack)
{
    TProcess second("data_client");
    ASSERT_EQ(second.Ask("init"), "1");
    std::vector<WindowHandle> subscribers;
    for (TProcess* client : {&first, &second}) {
        ASSERT_EQ(client->Ask("open 12"), "1");
        client->Ask("add 12 I,0,3");
        const Message subscription = Next(GetAddUAFsID());
        EXPECT_EQ(subscription.lParam, 12 * 65536 + 3);
        subscribers.push_back(static_cast<WindowHandle>(subscription.wParam));
    }

    SetUnitState(12, 1);
    EXPECT_GT(StoreUAFValue(12, 3, 12.5, ForcedStatusBit), 0);
    for (const WindowHandle subscriber : subscribers)
        PostTo(subscriber, {GetNewUAFValueID(), 12, 3});
    for (TProcess* client : {&first, &second}) {
        EXPECT_EQ(client->Ask("next"), "value 12 I,0,3 12.5 1");
        EXPECT_EQ(client->Ask("online 12"), "1");
    }

    const auto table = *TNamedMapping::Open("7kUAFMAPPING12");
    const QByteArrayView raw(table->Bytes());
    ASSERT_EQ(raw.size(), 1079121);
    EXPECT_EQ(raw.sliced(648, 4).toByteArray().toHex(' '), "00 00 48 41");
    EXPECT_EQ(raw.sliced(492 + 128, 6).toByteArray(), "\5I,0,3");
    EXPECT_EQ(raw.back(), 1);
    EXPECT_EQ(ReadLittleEndian<int>(TNamedMapping::Open("7kControl").Value()->Bytes(), 20), 6580);

    EXPECT_EQ(second.Ask("force 12 O,0,1 -12.5"), "1");
    const Message force = Next(GetSetValueID());
    EXPECT_EQ(static_cast<std::uint32_t>(force.wParam), 0xC1480000);
    EXPECT_EQ(UnpackForcedValue(force.wParam), -12.5);
    EXPECT_EQ(PointReference::Unpack(force.lParam), (PointReference{12, 17}));
}

TEST_F(DataServer, CloseClientsReachesThoseThatCameBeforeAnotherLoad)
{
    TProcess second("data_client");
    ASSERT_EQ(second.Ask("init"), "1");
    TProcess third("data_client");
    ASSERT_EQ(third.Ask("unitname 1"), "Unit Not Found");

    CloseClients();
    EXPECT_EQ(first.Ask("next"), "close");
    EXPECT_EQ(second.Ask("next"), "close");
    EXPECT_EQ(third.Ask("events"), "");
}

TEST_F(DataServer, AClientFollowsARenamedPointAndAGrownTable)
{
    ASSERT_TRUE(AddUAFMap(5, 2));
    SetUAF(5, 1, "Spare", "-,1,0", 0, 0);
    ASSERT_EQ(first.Ask("open 5"), "1");
    EXPECT_EQ(first.Ask("describe 5 -,1,0"), "-,1,0: Spare");

    SetUAF(5, 1, "Flow", "I,1,0", 1, 0);
    EXPECT_EQ(first.Ask("describe 5 -,1,0"), "-,1,0");
    EXPECT_EQ(first.Ask("describe 5 I,1,0"), "I,1,0: Flow");
    // The index and the check follow the new name too.
    EXPECT_EQ(first.Ask("index 5 I,1,0"), "1");
    EXPECT_EQ(first.Ask("index 5 -,1,0"), QString::number(NoSuchUAF));
    EXPECT_EQ(first.Ask("at 5 1"), "I,1,0 0 0");
    EXPECT_EQ(first.Ask("check 5 I,1,0"), "1");
    EXPECT_EQ(first.Ask("check 5 -,1,0"), "0");

    ASSERT_TRUE(RemoveUAFMap(5));
    EXPECT_EQ(first.Ask("check 6 I,1,0"), "0");
    EXPECT_EQ(first.Ask("index 6 I,1,0"), QString::number(UAFMapNotOpen));
    ASSERT_TRUE(PublishUnit(5));
    ASSERT_EQ(first.Ask("open 5"), "1");
    EXPECT_EQ(first.Ask("describe 5 D,15,6"), "D,15,6: Diagnostic 15.6");
}

TEST_F(DataServer, ALargerSourceFollowsAnImageThatTheServerStillHolds)
{
    const QByteArray image = RandomBytes(5000);
    const QByteArray source = RandomBytes(70000);
    WriteFile("pump.lod", image);
    WriteFile("pump.ldr", source);

    ASSERT_EQ(first.Ask("upload 12 pump.lod"), "1");
    const Message imageOffer = Next(GetLadderMessageID());
    EXPECT_EQ(imageOffer.wParam, 12);
    EXPECT_EQ(GetLadder(static_cast<int>(imageOffer.lParam)), image);

    first.Ask("source 12 pump.ldr");
    const Message sourceOffer = Next(GetLadderUploadSourceMessageID());
    DoneLadderUpload(LadderUploadResult::Done);
    EXPECT_EQ(GetLadder(static_cast<int>(sourceOffer.lParam)), source);
    DoneLadderUpload(LadderUploadResult::Aborted);
    EXPECT_EQ(first.Ask("next"), "progress 0 100");
    EXPECT_EQ(first.Ask("next"), "progress 2 100");
}

TEST_F(DataServer, ALadderProgramThatIsShortOrGoneIsNeverInvented)
{
    WriteFile("pump.lod", RandomBytes(100));
    WriteFile("empty.lod", "");
    EXPECT_THAT(first.Ask("upload 12 empty.lod").toStdString(), testing::HasSubstr("Unable to create File Mapping"));

    first.Ask("upload 12 pump.lod");
    Next(GetLadderMessageID());
    EXPECT_THROW(GetLadder(101), Exception);
    EXPECT_THROW(GetLadder(-1), Exception);

    first.Ask("source 12 missing.ldr");
    EXPECT_THROW(GetLadder(100), Exception);

    first.Ask("upload 12 pump.lod");
    Next(GetLadderMessageID()); // The missing source posted nothing before it.
    first.Kill();
    EXPECT_THROW(GetLadder(100), Exception);
}

TEST_F(DataServer, AClientsChoosersOfferWhatItsFiltersSelect)
{
    QDir().mkpath(HomePath("DB"));
    TTable units = *TTable::Create(HomePath("DB/units.db"), UnitTableSchema());
    for (const auto& [number, name] : {std::pair{3, "West Well"}, {7, "east tank"}, {12, "North Pump"}})
        units.Insert(ValuesOf({.number = number, .description = name})).OrThrow();
    TGuiProgram ladder("data_client", {"--windows"});
    TProcess& client = ladder.Process();
    ASSERT_EQ(client.Ask("init"), "1");
    ASSERT_EQ(client.Ask("open 12"), "1");

    const std::tuple<const char*, QStringList, const char*, const char*> cases[] = {
        {"18", CoilsOffer, "B,3,1: Bit 3.1", "B,3,1"},
        {"0x12453", ContactsOffer, "G,2,0: Meter Run 2.0", "G,2,0"},
    };
    for (const auto& [filter, offer, item, name] : cases) {
        SCOPED_TRACE(filter);
        client.WriteLine(QString("choose 12 ") + filter);
        const TControl chooser = ladder["Select Data Point"];
        EXPECT_EQ(OfferOf(chooser), offer);
        chooser["lstAvail"].ClickItem(item);
        chooser.Screenshot(QString("select_point_") + filter);
        chooser["OK"].Click();
        EXPECT_EQ(client.ReadLine(), name);
    }

    client.WriteLine("unit 2");
    const TControl chooser = ladder["Select Telvo 7000"];
    EXPECT_EQ(chooser["cboUnits"].Items(), QStringList({"east tank", "North Pump", "West Well"}));
    chooser["cboUnits"].WaitForText("West Well");
    chooser.Screenshot("select_unit_remote");
    chooser["OK"].Click();
    EXPECT_EQ(client.ReadLine(), "3");
}

TEST_F(DataServer, TheMailboxCarriesOneCommandAtATime)
{
    TProcess second("data_client");
    int command = 0;
    int param = 0;
    EXPECT_FALSE(CheckForCommand(command, param));

    first.WriteLine("command 7 30");
    second.WriteLine("command 8 50");
    for (int answered = 0; answered < 2; ++answered) {
        ASSERT_TRUE(WaitFor([&] { return CheckForCommand(command, param); }));
        SendResult(command + param);
    }
    EXPECT_EQ(first.ReadLine(), "37");
    EXPECT_EQ(second.ReadLine(), "58");
}

} // namespace
} // namespace telvo::test
