// Every menu entry and button of each program's main window, and of the manager's unit window and C editor, one after
// another, as an operator new to the suite would try them: each must open something, change something, say something or
// be disabled, must not be a feature still to come, and must leave the program answering. What it opened is closed
// again with Escape or the title bar's button before the next.

#include "tests/e2e/walk/walks.h"

#include "common/delivery/job_files.h"
#include "common/password/password_file.h"
#include "mimic/file/filer.h"
#include "netdelivery/upgrader/model/manifest.h"
#include "platform/core/ini_file.h"
#include "tests/dialer/fixtures/sample_alarms.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/rig/archives/archives.h"
#include "tests/rig/servers/servers.h"
#include "tests/rig/window_agent/lookup.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/viewers/site/site.h"

#include <gmock/gmock.h>

#include <QDir>

#include <iostream>
#include <map>

namespace telvo::test {
namespace {

/// Where the recording opener notes what it is given, in the program folder.
constexpr auto OpenerRecord = "desktop-opened";

QStringList OpenedWithDesktop();

constexpr auto StandIn = "This feature is still under development...";

/// A float switch that runs the pump.
const QByteArray PumpProgram = "[Rung 0]\r\nTitle=Pump on float\r\nComment=\r\n0=3|0|RungNode\r\n"
                               "1=6|0|XIC|I,0,1|Float|\r\n2=3|0|RungNode\r\n3=8|0|OTE|O,0,0|Pump|\r\n"
                               "4=3|0|RungNode\r\n\x1A";

/// What is not tried, and why. A path ends with an entry's caption or a button's object name.
struct Skip {
    QString program;
    QStringList path;
    QString reason;
};

const std::vector<Skip> Skipped = {
    {"telvo", {"File", "Exit"}, "ends the program"},
    {"Ringhost", {"File", "Exit"}, "ends the program"},
    {"Mimicrun", {"File", "Exit"}, "ends the program"},
    {"ladder", {"File", "Exit"}, "ends the program"},
    {"Histview", {"File", "Exit"}, "ends the program"},
    {"Histview", {"btnClose"}, "ends the program"},
    {"Journview", {"btnClose"}, "ends the program"},
    {"unit window", {"btnDisconnect"}, "closes the window, as File > Close does"},
    {"Patchfetch", {"File", "Exit"}, "ends the program"},
};

/// What is tried only after the rest, in this order, because it takes away what the rest works on.
const std::vector<std::pair<QString, QStringList>> Deferred = {
    {"Mimicrun", {"File", "Delete"}},
    {"Mimicrun", {"File", "Close"}},
    {"Mimicrun", {"Forms", "Close all"}},
    {"Histview", {"File", "Delete"}},
    {"Histview", {"btnDelete"}},
    {"Journview", {"btnDelete"}},
    {"Journview", {"btnEvents"}},
    {"unit window", {"File", "Close"}},
    {"C editor", {"Edit", "Cut"}},
    {"C editor", {"Edit", "Paste"}},
    {"C editor", {"Edit", "Undo"}},
    {"C editor", {"Edit", "Redo"}},
    {"C editor", {"Undo"}},
    {"C editor", {"Redo"}},
    {"C editor", {"File", "New"}},
    {"C editor", {"File", "Close"}},
};

/// Entries that are meant to show the box of a feature still to come, and entries that are meant to do nothing.
const std::vector<std::pair<QString, QStringList>> StandIns = {{"C editor", {"Syntax Check Program"}}};
const std::vector<std::pair<QString, QStringList>> Inert = {{"C editor", {"Program", "Syntax Check"}}};

QString Describe(const QStringList& path)
{
    return path.join(" > ");
}

/// The titles of windows that were not there before.
QStringList Newcomers(QStringList windows, const QStringList& before)
{
    for (const QString& title : before)
        windows.removeOne(title);
    return windows;
}

/// What an operator could see of a program.
struct Look {
    QStringList windows;
    int messages = 0;
    int beeps = 0;
    QString title;
    QByteArray log;
    /// Which menu entries are enabled.
    QString entries;
    /// Of each window, and where it is.
    QList<QImage> pictures;
    QList<QRect> places;
    /// How many files were given to the desktop's opener.
    qsizetype given = 0;
};

class TWalk {
public:
    TWalk(QString program, TGuiProgram& gui, QString window, const TWindowObserver& observer,
          std::function<QByteArray()> log = {})
        : FProgram(std::move(program)), FGui(gui), FWindow(std::move(window)), FObserver(observer), FLog(std::move(log))
    {
        if (!FObserver)
            return;
        // The main window first, then whatever shows beside it from the start, such as a tool window.
        const QString main = Main().WaitUntilShown().Text();
        FObserver(FGui, main);
        for (const QString& title : FGui.WindowTitles()) {
            if (title != main)
                FObserver(FGui, title);
        }
    }

