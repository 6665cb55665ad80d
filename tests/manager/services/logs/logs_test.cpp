#include "common/schemas/data_log_schema.h"
#include "manager/base/core/settings.h"
#include "manager/services/logs/core/event_log.h"
#include "manager/services/logs/windows/log_downloads.h"
#include "platform/tables/table_files.h"
#include "tests/gui/driver.h"
#include "tests/manager/fixtures/session/manager_fixture.h"

#include <QTimer>
#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace manager;
using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr int ReadFileRecord = 20;

class Downloads : public testing::Test {
protected:
    Downloads()
    {
        site.SetUpPort(0, [](TPortSettings& port) { port.retryTimeout = 100ms; });
        unit = site.Connect();
        site.dialogs.SetSpeed(5);
    }

    /// After the connect, so that the map's layout is out of date.
    void Log(int records)
    {
        site.remote.SetLoggedPoints({"I,0,0", "I,0,1", "V,3,0"});
        std::vector<rig::LogRecord> log;
        for (int record = 1; record <= records; ++record)
            log.push_back({60U * record, {1.23456F, -2, static_cast<float>(record)}});
        site.remote.AppendRecords(log);
    }

    QString PathOf(const QString& table) const { return TablePath(Settings().database.folder, table); }
    QString Readings() const { return PathOf(DataLogTableName(site.unitNumber)); }
    QString Map() const { return PathOf(UafMapTableName(site.unitNumber)); }
    QString Events() const { return EventTablePath(unit->Directory()); }
    static TableRecords RowsOf(const QString& path) { return *TTable::Open(path)->Select(); }
    static QList<FieldValues> ValuesIn(const TableRecords& rows)
    {
        QList<FieldValues> values;
        for (const TTableRecord& row : rows)
            values << row.Values();
        return values;
    }

    TGui gui;
    TManagerFixture site;
    TLogService service{site.units};
    std::shared_ptr<TOnlineUnit> unit;
};

TEST_F(Downloads, TheOlderLayoutIsStoredOnceAndARenamedPointGetsANewId)
{
    site.remote.SetVersions(5.2F, 4.1F);
    Settings().database.decimalPoints = 2;
    Log(100);
    ASSERT_TRUE(unit->DownloadDataLog(true));
    const TableRecords rows = RowsOf(Readings());
    ASSERT_EQ(rows.size(), 300U);
    EXPECT_EQ(rows[0].Values(), (FieldValues{DateTime(1998, 1, 1, 0, 1), 0, 1.23}));
    EXPECT_EQ(rows[299].Values(), (FieldValues{DateTime(1998, 1, 1, 1, 40), 2, 100.0}));
    EXPECT_EQ(service.TakeReportCells().cells.mid(4, 4), (QStringList{"1/1/1998 12:01:00 AM", "1.23", "-2", "1"}));

    unit->Map()[reg::PointName(1)].SetString("Flow  ");
    ASSERT_TRUE(unit->WaitForWrite(reg::PointName(1)));
    // A script would wait inside the download, and keep it from going on.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!gui["frmDataDown"].IsShown() || !gui["frmDataDown"]["btnView"].IsShown())
            return;
        watch.stop();
        EXPECT_EQ(gui["frmDataDown"]["lblStatus"].Text(), "Completed: 100 Data Points Added, 200 Data Points Dropped");
        gui["frmDataDown"].Screenshot("data_download");
        gui["frmDataDown"]["btnOK"].Click();
    });
    watch.start(20);
    ASSERT_TRUE(unit->DownloadDataLog(false));
    EXPECT_EQ(RowsOf(Map()).back().Values(), (FieldValues{3, "I,0,1", "Flow", 0, ""}));
}

TEST_F(Downloads, ReadingsAreRoundedByTheSettingAloneAndNotByTheirColumn)
{
    site.remote.SetLoggedPoints({"I,0,0"});
    site.remote.AppendRecords({{60, {1.23456F}}, {120, {-7.5F}}});
    // With no setting, the single as the unit sent it.
    for (const auto& [decimals, stored] : {std::pair(4, 1.2346), {0, double(1.23456F)}, {1, 1.2}}) {
        Settings().database.decimalPoints = decimals;
        ASSERT_TRUE(!TableExists(Readings()) || DeleteTable(Readings()));
        ASSERT_TRUE(unit->DownloadDataLog(true));
        const TableRecords rows = RowsOf(Readings());
        ASSERT_EQ(rows.size(), 2U);
        EXPECT_EQ(rows[0][data_log_field::Reading].ToDouble(), stored) << decimals;
        EXPECT_EQ(rows[1][data_log_field::Reading].ToDouble(), -7.5) << decimals;
    }
}

