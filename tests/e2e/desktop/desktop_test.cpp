// Every window of every program, opened under a real window manager on screens of two sizes, each with a panel that the
// windows must leave free: each window's frame, and so its title bar and menu, lies within the available area, and its
// status bar and default button show whole. With `TELVO_SCREENSHOTS` set, the screen is saved as each window shows.

#include "mimic/file/filer.h"
#include "platform/core/ini_file.h"
#include "tests/e2e/walk/walks.h"
#include "tests/manager/fixtures/installation/installation.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/rig/window_agent/lookup.h"
#include "tests/support/display.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/wait.h"
#include "tests/viewers/site/site.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

/// A panel along the bottom, as a desktop's task bar.
constexpr QMargins Panel(0, 0, 0, 32);
constexpr std::chrono::seconds FramingTime{5};
/// Between the parts of a title bar, as the window manager's theme leaves them.
constexpr int TitleGap = 2;

struct Screen {
    QSize size;
    const char* name;
};

struct Walk {
    void (*walk)(const TWindowObserver&);
    const char* name;
    /// The page that its Help command opens, where it has one.
    const char* help = nullptr;
};

const Screen Screens[] = {{{1024, 768}, "Small"}, {{1920, 1080}, "Wide"}};
const Walk Walks[] = {
    {WalkOfTheManager, "Manager", "t7k.html"},
    {WalkOfTheManagersUnitWindow, "UnitWindow"},
    {WalkOfTheManagersCEditor, "CEditor", "c_program.html"},
    {WalkOfTheDialer, "Dialer", "pc_alarm_dialout.html"},
    {WalkOfTheScreenProgram, "ScreenProgram", "mimicrun.html"},
    {WalkOfTheLadderEditor, "LadderEditor", "ladder.html"},
    {WalkOfTheDataLogViewer, "DataLogViewer"},
    {WalkOfTheEventLogViewer, "EventLogViewer"},
    {WalkOfTheDeliveryClientWhichHasNone, "DeliveryClient"},
    {WalkOfTheUpgrader, "Upgrader", "patchfetch.html"},
};

