// The I/O points, and the lists that they can join.

#include "common/uaf/uaf_code.h"
#include "manager/base/core/status_log.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;
using Writes = std::vector<int>;

void AddPoint(const TControl& screen, const QString& source, const QString& uaf)
{
    screen["cboSource"].Pick(source);
    screen["lstAvailable"].ClickItem(screen["lstAvailable"].Items().filter(uaf + ":").value(0));
    screen["btnAdd"].Click();
}

TEST(IOScreen, ANewModuleIsForcedLoggedAndDisplayed)
{
    constexpr int Point = 24 + 7;
    TScreenFixture site;
    const TControl window = site.OpenWindow();
    SetLogOptions({.debugLevel = 9});
    site.Set(reg::PointType(Point), 13);
    site.Set(reg::PointLabel(Point), 4);
    site.SetText(reg::PointName(Point), "Horn");
    site.Set(reg::ModuleType(1), 16);
    site.clock.Advance(std::chrono::minutes(1));
    window["btnModule1"].Click();

    const TControl io = site.gui["frmTelvoIO"];
    // A page screen's opening is traced step by step, for when one fails to open.
    const QStringList& logged = site.recorder.lines;
    const qsizetype opening = logged.indexOf("Opening I/O form 3 for 'Pump 1'.");
    ASSERT_GE(opening, 0) << logged.join('\n').toStdString();
    EXPECT_EQ(logged.mid(opening + 1).filter(QRegularExpression("^[a-z ]+\\.\\.\\.$")),
              (QStringList{"created...", "linked...", "page set...", "caption set...", "destroy method set...",
                           "page panel freed...", "shown..."}));
    EXPECT_EQ(io["lblHeading"].Text(), "Module 1: 8 Relay Outputs");
    EXPECT_EQ(io["tabView"].Items(), (QStringList{"I/O Status", "I/O Setup"}));
    EXPECT_FALSE(io["udPage"].IsShown());
    io["lblValue7"].WaitForText("Off");
    io["tabView"].Pick("I/O Setup");
    io["cboForce7"].Pick("On");
    EXPECT_EQ(site.Integer(reg::PointForcedStatus(Point)), 256);
    EXPECT_EQ(site.Float(reg::PointRealValue(Point)), 1);
    EXPECT_EQ(site.CountLogged("'Pump 1', 'Horn' being forced to 1.00"), 1);
    io["tabView"].Pick("I/O Status");
    io["lblValue7"].WaitForText("On*");
    io["btnOK"].Click();

    for (const auto& [kind, list] :
         {std::pair{ScreenKind::Datalog, reg::DataLogUaf}, {ScreenKind::Display, reg::LcdUaf}}) {
        const TControl screen = site.Open(kind);
        AddPoint(screen, "Outputs", "O,1,7");
        AddPoint(screen, "Diagnostics", "D,0,9");
        const QStringList lines = screen["lstSelected"].Items();
        site.gui.Answer("has changed and not been sent", "Yes");
        screen["btnOK"].Click();
        EXPECT_EQ(site.Integer(list(0)), StrToUafCode(u"O,1,7"));
        EXPECT_EQ(site.Integer(list(1)), StrToUafCode(u"D,0,9"));
        EXPECT_EQ(site.Open(kind)["lstSelected"].Items(), lines);
    }

    site.Open(ScreenKind::IO, 3)["tabView"].Pick("I/O Setup");
    EXPECT_EQ(io["cboForce7"].Text(), "On");
    io["cboForce7"].Pick("Not Forced");
    EXPECT_EQ(site.Integer(reg::PointForcedStatus(Point)), 0);
}