    /// Every entry of the menu bar, then every button.
    void All()
    {
        Menus();
        Buttons();
        TakeDeferred();
    }

    ~TWalk()
    {
        std::cout << FProgram.toStdString() << ": " << FTried << " tried, " << FDisabled << " disabled, " << FSkipped
                  << " skipped\n";
    }

private:
    TControl Main() { return FGui[FWindow]; }

    /// Every entry of the menu bar, or of the menu at `path`.
    void Menus(const QStringList& path = {})
    {
        for (const Entry& entry : Main().MenuEntries(path)) {
            const QStringList here = path + QStringList{entry.text};
            if (IsSkipped(here))
                continue;
            // As it is now, after what came before it.
            const auto take = [this, path, text = entry.text] { Take(path, Find(Main().MenuEntries(path), text)); };
            if (IsDeferred(here))
                FDeferred.emplace(DeferredRank(here), take);
            else
                take();
        }
    }

    void Buttons()
    {
        for (const Entry& button : Main().Buttons()) {
            const QString name = button.name.isEmpty() ? button.text : button.name;
            if (IsSkipped({name}))
                continue;
            const auto take = [this, name] { Take(Find(Main().Buttons(), name), name); };
            if (IsDeferred({name}))
                FDeferred.emplace(DeferredRank({name}), take);
            else
                take();
        }
    }

    void Take(const QStringList& path, const Entry& entry)
    {
        const QStringList here = path + QStringList{entry.text};
        if (entry.submenu)
            Menus(here);
        else if (!entry.enabled)
            Note(here, "disabled");
        else
            Try(
                here, [&] { Main().Menu(here); }, [&] { return Find(Main().MenuEntries(path), entry.text); });
    }

    void Take(const Entry& button, const QString& name)
    {
        if (!button.enabled)
            Note({name}, "disabled");
        else
            Try(
                {name}, [&] { Main()[name].Click(); }, [&] { return Find(Main().Buttons(), name); });
    }

    void TakeDeferred()
    {
        for (const auto& [rank, walk] : std::exchange(FDeferred, {})) {
            if (Main().IsShown())
                walk();
        }
    }

    qsizetype DeferredRank(const QStringList& path) const
    {
        return std::ranges::find(Deferred, std::pair{FProgram, path}) - Deferred.begin();
    }
    bool IsDeferred(const QStringList& path) const { return IsIn(Deferred, path); }
    bool IsIn(const std::vector<std::pair<QString, QStringList>>& table, const QStringList& path) const
    {
        return std::ranges::find(table, std::pair{FProgram, path}) != table.end();
    }

    bool IsSkipped(const QStringList& path)
    {
        for (const Skip& skip : Skipped) {
            if (skip.program == FProgram && skip.path == path) {
                ++FSkipped;
                std::cout << "  skipped " << Describe(path).toStdString() << ": " << skip.reason.toStdString() << '\n';
                return true;
            }
        }
        return false;
    }

    void Note(const QStringList& path, const QString& what)
    {
        ++FDisabled;
        std::cout << "  " << Describe(path).toStdString() << ": " << what.toStdString() << '\n';
    }

    Look Now()
    {
        Look look{FGui.WindowTitles(), int(FGui.Messages().size()),  FGui.Beeps(),
                  Main().Text(),       FLog ? FLog() : QByteArray(), EnabledEntries()};
        look.given = OpenedWithDesktop().size();
        for (const QString& title : look.windows) {
            if (title.isEmpty())
                continue;
            look.pictures << FGui[title].Picture();
            look.places << FGui[title].Property("geometry").toRect();
        }
        return look;
    }

    /// The main window has the keyboard, as it has again once an entry of its menus was picked, and what an entry
    /// before did has arrived: the windows are taken once they stay as they are.
    Look Settled()
    {
        if (Main().IsShown())
            Main().Activate();
        Look look = Now();
        static_cast<void>(WaitFor(
            [&] {
                Look again = Now();
                const bool same = again.windows == look.windows && again.pictures == look.pictures;
                look = std::move(again);
                return same;
            },
            std::chrono::seconds(2)));
        return look;
    }

    QString EnabledEntries(const QStringList& path = {})
    {
        QString states;
        for (const Entry& entry : Main().MenuEntries(path))
            states += entry.submenu ? '(' + EnabledEntries(path + QStringList{entry.text}) + ')'
                                    : QString("-+")[entry.enabled];
        return states;
    }