TEST_F(Downloads, TheStatusCutsTheLogAndReadingsWithoutAMapAreSetAside)
{
    Log(100);
    site.remote.SetValidPackets(5);
    ASSERT_TRUE(unit->DownloadDataLog(true));
    // 1220 bytes: 76 records and a time stamp.
    EXPECT_EQ(RowsOf(Readings()).size(), 228U);

    ASSERT_TRUE(DeleteTable(Map()));
    Settings().options.partialDLDownload = true;
    ASSERT_TRUE(unit->DownloadDataLog(true));
    EXPECT_EQ(RowsOf(Readings()).size(), 90U);
    EXPECT_EQ(RowsOf(PathOf(QString("Unmapped_%1_1").arg(site.unitNumber))).size(), 228U);

    // Without its readings the map is still good, and its ids stay, even that of a point no longer logged.
    ASSERT_TRUE(TTable::Open(Map())->Insert({{uaf_map_field::UafId, 9}, {uaf_map_field::Uaf, "I,0,9"}}));
    const QList<FieldValues> map = ValuesIn(RowsOf(Map()));
    ASSERT_TRUE(DeleteTable(Readings()));
    ASSERT_TRUE(unit->DownloadDataLog(true));
    EXPECT_EQ(ValuesIn(RowsOf(Map())), map);
    EXPECT_EQ(RowsOf(Readings()).size(), 90U);
}

TEST_F(Downloads, AMapThatCannotTakeAPointStoresNoReadings)
{
    Log(10);
    ASSERT_TRUE(unit->DownloadDataLog(true));
    TTable::Open(Map())
        ->Execute("CREATE TRIGGER Refuse BEFORE INSERT ON " + UafMapTableName(site.unitNumber) +
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .OrThrow();
    unit->Map()[reg::PointName(1)].SetString("Flow");
    ASSERT_TRUE(unit->WaitForWrite(reg::PointName(1)));
    ASSERT_TRUE(DeleteTable(Readings()));
    ASSERT_TRUE(CreateTable(Readings(), DataLogSchema()));

    QString status;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!gui["frmDataDown"].IsShown() || !gui["frmDataDown"]["btnOK"].IsEnabled())
            return;
        watch.stop();
        status = gui["frmDataDown"]["lblStatus"].Text();
        gui["frmDataDown"]["btnOK"].Click();
    });
    watch.start(20);
    EXPECT_FALSE(unit->DownloadDataLog(false));
    EXPECT_EQ(status, "Error Adding UAFs!");
    EXPECT_EQ(RowsOf(Readings()).size(), 0U);
}

TEST_F(Downloads, EventsAreAddedOnceEvenToTheDialoutServersTableAndSurviveAPacketError)
{
    ASSERT_TRUE(CreateTable(Events(), DialerEventSchema()));
    for (std::uint32_t event = 1; event <= 200; ++event)
        site.remote.AppendEvent(event, event % 100 == 1 ? 35 : 16, 2);
    QList<int> announced;
    QObject::connect(&service, &TLogService::AlarmEventAdded, [&](const POnlineUnit&, const EventRow& event) {
        announced << static_cast<int>(event.time.ToUnitTime());
    });
    const EventLogOptions automatic{.unattended = true, .newEventsOnly = true, .background = true};

    site.remote.Inject({.kind = rig::Fault::Exception, .function = ReadFileRecord, .record = 3});
    EXPECT_FALSE(unit->DownloadEventLog(automatic));
    // Two of the three packets.
    EXPECT_EQ(RowsOf(Events()).size(), 81U);

    EXPECT_TRUE(unit->DownloadEventLog(automatic));
    EXPECT_TRUE(unit->DownloadEventLog(automatic));
    EXPECT_EQ(RowsOf(Events()).size(), 200U);
    EXPECT_THAT(announced, ElementsAre(1, 101));

    // Unattended, a download that brought nothing fails at once, with no operator to wait for.
    bool waited = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (gui["frmEventDown"].IsShown() && gui["frmEventDown"]["btnOK"].IsEnabled()) {
            waited = true;
            gui["frmEventDown"]["btnOK"].Click();
        }
    });
    watch.start(20);
    site.remote.Inject({.kind = rig::Fault::Exception, .function = ReadFileRecord});
    EXPECT_FALSE(unit->DownloadEventLog({.unattended = true}));
    EXPECT_FALSE(waited);
}