TEST(IOScreen, TellsTheUnitOfANewTypeOrTable)
{
    TScreenFixture site;
    site.Set(reg::PointType(2), 2);
    site.SetFloat(reg::PointTableHigh(2), 20);
    site.OpenWindow();
    const TControl io = site.Open(ScreenKind::IO);
    EXPECT_FALSE(io["lblMin2"].IsShown());
    io["tabView"].Pick("I/O Setup");
    io["cboType2"].Pick("Run Time");
    EXPECT_EQ(site.TakeWrites(), (Writes{reg::PointForcedStatus(2), reg::PointType(2), reg::PointLabel(2)}));
    EXPECT_EQ(site.Integer(reg::PointLabel(2)), 19);
    EXPECT_FALSE(io["cboUnits2"].IsShown());

    io["cboType2"].Pick("4-20 mA");
    io["cboUnits2"].Pick("Custom");
    site.gui["frmTelvoCustomUnits"].Screenshot("frmTelvoCustomUnits");
    site.gui["frmTelvoCustomUnits"]["txtLabel"].SetText("gal/hr\n");
    EXPECT_EQ(site.Text(reg::PointUnits(2)), "gal/hr");
    EXPECT_EQ(site.Integer(reg::PointLabel(2)), 20);

    io["tabView"].Pick("Table and Cal");
    site.TakeWrites();
    io["txtTableHigh2"].SetText("high\t");
    io["txtCalibration2"].SetText("x\t");
    EXPECT_EQ(io["txtTableHigh2"].Text(), "20.00");
    io["txtTableLow2"].SetText("50\t");
    EXPECT_EQ(site.TakeWrites(), (Writes{reg::PointForcedStatus(2), reg::PointTableHigh(2), reg::PointTableLow(2)}));
    EXPECT_EQ(io["txtTableHigh2"].Text(), "50");
    EXPECT_EQ(site.Float(reg::PointTableHigh(2)), 50);
    EXPECT_EQ(site.BoxTexts(), QStringList{"'x' is not a valid floating point value"});

    io["txtCalibration2"].SetText("1.5");
    io.Press("PgDown PgDown");
    EXPECT_EQ(site.Float(reg::PointCalibration(2)), 1.5F);
    EXPECT_EQ(io["lblHeading"].Text(), "Motherboard: 8 Relay Outputs");
    EXPECT_EQ(io["lblCaption0"].Text(), "Value");
    const std::set<int> polls = site.Polls();
    EXPECT_TRUE(polls.contains(reg::PointMaximumValue(23)) && !polls.contains(reg::PointRealValue(2)));
}

TEST(IOScreen, AnOperatorForcesAndResetsButChangesNoLabel)
{
    TScreenFixture site;
    site.Set(reg::PointType(0), 7);
    site.SetFloat(reg::PointRealValue(0), 5);
    site.SetFloat(reg::PointMaximumValue(0), 90);
    site.Set(reg::ModuleType(1), 17);
    site.Set(reg::PointType(24), 14);
    site.Set(reg::PointForcedStatus(24), 259);
    site.SetFloat(reg::PointRealValue(24), 8);
    site.OpenWindow(Access::Operator);
    const TControl io = site.Open(ScreenKind::IO);
    io["btnReset0"].Click();
    io["lblMax0"].WaitForText("5.00");
    io["tabView"].Pick("I/O Setup");
    EXPECT_EQ(site.TakeWrites(), Writes{reg::PointForcedStatus(0)});

    io.Press("PgDown PgDown PgDown");
    io["tabView"].Pick("I/O Setup");
    EXPECT_FALSE(io["txtName4"].IsShown());
    EXPECT_EQ(io["txtForce0"].Text(), "8.00");
    io["txtForce0"].SetText("12.5\t");
    EXPECT_EQ(site.Float(reg::PointRealValue(24)), 12.5F);
    io["txtForce0"].SetText("none\t");
    EXPECT_EQ(site.Integer(reg::PointForcedStatus(24)), 0);
}

TEST(DatalogScreen, ShowsTheLoggerAndAsksBeforeDataIsLost)
{
    TScreenFixture site;
    site.Set(reg::DataLogInterval, 90061);
    site.OpenWindow();
    const TControl log = site.Open(ScreenKind::Datalog);
    EXPECT_EQ(log["lblStatus"].Text(), "The Histview is stopped, empty.");
    EXPECT_FALSE(log["btnDownload"].IsEnabled());
    log["spinMinutes"].SetText("2\t");
    EXPECT_EQ(site.Integer(reg::DataLogInterval), 25 * 3600 + 121);
    log["chkEnable"].Click();
    EXPECT_EQ(site.Integer(reg::DataLogEnable), 1);
    site.Set(reg::DataLogRecordsUsed, 9);
    site.Set(reg::DataLogRecordsLeft, 0);
    log["lblStatus"].WaitForText("The Histview is running, over-writing records.");
    EXPECT_TRUE(log["btnDownload"].IsEnabled());

    site.TakeWrites();
    AddPoint(log, "Inputs", "I,0,1");
    site.gui.Answer("will reformat the datalog memory", "Cancel");
    log["btnCommit"].Click();
    site.gui.Answer("Would youlike to do so now? Changing", "Cancel");
    log["btnOK"].Click();
    site.gui.Answer("delete all records", "No");
    log["btnResetAll"].Click();
    EXPECT_EQ(site.TakeWrites(), Writes());
    site.gui.Answer("delete all records", "Yes");
    log["btnResetAll"].Click();
    log["lblUsed"].WaitForText("0");
}

} // namespace
} // namespace telvo::test