    static Entry Find(const QList<Entry>& entries, const QString& name)
    {
        for (const Entry& entry : entries) {
            if (entry.text == name || entry.name == name)
                return entry;
        }
        return {};
    }

    void Try(const QStringList& path, const std::function<void()>& trigger, const std::function<Entry()>& state)
    {
        SCOPED_TRACE(Describe(path).toStdString());
        ++FTried;
        CloseWhatOpenedLate();
        const Look before = Settled();
        const Entry entryBefore = state();
        const int newestBefore = Showing(FGui["QWidget"]);
        try {
            try {
                trigger();
            } catch (const std::exception& failure) {
                // A box that the step before opened later still stands in front of the main window.
                if (!QString(failure.what()).contains("it is behind"))
                    throw;
                CloseWhatOpenedLate();
                trigger();
            }
        } catch (const std::exception& failure) {
            ADD_FAILURE() << FProgram.toStdString() << ": " << Describe(path).toStdString() << ": " << failure.what();
        }
        // Long enough for a window that a handler asks to be shown later.
        QStringList seen;
        static_cast<void>(
            WaitFor([&] { return (seen = FGui.WindowTitles()) != before.windows; }, std::chrono::milliseconds(300)));
        QStringList effects;
        QStringList opened = Newcomers(seen, before.windows);
        opened.removeAll(Main().IsShown() ? Main().Text() : QString());
        if (!opened.isEmpty())
            effects << "opened " + opened.join(", ");
        if (FObserver) {
            for (const QString& title : opened)
                FObserver(FGui, title);
        }
        const QStringList given = OpenedWithDesktop().mid(before.given);
        for (const QString& target : given)
            effects << "gave \"" + target + "\" to the desktop";
        const QStringList messages = FGui.Messages().mid(before.messages);
        for (const QString& message : messages) {
            effects << "said \"" + message.left(80).replace('\n', ' ') + "\"";
            if (message.startsWith(StandIn) && !IsIn(StandIns, path))
                ADD_FAILURE() << FProgram.toStdString() << ": " << Describe(path).toStdString() << " is a stand-in";
        }
        CloseWhatOpened(newestBefore, path);
        FLastPath = path;
        FNewestAfter = Showing(FGui["QWidget"]);

        ASSERT_TRUE(FGui.Process().IsRunning()) << Describe(path).toStdString() << " ended the program";
        if (!Main().IsShown()) {
            std::cout << "  " << Describe(path).toStdString() << ": closed the window\n";
            return;
        }
        const Look after = Now();
        const Entry entryAfter = state();
        if (entryAfter.checked != entryBefore.checked)
            effects << (entryAfter.checked ? "checked" : "unchecked");
        else if (entryAfter.checkable && entryAfter.checked)
            effects << "stays chosen";
        if (after.beeps != before.beeps)
            effects << "beeped";
        if (after.title != before.title)
            effects << "retitled \"" + after.title + "\"";
        if (after.log.size() != before.log.size())
            effects << "logged \"" + QString(after.log.mid(before.log.size()).trimmed().left(80)) + "\"";
        if (after.entries != before.entries)
            effects << "changed which entries are enabled";
        if (effects.isEmpty() && after.windows == before.windows && after.pictures != before.pictures)
            effects << "changed what it shows";
        if (effects.isEmpty() && after.windows == before.windows && after.places != before.places)
            effects << "moved a window";
        std::cout << "  " << Describe(path).toStdString() << ": " << effects.join("; ").toStdString() << '\n';
        if (IsIn(Inert, path)) {
            EXPECT_TRUE(effects.isEmpty()) << FProgram.toStdString() << ": " << Describe(path).toStdString()
                                           << " should do nothing, and " << effects.join("; ").toStdString();
        } else if (!FObserver) {
            // Where the windows are watched on a real desktop, some entries leave nothing to see there, such as a copy
            // to its clipboard; what each entry does is judged without one.
            EXPECT_FALSE(effects.isEmpty())
                << FProgram.toStdString() << ": " << Describe(path).toStdString() << " does nothing";
        }
    }

    /// Higher for a window shown later.
    static int Showing(const TControl& window) { return window.Property(agent::ShowingProperty).toInt(); }

    /// A window that the step before opened after the walk had looked, such as the box that ends a background job on a
    /// loaded machine, would stand in front of the main window: it is that step's, and is checked and closed before the
    /// next step.
    void CloseWhatOpenedLate()
    {
        if (FLastPath.isEmpty() || !Main().IsShown())
            return;
        const int newest = Showing(FGui["QWidget"]);
        if (newest <= FNewestAfter || newest == Showing(Main()))
            return;
        const TControl late = FGui["QWidget"];
        const QString title = late.Text();
        std::cout << "  " << Describe(FLastPath).toStdString() << ": opened " << title.toStdString() << " later\n";
        if (FObserver)
            FObserver(FGui, title);
        CloseWhatOpened(FNewestAfter, FLastPath);
    }

