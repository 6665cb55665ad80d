// Windows on a desktop of two monitors side by side, a wide main one and a smaller one to its right, and on one monitor
// once the second is gone or as it is unplugged: each window opens whole on the monitor that its stored place lies on
// most, and a stored place that had to be moved in stays stored until the operator moves the window.

#include "platform/core/ini_file.h"
#include "tests/manager/fixtures/installation/installation.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/support/display.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"
#include "tests/viewers/site/site.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

const std::vector<QSize> TwoMonitors{{1920, 1080}, {1024, 768}};
enum Monitor { Main, Second };
constexpr QMargins Panel(0, 0, 0, 32);

QString Printed(const QRect& place)
{
    return QString("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

/// Roughly centred: a box may grow a little once it is laid out.
bool InTheMiddleOf(const QRect& area, const QRect& frame)
{
    constexpr int Slack = 40;
    return std::abs(frame.center().x() - area.center().x()) < Slack &&
           std::abs(frame.center().y() - area.center().y()) < Slack;
}

void StoreLadderPlace(const QRect& place)
{
    SetSetting("Ladder", "MainLeft", QString::number(place.left()));
    SetSetting("Ladder", "MainTop", QString::number(place.top()));
    SetSetting("Ladder", "MainWidth", QString::number(place.width()));
    SetSetting("Ladder", "MainHeight", QString::number(place.height()));
}

QRect StoredLadderPlace()
{
    const TIniDocument ini = ReadIni(HomePath("telvo.ini"));
    return {ini.ReadInt("Ladder", "MainLeft", 0), ini.ReadInt("Ladder", "MainTop", 0),
            ini.ReadInt("Ladder", "MainWidth", 0), ini.ReadInt("Ladder", "MainHeight", 0)};
}

/// The ladder editor, off line, whose main window takes its place from the settings.
class TLadderEditor {
public:
    TLadderEditor()
    {
        FLadder["frmProgMode"]["OffLine"].Click();
        FLadder["frmProgMode"]["btnOk"].Click();
    }

    TControl Main() { return FLadder["frmMain"]; }
    QRect Frame() { return Main().Property("frameGeometry").toRect(); }

    /// Waits until the main window's frame is where `meant` says it should be.
    bool WaitForFrame(const std::function<bool(const QRect&)>& meant)
    {
        return WaitFor([&] { return meant(Frame()); });
    }

    void Exit()
    {
        Main().Menu({"File", "Exit"});
        EXPECT_EQ(FLadder.Process().Wait(), 0);
    }

private:
    TGuiProgram FLadder{"ladder"};
};

struct StoredPlace {
    const char* name;
    QRect stored;
    Monitor monitor;
    /// Where the frame opens.
    QRect frame;
};

// The main monitor is 0,0 1920x1080 and the second 1920,0 1024x768.
const StoredPlace StoredPlaces[] = {
    {"OnTheSecondMonitor", {2000, 100, 800, 600}, Second, {2000, 100, 800, 600}},
    {"MostlyOnTheSecondMonitor", {1700, 100, 800, 600}, Second, {1920, 100, 800, 600}},
    {"MostlyOnTheMainMonitor", {1400, 100, 800, 600}, Main, {1120, 100, 800, 600}},
    // Taller than the second monitor leaves room below it: moved up as well as across.
    {"MostlyOnTheSecondMonitorAndBelowIt", {1800, 300, 800, 700}, Second, {1920, 68, 800, 700}},
    // On neither monitor: the main one takes it.
    {"BelowTheSecondMonitor", {2100, 800, 600, 200}, Main, {1320, 800, 600, 200}},
};

class TwoMonitorPlaces : public testing::TestWithParam<StoredPlace> {};

TEST_P(TwoMonitorPlaces, AWindowOpensWholeOnTheMonitorThatItsStoredPlaceLiesOnMostAndKeepsItStored)
{
    const TDisplay display(TwoMonitors);
    AddUnit(1, "North");
    const StoredPlace& place = GetParam();
    StoreLadderPlace(place.stored);
    {
        TLadderEditor ladder;
        const QRect area = display.AvailableAreas()[place.monitor];
        EXPECT_TRUE(ladder.WaitForFrame([&](const QRect& frame) { return frame == place.frame; }))
            << Printed(ladder.Frame()).toStdString() << ", not " << Printed(place.frame).toStdString();
        EXPECT_TRUE(area.contains(ladder.Frame())) << Printed(area).toStdString();
        const TControl bar = ladder.Main()["QStatusBar"];
        EXPECT_TRUE(area.contains(bar.Place())) << "its status bar is at " << Printed(bar.Place()).toStdString();
        SaveScreenshot(display, QString("TwoMonitors-") + place.name);
        ladder.Exit();
    }
    EXPECT_EQ(Printed(StoredLadderPlace()), Printed(place.stored));
}

INSTANTIATE_TEST_SUITE_P(Desktop, TwoMonitorPlaces, testing::ValuesIn(StoredPlaces),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DesktopMonitors, APlaceStoredOnAMonitorThatIsGoneIsMovedOntoTheOneLeftAndStaysStoredUntilTheOperatorMovesIt)
{
    const TDisplay display({1024, 768}, Panel);
    AddUnit(1, "North");
    const QRect stored(2000, 100, 800, 600);
    StoreLadderPlace(stored);
    {
        TLadderEditor ladder;
        EXPECT_TRUE(ladder.WaitForFrame([&](const QRect& frame) { return frame == QRect(224, 100, 800, 600); }))
            << Printed(ladder.Frame()).toStdString();
        ladder.Exit();
    }
    EXPECT_EQ(Printed(StoredLadderPlace()), Printed(stored));

    // Moved by the operator, the window keeps its new place, which is stored.
    QRect moved;
    {
        TLadderEditor ladder;
        ASSERT_TRUE(ladder.WaitForFrame([&](const QRect& frame) { return frame.topLeft() == QPoint(224, 100); }));
        const QString id = display.Activate("^Telvo 7000 Ladder");
        display.Xdotool({"windowmove", id, "40", "50"});
        EXPECT_TRUE(ladder.WaitForFrame([&](const QRect& frame) {
            moved = frame;
            return frame.topLeft() != QPoint(224, 100);
        }));
        ladder.Exit();
    }
    EXPECT_EQ(Printed(StoredLadderPlace()), Printed(moved));
}

TEST(DesktopMonitors, AWindowOnAMonitorThatIsUnpluggedMovesOntoTheOneLeftAndKeepsItsPlaceStored)
{
    TDisplay display(TwoMonitors);
    AddUnit(1, "North");
    const QRect stored(2000, 100, 800, 600);
    StoreLadderPlace(stored);
    {
        TLadderEditor ladder;
        ASSERT_TRUE(ladder.WaitForFrame([&](const QRect& frame) { return frame == stored; }))
            << Printed(ladder.Frame()).toStdString();
        display.RemoveLastMonitor();
        EXPECT_TRUE(ladder.WaitForFrame([&](const QRect& frame) { return frame == QRect(1120, 100, 800, 600); }))
            << Printed(ladder.Frame()).toStdString();
        SaveScreenshot(display, "TwoMonitors-Unplugged");
        ladder.Exit();
    }
    EXPECT_EQ(Printed(StoredLadderPlace()), Printed(stored));
}

TEST(DesktopMonitors, AUnitWindowOnTheSecondMonitorOpensItsBoxesAndScreensThere)
{
    const TDisplay display(TwoMonitors);
    const QRect second = display.AvailableAreas()[Second];
    TSite site({.name = "Mill Creek Pump Station"});
    // Low on the second monitor, so that a screen at its corner would pass the monitor's bottom.
    WriteFile(site.row.dir + "/7000.ini", "[Main]\r\nTop=700\r\nLeft=2300\r\n");
    // Slow enough that the first connect's register verification is seen.
    site.unit.SetBaudRate(9600);
    TManagerProgram manager;
    manager.StartConnecting(site.row.description);
    const TControl unitWindow = manager["frmTelvoMain"];
    const TControl wait = manager["frmTelvoCheckVerification"].WaitUntilShown();
    EXPECT_TRUE(WaitFor([&] { return second.contains(unitWindow.Property("frameGeometry").toRect()); }))
        << Printed(unitWindow.Property("frameGeometry").toRect()).toStdString();
    // In the middle of the unit window's monitor, where the operator looks.
    EXPECT_TRUE(WaitFor([&] {
        const QRect frame = wait.Property("frameGeometry").toRect();
        return second.contains(frame) && InTheMiddleOf(second, frame);
    })) << Printed(wait.Property("frameGeometry").toRect()).toStdString();
    SaveScreenshot(display, "TwoMonitors-Verification");
    site.unit.SetBaudRate(0);
    wait.WaitUntilGone();

    unitWindow["btnSystem"].Click();
    const TControl system = manager["frmTelvoSystem"].WaitUntilShown();
    EXPECT_TRUE(WaitFor([&] { return second.contains(system.Property("frameGeometry").toRect()); }))
        << Printed(system.Property("frameGeometry").toRect()).toStdString();
    const std::optional<ButtonPlace> ok = system.DefaultButton();
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->shown, ok->place);
    EXPECT_TRUE(second.contains(ok->place)) << Printed(ok->place).toStdString();
    SaveScreenshot(display, "TwoMonitors-SystemProgramming");
}

TEST(DesktopMonitors, TheManagersMainWindowOnTheSecondMonitorOpensThereAndSoDoesTheLogonThatTheLinkOpens)
{
    const TDisplay display(TwoMonitors);
    const QRect second = display.AvailableAreas()[Second];
    TSite site;
    site.unit.AddUser(0, "ann", "secret", 4);
    SetSetting("HCCMain", "Left", "2000");
    SetSetting("HCCMain", "Top", "40");
    {
        TManagerProgram manager;
        EXPECT_TRUE(WaitFor([&] { return second.contains(manager.Main().Property("frameGeometry").toRect()); }))
            << Printed(manager.Main().Property("frameGeometry").toRect()).toStdString();
        EXPECT_EQ(manager.Main().Property("frameGeometry").toRect().topLeft(), QPoint(2000, 40));
        manager.StartConnecting(site.row.description);
        // Over the window that the operator asked from, not on the other monitor.
        const TControl logon = manager["Unit Logon"].WaitUntilShown();
        EXPECT_TRUE(WaitFor([&] {
            const QRect frame = logon.Property("frameGeometry").toRect();
            return second.contains(frame) && InTheMiddleOf(second, frame);
        })) << Printed(logon.Property("frameGeometry").toRect()).toStdString();
        SaveScreenshot(display, "TwoMonitors-Logon");
        logon["txtUsername"].SetText("ann");
        logon["txtPW"].SetText("secret\n");
        manager["frmUnitDB"].WaitUntilGone();
        EXPECT_EQ(manager.Exit(), 0);
    }
    const TIniDocument ini = ReadIni(HomePath("telvo.ini"));
    EXPECT_EQ(QPoint(ini.ReadInt("HCCMain", "Left", 0), ini.ReadInt("HCCMain", "Top", 0)), QPoint(2000, 40));
}

struct ManagerWindow {
    const char* name;
    /// The section of the settings that holds its place.
    const char* section;
    QStringList menu;
    const char* window;
};

const ManagerWindow ManagerWindows[] = {
    {"Alarms", "RecAlarms", {"History", "View Alarms..."}, "frmAlarms"},
    {"PollingSchedule", "Polling", {"Polling", "Schedule..."}, "frmPolling"},
    {"PortStatus", "PortStatus", {"Comm", "Port Status..."}, "frmPortStatus"},
};

class ManagerWindowsOnTheSecondMonitor : public testing::TestWithParam<ManagerWindow> {};

// Each window measures its stored place against the screen before it is shown; measured against the main monitor
// alone, a place on the second one is put back at the main one's corner.
TEST_P(ManagerWindowsOnTheSecondMonitor, AWindowOpensAtItsPlaceStoredOnTheSecondMonitor)
{
    const TDisplay display(TwoMonitors);
    const QRect second = display.AvailableAreas()[Second];
    const ManagerWindow& tried = GetParam();
    const QPoint stored(2000, 40);
    SetSetting(tried.section, "Left", QString::number(stored.x()));
    SetSetting(tried.section, "Top", QString::number(stored.y()));
    TManagerProgram manager;
    manager.Main().Menu(tried.menu);
    const TControl window = manager[tried.window].WaitUntilShown();
    QRect frame;
    EXPECT_TRUE(WaitFor([&] {
        frame = window.Property("frameGeometry").toRect();
        return frame.topLeft() == stored && second.contains(frame);
    })) << Printed(frame).toStdString();
    SaveScreenshot(display, QString("TwoMonitors-") + tried.name);
    EXPECT_EQ(manager.Exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktop, ManagerWindowsOnTheSecondMonitor, testing::ValuesIn(ManagerWindows),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace telvo::test