QString Printed(const QRect& place)
{
    return QString("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

/// What the window manager knows of a program's window.
struct TopWindow {
    QString id;
    QString title;
    int pid = 0;
    QString transientFor;
    /// Shown without asking for the keyboard, as a status window is.
    bool unasked = false;
};

TopWindow Described(const QString& id)
{
    TopWindow window{id};
    const QString described =
        RunProgram("xprop", {"-id", id, "_NET_WM_NAME", "_NET_WM_PID", "WM_TRANSIENT_FOR", "_NET_WM_USER_TIME"}).output;
    for (const QString& line : described.split('\n')) {
        const QString value = line.section(QRegularExpression("[=#] "), 1).trimmed();
        if (line.startsWith("_NET_WM_NAME"))
            window.title = value.mid(1, value.size() - 2);
        else if (line.startsWith("_NET_WM_PID"))
            window.pid = value.toInt();
        else if (line.startsWith("WM_TRANSIENT_FOR"))
            window.transientFor = QString::number(value.toULong(nullptr, 16));
        else if (line.startsWith("_NET_WM_USER_TIME"))
            window.unasked = value == "0";
    }
    return window;
}

/// The windows of a process, from the lowest to the highest.
std::vector<TopWindow> WindowsOf(int pid)
{
    std::vector<TopWindow> windows;
    for (const QString& id : Stacking()) {
        if (TopWindow window = Described(id); window.pid == pid)
            windows.push_back(std::move(window));
    }
    return windows;
}

QString ActiveWindow(const TDisplay& display)
{
    try {
        return display.Xdotool({"getactivewindow"}).trimmed();
    } catch (const std::exception&) {
        return {}; // None has the keyboard.
    }
}

bool IsMessageBox(const TControl& window)
{
    try {
        // Only a message box has it.
        static_cast<void>(window.Property("informativeText"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// Checks that the title bar of a framed window has room for its whole title.
void ExpectWholeTitle(const TControl& window)
{
    // A message box's text is its name, not its title.
    const QString title = window.Property("windowTitle").toString();
    const int width = QFontMetrics(TDisplay::TitleFont()).horizontalAdvance(title);
    QRect frame;
    int room = 0;
    // Once it is framed, which on a loaded machine may take a while; a box of the same title that has gone may be the
    // one found, and has no frame to see.
    const bool framed = WaitFor(
        [&] {
            frame = window.Property("frameGeometry").toRect();
            // The title bar holds the window's icon, the title, and three buttons, each as wide as the bar is high,
            // and a gap on either side of each.
            const int barHeight = window.Property("geometry").toRect().top() - frame.top();
            room = frame.width() - 4 * barHeight - 10 * TitleGap;
            return barHeight > 0 || !window.Property("visible").toBool();
        },
        FramingTime);
    if (framed && window.Property("visible").toBool()) {
        EXPECT_LE(width, room) << "the title \"" << title.toStdString() << "\" is cut in a frame of "
                               << Printed(frame).toStdString();
    }
}

class Desktop : public testing::TestWithParam<std::tuple<Screen, Walk>> {
protected:
    /// Checks a window that has just opened, and saves the screen.
    void Check(TGuiProgram& program, const QString& title)
    {
        if (title.isEmpty())
            return;
        SCOPED_TRACE(title.toStdString());
        const TControl window = program[title];
        const QRect area = FDisplay.AvailableArea();
        QRect frame;
        try {
            const bool within = WaitFor(
                [&] {
                    frame = window.Property("frameGeometry").toRect();
                    return area.contains(frame);
                },
                FramingTime);
            EXPECT_TRUE(within) << "the frame " << Printed(frame).toStdString() << " of \"" << title.toStdString()
                                << "\" is not within " << Printed(area).toStdString();
            if (const TControl bar = window["QStatusBar"]; bar.IsShown()) {
                EXPECT_TRUE(area.contains(bar.Place()))
                    << "its status bar is at " << Printed(bar.Place()).toStdString();
            }
            // Shrunk to fit, a window may still cut off the button that closes it.
            std::optional<ButtonPlace> button;
            const bool whole = WaitFor(
                [&] {
                    button = window.DefaultButton();
                    return !button || (button->shown == button->place && area.contains(button->place));
                },
                FramingTime);
            EXPECT_TRUE(whole) << "its button " << button->name.toStdString() << " is at "
                               << Printed(button->place).toStdString() << ", of which "
                               << Printed(button->shown).toStdString() << " shows";
            // Return presses the default button, so that is never a disabled one.
            if (button && button->isDefault) {
                EXPECT_TRUE(button->enabled) << "its default button " << button->name.toStdString() << " is disabled";
            }
        } catch (const std::exception& gone) {
            // A window that closes by itself, such as a box that a timer ends, has nothing left to see.
            std::cout << "  " << title.toStdString() << " went: " << gone.what() << '\n';
            return;
        }
        try {
            ExpectInFront(program, title);
            // A message box sizes itself to its text, and its title must fit as well.
            if (IsMessageBox(window))
                ExpectWholeTitle(window);
        } catch (const std::exception& gone) {
            std::cout << "  " << title.toStdString() << " went: " << gone.what() << '\n';
            return;
        }
        ++FShots;
        const QString name = QString("%1-%2-%3-%4")
                                 .arg(std::get<0>(GetParam()).name, std::get<1>(GetParam()).name)
                                 .arg(FShots, 2, 10, QChar('0'))
                                 .arg(QString(title).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").left(48));
        SaveScreenshot(FDisplay, name);
    }

    /// Checks that a window opened for the operator has the keyboard, or one that opened over it since has, and that
    /// the one that has it stands above the program's other windows, but for those that stay above it.
    void ExpectInFront(TGuiProgram& program, const QString& title)
    {
        const int pid = program.Process().Pid();
        std::vector<TopWindow> windows = WindowsOf(pid);
        const auto opened = std::ranges::find(windows, title, &TopWindow::title);
        // A window shown without asking for the keyboard, such as a status window, leaves it where it was.
        if (opened == windows.end() || opened->unasked)
            return;
        const int showing = program[title].Property(agent::ShowingProperty).toInt();
        const auto isNewer = [&](const TopWindow& window) {
            return window.title == title || program[window.title].Property(agent::ShowingProperty).toInt() >= showing;
        };
        std::vector<TopWindow>::const_iterator active;
        const bool inFront = WaitFor([&] {
            windows = WindowsOf(pid);
            const QString id = ActiveWindow(FDisplay);
            active = std::ranges::find(windows, id, &TopWindow::id);
            // A program that the walk started may show its window later, and take the keyboard from this one: then
            // the window that opened must still stand above the program's older ones.
            const auto front = active != windows.end() ? active : std::ranges::find(windows, title, &TopWindow::title);
            if (front == windows.end() || !isNewer(*front))
                return false;
            return std::all_of(front + 1, windows.cend(), [&](const TopWindow& above) {
                return above.unasked || above.transientFor == front->id || isNewer(above);
            });
        });
        QStringList stacking;
        for (const TopWindow& window : windows)
            stacking << '"' + window.title + '"';
        EXPECT_TRUE(inFront) << "\"" << title.toStdString()
                             << "\" is not the active window above the program's others; "
                             << (active == windows.cend() ? std::string("none of its windows")
                                                          : '"' + active->title.toStdString() + '"')
                             << " has the keyboard, and they stand " << stacking.join(" < ").toStdString();
    }

    TDisplay FDisplay{std::get<0>(GetParam()).size, Panel};
    int FShots = 0;
};

TEST_P(Desktop, KeepsEveryWindowWithinTheAvailableAreaAndHelpOpensItsPage)
{
    std::get<1>(GetParam()).walk([this](TGuiProgram& program, const QString& title) { Check(program, title); });
    QStringList pages;
    for (const QString& given : FilesGivenToTheDesktop()) {
        const QUrl address(given);
        const QFileInfo file(address.isLocalFile() ? address.toLocalFile() : given);
        EXPECT_TRUE(file.isFile()) << given.toStdString();
        if (file.dir().dirName() == "docs" && file.suffix() == "html")
            pages << file.fileName();
    }
    if (const char* page = std::get<1>(GetParam()).help) {
        EXPECT_TRUE(pages.contains(page)) << "Help opened " << pages.join(", ").toStdString() << ", not " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Desktop, testing::Combine(testing::ValuesIn(Screens), testing::ValuesIn(Walks)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + std::get<1>(test.param).name;
                         });

TEST(DesktopPlaces, AStoredPlaceThatDoesNotFitIsMovedInAndKeptUntilTheOperatorMovesTheWindow)
{
    const TDisplay display({1024, 768}, Panel);
    AddUnit(1, "North");
    SetSetting("Ladder", "MainLeft", "1500");
    SetSetting("Ladder", "MainTop", "900");
    SetSetting("Ladder", "MainWidth", "900");
    SetSetting("Ladder", "MainHeight", "2000");
    {
        TGuiProgram ladder("ladder");
        const TControl main = ladder["frmMain"];
        ladder["frmProgMode"]["OffLine"].Click();
        ladder["frmProgMode"]["btnOk"].Click();
        EXPECT_TRUE(WaitFor([&] { return display.AvailableArea().contains(main.Property("frameGeometry").toRect()); }))
            << Printed(main.Property("frameGeometry").toRect()).toStdString();
        main.Menu({"File", "Exit"});
        EXPECT_EQ(ladder.Process().Wait(), 0);
    }
    const TIniDocument ini = ReadIni(HomePath("telvo.ini"));
    EXPECT_EQ(ini.ReadInt("Ladder", "MainLeft", 0), 1500);
    EXPECT_EQ(ini.ReadInt("Ladder", "MainTop", 0), 900);
    EXPECT_EQ(ini.ReadInt("Ladder", "MainHeight", 0), 2000);
}

TEST(DesktopPlaces, TheManagersPlacesStoredOnALargerDesktopShowOnThisOneAndAreKeptUntilTheOperatorMovesTheWindows)
{
    const TDisplay display({1024, 768}, Panel);
    const TSite site;
    SetSetting("HCCMain", "Left", "1500");
    SetSetting("HCCMain", "Top", "900");
    SetSetting("HCCMain", "Height", "420");
    SetSetting("PortStatus", "Left", "1800");
    SetSetting("PortStatus", "Top", "950");
    SetSetting("RecAlarms", "Left", "1600");
    SetSetting("RecAlarms", "Top", "1000");
    SetSetting("Polling", "Left", "1650");
    SetSetting("Polling", "Top", "1020");
    WriteFile(site.row.dir + "/7000.ini", "[Main]\r\nTop=2000\r\nLeft=1700\r\n");
    {
        TManagerProgram manager;
        manager.Main().Menu({"Comm", "Port Status..."});
        manager.Main().Menu({"History", "View Alarms..."});
        manager.Main().Menu({"Polling", "Schedule..."});
        manager.Connect(site.row.description);
        for (const char* name : {"frmHCCMain", "frmPortStatus", "frmAlarms", "frmPolling", "frmTelvoMain"}) {
            const TControl window = manager[name].WaitUntilShown();
            EXPECT_TRUE(WaitFor([&] {
                return display.AvailableArea().contains(window.Property("frameGeometry").toRect());
            })) << name
                << " at " << Printed(window.Property("frameGeometry").toRect()).toStdString();
        }
        for (const char* name : {"frmPortStatus", "frmAlarms", "frmPolling"}) {
            manager[name].Close();
            manager[name].WaitUntilGone();
        }
        manager.Disconnect(site.row.description);
        EXPECT_EQ(manager.Exit(), 0);
    }
    const TIniDocument settings = ReadIni(HomePath("telvo.ini"));
    EXPECT_EQ(settings.ReadInt("HCCMain", "Left", 0), 1500);
    EXPECT_EQ(settings.ReadInt("HCCMain", "Top", 0), 900);
    EXPECT_EQ(settings.ReadInt("HCCMain", "Height", 0), 420);
    EXPECT_EQ(settings.ReadInt("PortStatus", "Left", 0), 1800);
    EXPECT_EQ(settings.ReadInt("PortStatus", "Top", 0), 950);
    EXPECT_EQ(settings.ReadInt("RecAlarms", "Left", 0), 1600);
    EXPECT_EQ(settings.ReadInt("RecAlarms", "Top", 0), 1000);
    EXPECT_EQ(settings.ReadInt("Polling", "Left", 0), 1650);
    EXPECT_EQ(settings.ReadInt("Polling", "Top", 0), 1020);
    const TIniDocument unit = ReadIni(HomePath(site.row.dir + "/7000.ini"));
    EXPECT_EQ(unit.ReadInt("Main", "Left", 0), 1700);
    EXPECT_EQ(unit.ReadInt("Main", "Top", 0), 2000);
}

TEST(DesktopPlaces, ThePortStatusWindowThatSitsLowStaysWithinTheAvailableAreaAsItsSnooperShows)
{
    const TDisplay display({1024, 768}, Panel);
    SetSetting("PortStatus", "Left", "300");
    SetSetting("PortStatus", "Top", "400");
    TManagerProgram manager;
    manager.Main().Menu({"Comm", "Port Status..."});
    const TControl status = manager["frmPortStatus"].WaitUntilShown();
    const int height = status.Property("frameGeometry").toRect().height();
    status["btnSnooper"].Click();
    EXPECT_TRUE(WaitFor([&] {
        const QRect frame = status.Property("frameGeometry").toRect();
        return frame.height() > height && display.AvailableArea().contains(frame);
    })) << Printed(status.Property("frameGeometry").toRect()).toStdString();
}

TEST(DesktopPlaces, AConfigurationScreenOfAUnitWindowThatSitsLowShowsWhole)
{
    const TDisplay display({1024, 768}, Panel);
    const TSite site;
    WriteFile(site.row.dir + "/7000.ini", "[Main]\r\nTop=700\r\nLeft=300\r\n");
    TManagerProgram manager;
    manager.Connect(site.row.description);
    manager["frmTelvoMain"]["btnSystem"].Click();
    const TControl system = manager["frmTelvoSystem"].WaitUntilShown();
    EXPECT_TRUE(WaitFor([&] { return display.AvailableArea().contains(system.Property("frameGeometry").toRect()); }))
        << Printed(system.Property("frameGeometry").toRect()).toStdString();
    const std::optional<ButtonPlace> ok = system.DefaultButton();
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->shown, ok->place);
    EXPECT_TRUE(display.AvailableArea().contains(ok->place)) << Printed(ok->place).toStdString();
}

TEST(DesktopPlaces, AUnitWindowReopenedInTheSessionComesBackWhereItWasLeft)
{
    const TDisplay display({1024, 768}, Panel);
    const TSite site;
    WriteFile(site.row.dir + "/7000.ini", "[Main]\r\nTop=400\r\nLeft=99\r\n");
    TManagerProgram manager;
    QPoint left(99, 400);
    for (const int opening : {1, 2, 3}) {
        SCOPED_TRACE(opening);
        manager.Connect(site.row.description);
        const TControl window = manager["frmTelvoMain"].WaitUntilShown();
        EXPECT_TRUE(WaitFor([&] { return window.Property("frameGeometry").toRect().topLeft() == left; }))
            << Printed(window.Property("frameGeometry").toRect()).toStdString() << " is not at " << left.x() << ','
            << left.y();
        SaveScreenshot(display, QString("UnitWindowOpening%1").arg(opening));
        // The operator moves it before the last closing.
        if (opening == 2) {
            display.Xdotool({"windowmove", display.Activate("^" + window.Text() + "$"), "160", "300"});
            ASSERT_TRUE(WaitFor([&] { return window.Property("frameGeometry").toRect().topLeft() != left; }));
            left = window.Property("frameGeometry").toRect().topLeft();
        }
        manager.Disconnect(site.row.description);
        window.WaitUntilGone();
    }
    EXPECT_EQ(manager.Exit(), 0);
    const TIniDocument unit = ReadIni(HomePath(site.row.dir + "/7000.ini"));
    EXPECT_EQ(QPoint(unit.ReadInt("Main", "Left", 0), unit.ReadInt("Main", "Top", 0)), left);
}

/// Checks that a window that has just opened lies within the available area with its whole title and default button.
void ExpectShownWhole(const TDisplay& display, const TControl& window)
{
    const QString title = window.Text();
    SCOPED_TRACE(title.toStdString());
    const QRect area = display.AvailableArea();
    QRect frame;
    EXPECT_TRUE(WaitFor([&] {
        frame = window.Property("frameGeometry").toRect();
        return area.contains(frame);
    })) << Printed(frame).toStdString();
    ExpectWholeTitle(window);
    if (const std::optional<ButtonPlace> button = window.DefaultButton()) {
        EXPECT_EQ(button->shown, button->place) << button->name.toStdString();
        EXPECT_TRUE(area.contains(button->place)) << Printed(button->place).toStdString();
    }
}

// Boxes that the link and its timers open, which the walk never reaches: the progress of a connect, the logon that a
// unit with passwords asks for, and the wait for the first connect's register verification.
TEST(DesktopPlaces, TheBoxesOfAConnectShowWholeWithTheirTitles)
{
    const TDisplay display({1024, 768}, Panel);
    TSite site({.name = "Mill Creek Pump Station"});
    site.unit.AddUser(0, "ann", "secret", 4);
    // Slow enough that the first connect's register verification is seen.
    site.unit.SetBaudRate(9600);
    TManagerProgram manager;
    manager.StartConnecting(site.row.description);
    const TControl logon = manager["Unit Logon"].WaitUntilShown();
    const TControl connecting = manager["frmConnecting"];
    EXPECT_EQ(connecting.Text(), "Connecting: 'Mill Creek Pump Station'");
    ExpectShownWhole(display, connecting);
    ExpectShownWhole(display, logon);
    SaveScreenshot(display, "Logon");
    logon["txtUsername"].SetText("ann");
    logon["txtPW"].SetText("secret\n");

    const TControl wait = manager["frmTelvoCheckVerification"].WaitUntilShown();
    EXPECT_EQ(wait.Text(), "Telvo 7000: 'Mill Creek Pump Station'");
    ExpectShownWhole(display, wait);
    SaveScreenshot(display, "Verification");
    site.unit.SetBaudRate(0);
    wait.WaitUntilGone();
}

TEST(DesktopPlaces, AScreenDrawnOnALargerDesktopKeepsItsClientSizeAndTheCoordinatesOfItsComponents)
{
    const TDisplay display({1024, 768}, Panel);
    const TSite site;
    // A screen runs only while the manager does.
    TManagerProgram manager;
    SetSetting("Mimicrun", "Designing", "0");
    const QRect drawn(600, 400, 1100, 800);
    const QPoint level(900, 700);
    {
        const mimic::TRecordingHost host;
        mimic::TfrmRTForm screen;
        screen.SetBounds(drawn);
        auto& point = mimic::AddPoint(screen, &mimic::AddUnit(screen, site.row.description, site.row.number), "I,0,0");
        point.SetName("Level");
        point.SetBounds({level, point.Bounds().size()});
        mimic::WriteScreenFile(HomePath("Plant.7KF"), screen, "Plant").OrThrow();
    }
    const std::pair<QStringList, QString> states[] = {{{HomePath("Plant.7KF")}, "Plant - (Run) "},
                                                      {{HomePath("Plant.7KF"), "/d"}, "Plant - (Design) "}};
    for (const auto& [arguments, title] : states) {
        SCOPED_TRACE(title.toStdString());
        TGuiProgram mimic("Mimicrun", arguments);
        const TControl screen = mimic[title].WaitUntilShown();
        // Moved in so that its title bar shows, and never shrunk: its components stay where they were drawn.
        EXPECT_TRUE(WaitFor([&] {
            const QRect frame = screen.Property("frameGeometry").toRect();
            return frame.top() == display.AvailableArea().top() && frame.left() == display.AvailableArea().left();
        })) << Printed(screen.Property("frameGeometry").toRect()).toStdString();
        EXPECT_EQ(screen.Place().size(), drawn.size());
        EXPECT_EQ(screen["Level"].Place().topLeft() - screen.Place().topLeft(), level);
    }
    // Saved, it keeps the place that it was drawn at.
    {
        TGuiProgram mimic("Mimicrun", {HomePath("Plant.7KF"), "/d"});
        mimic["Plant - (Design) "].WaitUntilShown();
        mimic.AnswerFile(HomePath("Saved.7KF"));
        mimic["frmRTEditor"].Menu({"File", "Save"});
        mimic.WaitForAnswers();
        ASSERT_TRUE(WaitFor([&] { return mimic["Saved - (Design) "].IsShown(); }));
    }
    const mimic::TRecordingHost host;
    mimic::TfrmRTForm read;
    mimic::ReadScreenFile(HomePath("Saved.7KF"), read).OrThrow();
    EXPECT_EQ(read.Bounds(), drawn);
}

TEST(DesktopPlaces, TheDataLogViewersWizardBesideAMainWindowNearTheEdgeShowsWholeEachTimeItIsActivated)
{
    const TDisplay display({1024, 768}, Panel);
    AddUnit(1, "North");
    TGuiProgram histview("Histview");
    const TControl main = histview["FrmDatalog"].WaitUntilShown();
    // The operator restores the maximised main window, and moves it down to the right.
    const QString viewer = display.Activate("^" + QRegularExpression::escape(main.Text()) + "$");
    display.Xdotool({"key", "alt+F5"});
    ASSERT_TRUE(WaitFor([&] { return !main.Property("maximized").toBool(); }));
    display.Xdotool({"windowmove", viewer, "600", "500"});
    ASSERT_TRUE(WaitFor([&] {
        const QRect frame = main.Property("frameGeometry").toRect();
        return frame.left() > 500 && frame.top() > 400;
    })) << Printed(main.Property("frameGeometry").toRect()).toStdString();
    main["NewQuery"].Click();
    const TControl wizard = histview["frmSelectUafs"].WaitUntilShown();
    const auto shownWhole = [&] {
        return WaitFor([&] { return display.AvailableArea().contains(wizard.Property("frameGeometry").toRect()); });
    };
    EXPECT_TRUE(shownWhole()) << Printed(wizard.Property("frameGeometry").toRect()).toStdString();
    // The operator turns to the main window, and back: the wizard is placed beside it again.
    display.Activate("^" + QRegularExpression::escape(main.Text()) + "$");
    display.Activate("^" + QRegularExpression::escape(wizard.Text()) + "$");
    EXPECT_TRUE(shownWhole()) << Printed(wizard.Property("frameGeometry").toRect()).toStdString();
    SaveScreenshot(display, "DataLogWizardBesideAMainWindowNearTheEdge");
}

TEST(DesktopAccess, OnlyTheProgramsOfTheTestReachItsDisplay)
{
    const TDisplay display;
    EXPECT_EQ(RunProgram("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).exitCode, 0);
    // Another program on the machine, told the same display, holds no cookie for it.
    WriteFile("no-cookie", "");
    const RunResult stranger = RunProgram("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"},
                                          {.environment = {{"XAUTHORITY", HomePath("no-cookie")}}});
    EXPECT_NE(stranger.exitCode, 0);
    EXPECT_THAT(stranger.errors.toStdString(), testing::HasSubstr("unable to open display"));
}

TEST(DesktopStacking, TheScreenProgramsInspectorStaysAboveItsOwnWindowsAndNotAboveOthers)
{
    const TDisplay display;
    TGuiProgram mimic("Mimicrun");
    mimic["frmRTEditor"].Menu({"File", "New"});
    mimic["frmPI"].WaitUntilShown();
    const QString builder = display.Activate("^Telvo 7000 RT Builder");
    const QString inspector = display.Activate("^Property editor$");
    EXPECT_THAT(RunProgram("xprop", {"-id", inspector, "_NET_WM_STATE"}).output.toStdString(),
                testing::Not(testing::HasSubstr("ABOVE")));

    AddUnit(1, "North");
    TGuiProgram journview("Journview");
    const QString other = display.Activate("^" + QRegularExpression::escape(journview["frmMain"].Text()) + "$");
    display.Activate("^Telvo 7000 RT Builder");
    EXPECT_TRUE(WaitFor([&] { return Stacking().indexOf(inspector) > Stacking().indexOf(builder); }))
        << "the inspector is below its main window";
    // The screen being designed, activated, comes before the main window and stays below the inspector.
    const QString screen = display.Activate("\\(Design\\) $");
    EXPECT_TRUE(WaitFor([&] {
        const QStringList stacking = Stacking();
        return stacking.indexOf(screen) > stacking.indexOf(builder) &&
               stacking.indexOf(inspector) > stacking.indexOf(screen);
    })) << "the inspector is below the screen being designed";
    SaveScreenshot(display, "InspectorAboveTheScreenBeingDesigned");
    display.Activate("^" + QRegularExpression::escape(journview["frmMain"].Text()) + "$");
    EXPECT_TRUE(WaitFor([&] { return Stacking().indexOf(other) > Stacking().indexOf(inspector); }))
        << "the inspector covers another program's window";
}

/// The id of a window of the display whose title is `title`, if any.
QString WindowTitled(const QString& title)
{
    for (const QString& id : Stacking()) {
        if (Described(id).title == title)
            return id;
    }
    return {};
}

/// The window that a window of the display is transient for, or 0.
unsigned long TransientFor(const QString& window)
{
    // "WM_TRANSIENT_FOR(WINDOW): window id # 0x400005"
    const QString told = RunProgram("xprop", {"-id", window, "WM_TRANSIENT_FOR"}).output;
    return told.section('#', 1).trimmed().toULong(nullptr, 16);
}

/// Gives a window the keyboard, as Alt+Tab does, unless it has gone meanwhile.
void ActivateWhileThere(const TDisplay& display, const QString& window)
{
    try {
        display.Xdotool({"windowactivate", window});
    } catch (const std::exception&) {
        // It went between the look at the stacking and this, as the connect ended.
    }
}

/// Whether `upper` stands above `lower` in the window manager's stacking.
bool StandsAbove(const QString& upper, const QString& lower)
{
    const QStringList stacking = Stacking();
    return stacking.contains(upper) && stacking.contains(lower) && stacking.indexOf(upper) > stacking.indexOf(lower);
}

/// A road by which a client's request shows a window of the manager.
struct ClientsRequest {
    const char* name;
    enum Road {
        SerialConnect,
        ModemDial,
        /// The unit does not answer the logon's first read: a box follows the connect's window, which is still up.
        SerialConnectWhoseLogonFails
    } road;
    /// What the operator does once the window stands above the client's.
    enum Operator {
        Stays,
        /// Clicks the manager's main window: the window stays above that.
        ClicksMain,
        /// Chooses the window, as with Alt+Tab: it keeps the keyboard.
        ChoosesWindow
    } then = Stays;
};

class ClientsRequestDesktop : public ::testing::TestWithParam<ClientsRequest> {};

// A client's request brings up a window of the manager, which may stand above the client's window, but neither it nor
// the manager's main window takes the keyboard from it or covers it, and once it has gone the operator is still there.
TEST_P(ClientsRequestDesktop, LeavesTheOperatorInTheClientsWindow)
{
    const ClientsRequest request = GetParam();
    const TDisplay display({1024, 768}, Panel);
    std::optional<TSite> site;
    std::optional<rig::TSimulatedUnit> dialled;
    std::optional<rig::TSimulatedModem> modem;
    UnitRow row;
    QString shows;
    if (request.road == ClientsRequest::ModemDial) {
        dialled.emplace(rig::UnitOptions{.com = 0});
        modem.emplace(1);
        modem->AddNumber("5551234", dialled->Path());
        // Redials keep the dial's progress up for a while.
        modem->ScriptDials({"BUSY", "BUSY"});
        EnablePort({.type = manager::PortType::PhoneModem, .burstRate = 250, .dialRetryWait = std::chrono::seconds(1)});
        row = EnterUnit({"Unit 1", "555-1234", AnyModemPort, 1});
        shows = "Dial Progress";
    } else {
        manager::TPortSettings port;
        if (request.road == ClientsRequest::SerialConnectWhoseLogonFails) {
            // A read that goes unanswered is soon given up.
            port.packetTimeout = std::chrono::seconds(1);
            port.packetRetries = 1;
            port.retryTimeout = std::chrono::milliseconds(100);
        }
        site.emplace(port);
        // Slow enough that the connect is seen.
        site->unit.SetBaudRate(1200);
        row = site->row;
        shows = "Connecting: '" + row.description + "'";
        if (request.road == ClientsRequest::SerialConnectWhoseLogonFails) {
            site->unit.Inject(
                {.kind = rig::Fault::Drop, .count = rig::Fault::Always, .address = rig::at::PasswordsEnabled});
            shows = "Error";
        }
    }
    TManagerProgram manager;
    SetSetting("Mimicrun", "Designing", "0");
    {
        const mimic::TRecordingHost host;
        mimic::TfrmRTForm screen;
        screen.SetBounds({200, 150, 500, 400});
        mimic::AddPoint(screen, &mimic::AddUnit(screen, row.description, row.number), "I,0,0");
        mimic::WriteScreenFile(HomePath("Plant.7KF"), screen, "Plant").OrThrow();
    }
    const QString main = WindowTitled(manager.Main().Text());
    TGuiProgram mimic("Mimicrun", {HomePath("Plant.7KF")});
    // The connect holds up the manager's driver, so its window is known by what the window manager tells.
    QString screen;
    bool seen = false;
    bool inFront = false;
    bool done = false;
    QStringList titles;
    ASSERT_TRUE(WaitFor([&] {
        QString shown;
        const QStringList stacking = Stacking();
        titles.clear();
        for (const QString& id : stacking) {
            const QString title = Described(id).title;
            titles << title + (ActiveWindow(display) == id ? " (active)" : "");
            // "(Start Run)" while it connects, "(Run)" once it runs.
            screen = title.startsWith("Plant - (") ? id : screen;
            shown = title == shows ? id : shown;
        }
        if (!shown.isEmpty() && !screen.isEmpty()) {
            seen = true;
            if (inFront && request.then != ClientsRequest::Stays && !done) {
                // Chosen, the window still has the keyboard a while later, once the program has seen it.
                const bool chosen = request.then == ClientsRequest::ChoosesWindow && ActiveWindow(display) == shown;
                if (!chosen)
                    ActivateWhileThere(display, request.then == ClientsRequest::ClicksMain ? main : shown);
                const bool kept = request.then == ClientsRequest::ClicksMain
                                      ? StandsAbove(shown, main) && Stacking().constLast() == shown
                                      : chosen && WindowsOf(manager.Pid()).size() > 0 && ActiveWindow(display) == shown;
                if (kept) {
                    done = true;
                    SaveScreenshot(display, QString("OperatorsChoice") + request.name);
                }
            }
            if (!inFront && StandsAbove(shown, screen) && StandsAbove(screen, main) &&
                ActiveWindow(display) == screen) {
                inFront = true;
                SaveScreenshot(display, QString("AboveTheClientsScreen") + request.name);
            }
        }
        return seen && shown.isEmpty();
    })) << "the window was not seen beside the screen, from the bottom up: "
        << titles.join(", ").toStdString();
    EXPECT_TRUE(inFront) << "the window takes the keyboard, stands below the screen, or raises the main window";
    if (request.then != ClientsRequest::Stays) {
        EXPECT_TRUE(done) << (request.then == ClientsRequest::ClicksMain ? "the main window, clicked, covers the window"
                                                                         : "the operator cannot choose the window");
        return;
    }
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow(display) == screen && StandsAbove(screen, main); }))
        << "the screen is not in front once the window has gone";
    SaveScreenshot(display, QString("ClientsScreenInFrontAfter") + request.name);
}

INSTANTIATE_TEST_SUITE_P(DesktopStacking, ClientsRequestDesktop,
                         ::testing::Values(ClientsRequest{"SerialConnect", ClientsRequest::SerialConnect},
                                           ClientsRequest{"SerialConnectWhoseLogonFails",
                                                          ClientsRequest::SerialConnectWhoseLogonFails},
                                           ClientsRequest{"ModemDial", ClientsRequest::ModemDial},
                                           ClientsRequest{"ModemDialWhileTheMainWindowIsClicked",
                                                          ClientsRequest::ModemDial, ClientsRequest::ClicksMain},
                                           ClientsRequest{"ModemDialThatTheOperatorChooses", ClientsRequest::ModemDial,
                                                          ClientsRequest::ChoosesWindow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopStacking, TheLadderUploadStandsAboveTheEditorThatTheOperatorWorksInWhileItRuns)
{
    const TDisplay display({1024, 768}, Panel);
    TSite site;
    site.unit.SetBaudRate(9600);
    TManagerProgram manager;
    const QString main = WindowTitled(manager.Main().Text());
    TGuiProgram ladder("ladder");
    ladder["frmProgMode"]["OffLine"].Click();
    ladder["frmProgMode"]["btnOk"].Click();
    const QString editor = display.Activate("^Telvo 7000 Ladder");
    // A load image of a few records, which the unit takes a few seconds to hear at this speed.
    WriteFile("program.bin", QByteArray(20 * 244, '\x01'));
    TClientProgram client(site.row.number);
    client.WriteLine(QString("upload %1 %2").arg(site.row.number).arg(HomePath("program.bin")));
    // The upload holds up the manager's driver while it connects, so its window is known by what the window manager
    // tells.
    bool seen = false;
    bool inFront = false;
    ASSERT_TRUE(WaitFor([&] {
        const QString upload = WindowTitled("Ladder Program Upload");
        seen = seen || !upload.isEmpty();
        if (!inFront && !upload.isEmpty() && StandsAbove(upload, editor) && StandsAbove(editor, main) &&
            ActiveWindow(display) == editor) {
            inFront = true;
            SaveScreenshot(display, "LadderUploadAboveTheEditor");
        }
        return seen && upload.isEmpty();
    })) << "the upload was not seen";
    EXPECT_TRUE(inFront) << "the upload does not stand above the editor while it runs";
    client.ReadLine();
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow(display) == editor && StandsAbove(editor, main); }));
}

// Two editors are open, and the operator works in the other one: the upload that the ladder editor asked for stands
// above that editor, not above the one in front, and the keyboard stays where it is.
TEST(DesktopStacking, TheLadderUploadStandsAboveTheEditorThatAskedForItWhileTheOperatorWorksInAnother)
{
    const TDisplay display({1024, 768}, Panel);
    TSite site;
    site.unit.SetBaudRate(9600);
    TManagerProgram manager;
    TGuiProgram ladder("ladder");
    ladder["frmProgMode"]["lbUnits"].Pick("*" + site.row.description + "*");
    ladder["frmProgMode"]["btnOk"].Click();
    const QString editor = display.Activate("^Telvo 7000 Ladder");
    TGuiProgram mimic("Mimicrun");
    const QString builder = display.Activate("^Telvo 7000 RT Builder");
    // A load image of a few records, which the unit takes a few seconds to hear at this speed.
    WriteFile("program.lod", QByteArray("4e71").repeated(20 * 122));
    // The operator chooses the file, and turns to the builder before the upload begins.
    ladder.When("QFileDialog", [&](const TControl& dialog) {
        display.Activate("^Telvo 7000 RT Builder");
        dialog["fileNameEdit"].SetText(HomePath("program.lod") + '\n');
    });
    ladder["frmMain"].Menu({"Program", "Upload ..."});
    bool seen = false;
    bool aboveTheEditor = false;
    QString told;
    ASSERT_TRUE(WaitFor([&] {
        const QString upload = WindowTitled("Ladder Program Upload");
        seen = seen || !upload.isEmpty();
        if (!upload.isEmpty())
            told = QString("transient for %1, active %2, stacking %3, editor %4, builder %5")
                       .arg(TransientFor(upload))
                       .arg(ActiveWindow(display), Stacking().join(' '), editor, builder);
        if (!aboveTheEditor && !upload.isEmpty() && TransientFor(upload) == editor.toULong() &&
            StandsAbove(upload, editor) && ActiveWindow(display) == builder) {
            aboveTheEditor = true;
            SaveScreenshot(display, "LadderUploadAboveTheEditorThatAskedForIt");
        }
        return seen && upload.isEmpty();
    })) << "the upload was not seen";
    EXPECT_TRUE(aboveTheEditor) << "the upload does not stand above the editor that asked for it: "
                                << told.toStdString();
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow(display) == builder; }));
}

// At 1024 pixels wide the ladder editor's tool bars take as many rows as they need, and none hides a command behind
// its overflow button.
TEST(DesktopPlaces, TheLadderEditorShowsEveryToolBarCommandAt1024Pixels)
{
    const TDisplay display({1024, 768}, Panel);
    AddUnit(1, "North");
    TGuiProgram ladder("ladder");
    ladder["frmProgMode"]["OffLine"].Click();
    ladder["frmProgMode"]["btnOk"].Click();
    const TControl main = ladder["frmMain"];
    // The tool bars show with a program.
    main.Menu({"File", "New Program"});
    const QStringList bars{"tbFile", "tbEdit", "tbProgram", "tbPalette", "tbSearch"};
    QStringList overflowing;
    EXPECT_TRUE(WaitFor([&] {
        overflowing.clear();
        for (const QString& bar : bars) {
            if (main[bar]["qt_toolbar_ext_button"].IsShown())
                overflowing << bar;
        }
        return overflowing.isEmpty() && main["tbSearch"]["First"].IsShown() && main["tbSearch"]["Next"].IsShown();
    })) << "behind the overflow button: "
        << overflowing.join(", ").toStdString();
    SaveScreenshot(display, "LadderEditorToolBarsAt1024");
}

} // namespace
} // namespace telvo::test