    /// Escape, else the title bar's button, on the newest window, until it is one of before or the main window.
    void CloseWhatOpened(int newestBefore, const QStringList& path)
    {
        const auto isBack = [&] {
            const int newest = Showing(FGui["QWidget"]);
            return newest <= newestBefore || (Main().IsShown() && newest == Showing(Main()));
        };
        for (int tries = 0; tries < 8 && !isBack(); ++tries) {
            const TControl newest = FGui["QWidget"];
            try {
                if (tries % 2 == 0)
                    newest.Press("Escape");
                else
                    newest.Close();
            } catch (const std::exception&) {
                // It went by itself.
            }
            static_cast<void>(WaitFor(isBack, std::chrono::milliseconds(500)));
        }
        if (!isBack())
            ADD_FAILURE() << FProgram.toStdString() << ": what " << Describe(path).toStdString()
                          << " opened does not close: " << FGui.WindowTitles().join("; ").toStdString();
    }

    QString FProgram;
    TGuiProgram& FGui;
    QString FWindow;
    const TWindowObserver& FObserver;
    std::function<QByteArray()> FLog;
    /// The step before, and the newest window once what it opened was closed.
    QStringList FLastPath;
    int FNewestAfter = 0;
    int FTried = 0;
    int FDisabled = 0;
    int FSkipped = 0;
    std::map<qsizetype, std::function<void()>> FDeferred;
};

QByteArray ManagerLog()
{
    return Exists("debug.log") ? ReadFile("debug.log") : QByteArray();
}

QStringList OpenedWithDesktop()
{
    return Exists(OpenerRecord) ? ReadLines(OpenerRecord) : QStringList();
}

} // namespace

void UseRecordingOpener()
{
    WriteScript("tools/xdg-open", QString(R"(printf '%s\n' "$@" >> "$TELVO_HOME/%1")").arg(OpenerRecord).toUtf8());
    qputenv("PATH", QFile::encodeName(HomePath("tools")) + ':' + qgetenv("PATH"));
}

QStringList FilesGivenToTheDesktop()
{
    return OpenedWithDesktop();
}

void WalkOfTheManager(const TWindowObserver& observer)
{
    UseRecordingOpener();
    const TSite site;
    TManagerProgram manager;
    TWalk walk("telvo", manager, "frmHCCMain", observer, ManagerLog);
    walk.All();
}

void WalkOfTheManagersUnitWindow(const TWindowObserver& observer)
{
    UseRecordingOpener();
    const TSite site;
    TManagerProgram manager;
    manager.Connect("Unit 1");
    manager["frmTelvoMain"].WaitUntilShown();
    TWalk walk("unit window", manager, "frmTelvoMain", observer, ManagerLog);
    walk.All();
}

void WalkOfTheManagersCEditor(const TWindowObserver& observer)
{
    UseRecordingOpener();
    TManagerProgram manager;
    manager.Main().Menu({"Control", "C Editor..."});
    // Something to copy, cut, paste and forget.
    manager["frmCEditor"]["QPlainTextEdit"].Type("int level;");
    manager["frmCEditor"]["QPlainTextEdit"].Press("Ctrl+A");
    TWalk walk("C editor", manager, "frmCEditor", observer, ManagerLog);
    walk.All();
}

void WalkOfTheDialer(const TWindowObserver& observer)
{
    UseRecordingOpener();
    InstallRinghost();
    TGuiProgram ringhost("Ringhost");
    ringhost["frmMain"].WaitUntilShown();
    TWalk walk("Ringhost", ringhost, "frmMain", observer);
    walk.All();
}

void WalkOfTheScreenProgram(const TWindowObserver& observer)
{
    UseRecordingOpener();
    {
        const mimic::TRecordingHost host;
        mimic::TfrmRTForm screen;
        mimic::AddPoint(screen, &mimic::AddUnit(screen, "North", 1), "I,0,0").SetName("Level");
        mimic::WriteScreenFile(HomePath("Plant.7KF"), screen, "Plant").OrThrow();
    }
    TGuiProgram mimic("Mimicrun", {HomePath("Plant.7KF"), "/d"});
    // Something to cut, copy, paste and let go of.
    mimic["Plant - (Design) "]["Level"].Click();
    TWalk walk("Mimicrun", mimic, "frmRTEditor", observer);
    walk.All();
}

void WalkOfTheLadderEditor(const TWindowObserver& observer)
{
    UseRecordingOpener();
    AddUnit(1, "North");
    SetSetting("Ladder", "ChildWindowState", "2");
    WriteFile("pump.ldr", PumpProgram);
    TGuiProgram ladder("ladder", {"pump"});
    const TControl mode = ladder["frmProgMode"];
    mode["OffLine"].Click();
    mode["btnOk"].Click();
    ladder["frmMain"]["frmLadderProgram"].WaitForText("Ladder Program - PUMP");
    TWalk walk("ladder", ladder, "frmMain", observer);
    walk.All();
}

void WalkOfTheDataLogViewer(const TWindowObserver& observer)
{
    UseRecordingOpener();
    PrintToPdf();
    AddUnit(1, "North");
    AddDataLog(1, {"Level"}, 4);
    TGuiProgram histview("Histview");
    const TControl main = histview["FrmDatalog"];
    main["NewQuery"].Click();
    const TControl wizard = histview["frmSelectUafs"];
    wizard["lbUnits"].ClickItem("North", {.twice = true});
    wizard["lbUafs"].ClickCell(0, 0, {.twice = true});
    wizard["btnRun"].Click();
    wizard.WaitUntilGone();
    main["lblResults"].WaitForText("4");
    TWalk walk("Histview", histview, "FrmDatalog", observer);
    walk.All();
}

void WalkOfTheEventLogViewer(const TWindowObserver& observer)
{
    UseRecordingOpener();
    PrintToPdf();
    AddEvents(AddUnit(1, "North"), {7, 1}, 4);
    TGuiProgram journview("Journview");
    const TControl main = journview["frmMain"];
    main["lbUnits"].ClickItem("North", {.twice = true});
    main["btnQuery"].Click();
    ASSERT_TRUE(WaitFor([&] { return main["lblResults"].Text().toInt() > 0; }));
    TWalk walk("Journview", journview, "frmMain", observer);
    walk.All();
}

void WalkOfTheDeliveryClientWhichHasNone(const TWindowObserver& observer)
{
    UseRecordingOpener();
    rig::TFtpServer server("site", "pump", "secret");
    // It stalls on the upload into a folder that is there, which keeps the window open.
    server.SetFault(rig::TFtpServer::Fault::Stall);
    QDir().mkpath(HomePath("site/web"));
    WriteFile("status.htm", "<html></html>");
    WritePasswordFile(HomePath("pw"), "secret").OrThrow();
    UpdateIni(HomePath("webstat.ini"), [&](TIniDocument& ini) {
        WriteFtpJob(ini, {.server = {server.Host(), "web", "pump"}, .files = {HomePath("status.htm")}}, HomePath("pw"));
    }).OrThrow();
    TGuiProgram linkdial("Linkdial", {HomePath("webstat.ini")});
    // It shows how a delivery goes, and can only be closed.
    const TControl window = linkdial["frmClient"].WaitUntilShown();
    if (observer)
        observer(linkdial, window.Text());
    EXPECT_THAT(window.MenuEntries(), testing::IsEmpty());
    EXPECT_THAT(window.Buttons(), testing::IsEmpty());
}

void WalkOfTheUpgrader(const TWindowObserver& observer)
{
    UseRecordingOpener();
    // The server offers a newer version of one sample, so that each step can follow the one before.
    WriteFile("samples/notes.txt", "samples 1");
    using namespace upgrader;
    Modules modules = {{"Samples", "notes.txt", "samples\\", "1.0", 1, 0, ModuleType::Sample}};
    WriteManifest(HomePath(ManifestName), modules).OrThrow();
    rig::MakeArchive("site/notes.txt.zlb", {{"notes.txt", "samples 2"}});
    modules[0].version = "2.0";
    modules[0].data = 2;
    WriteManifest(HomePath("site/patchfetch.dat"), modules).OrThrow();
    const rig::TFtpServer server("site", "Telvo_RT", "806pathQZ");
    SetSettings("Patchfetch.ini", "DefaultServer", {{"Server", server.Host()}});
    SetSettings("Patchfetch.ini", "Local", {{"AutoClose", "0"}, {"AutoLaunch", "0"}});

    TGuiProgram patchfetch("Patchfetch");
    patchfetch["frmMain"].WaitUntilShown();
    {
        TWalk walk("Patchfetch", patchfetch, "frmMain", observer);
        walk.All();
    }
    EXPECT_EQ(ReadFile("samples/notes.txt"), "samples 2");
}

} // namespace telvo::test