TEST_F(Downloads, AnEventTableOfAnotherFormatIsReplacedAndDeletedEventsGoOnceTheUnitHasForgottenThem)
{
    ASSERT_TRUE(CreateTable(Events(), UafMapSchema()));
    site.remote.AppendEvent(1000, 1);
    ASSERT_TRUE(unit->DownloadEventLog({.unattended = true}));
    EXPECT_THAT(site.BoxTexts(), ElementsAre("Events Database missing or format incorrect, Rebuilding."));

    for (const int second : {998, 999})
        ASSERT_TRUE(TTable::Open(Events())->Insert(
            ValuesOf(EventRow{.time = DateTime::FromUnitTime(second), .deleted = second == 999})));
    ASSERT_TRUE(TTable::Open(Events())->UpdateWhere({"EventCode = 1"}, {{"Deleted", true}}));
    ASSERT_TRUE(unit->DownloadEventLog({.unattended = true}));
    QList<qint64> left;
    for (const TTableRecord& row : RowsOf(Events()))
        left << ToEventRow(row).time.ToUnitTime();
    EXPECT_THAT(left, ElementsAre(998, 1000));
}

TEST(EventLog, EntriesAndGroupsAreDescribed)
{
    const POnlineUnit unit = TUnitEntry::Create(1, {});
    Bytes name(24);
    std::ranges::copy(std::string("Tank"), name.begin());
    for (const int index : {reg::AlarmName(2), reg::GasFlowDescription(0), reg::PointName(0)})
        unit->Map()[index].ReadAnswered(name, ReadKind::Normal);

    const std::pair<const char*, const char*> cases[] = {
        {"0000003C 07 02", "Alarm Detected: A,2 (\"Tank\")"},
        {"0000003C 20 40", "Alarm Cleared: Unknown Alarm, 64"},
        {"0000003C 04 62", "Login Successful: Anonymous"},
        {"0000003C 09 04", "Alarm Acknowledged by Max Calling Rounds (4)"},
        {"0000003C 1F 01", "Dialing Report Destination: 1, \"Unnamed\" (\"Undefined\")"},
        {"0000003C 25 0D", "Fault Condition Exists: 24 volt supply"},
        {"0000003C 2A 00", "Audit Trail Malformed Audit Trail Event"},
        {"0000003C 2E 01", "Plate Change Finished: Meter Run 1"},
        {"0000003C 2F 09", "Unknown Event: 47, 9"},
        {"0000C03F 2B 03  00002040 0000  0000 0102 0000  0000003C 2B 00",
         "Verification Event: 'Meter Run 1: Differential Pressure' had a reading of 2.5000. It was measured at "
         "1.5000."},
        {"0000C03F 2A 03  00002040 0000  0000 8038 0000  0000003C 2A 00",
         "Audit Trail: 'Tank', 'Meter Run 0: Viscosity' changed from 2.5000000 to 1.5000000."},
        {"00000700 2A 03  00000500 0000  0000 0C10 0000  0000003C 2A 00",
         "Audit Trail: 'Flow: Start Hour' changed from 5 to 7."},
        {"00000010 2A 03  000000F0 0000  0000 8088 0000  0000003C 2A 00",
         "Audit Trail: 'Meter Run 1: Static Pressure' changed from -none- to 'Tank'."},
        {"00000000 2A 03  00000000 0000  0000 0A01 0000  0000003C 2A 00", "Audit Trail: <unknown register 0A 01>"},
    };
    for (const auto& [bytes, text] : cases) {
        // A group that the block cuts short follows each.
        const auto events =
            DecodeEventLog(QByteArray::fromHex(bytes + QByteArray("0000C03F 2B 03 00002040 0000")), unit->Map());
        ASSERT_EQ(events.size(), 1U) << text;
        EXPECT_EQ(events[0].row.description, text);
        EXPECT_EQ(events[0].row.time, DateTime(1998, 1, 1, 0, 1));
    }
    unit->Close();
}

} // namespace
} // namespace telvo::test
