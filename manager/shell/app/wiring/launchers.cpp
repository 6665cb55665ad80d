#include "manager/base/core/application.h"
#include "manager/base/core/status_log.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"
#include "platform/core/programs.h"
#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"

namespace telvo::manager {
namespace {

constexpr auto ScreenProgram = "mimicrun.exe";
constexpr auto ScreenSection = "Mimicrun";

void Launch(const QString& program, const QStringList& arguments, const QString& title)
{
    if (LogFailure(StartProgram({WorkingDirectory() + program, arguments})))
        AddStatusMessage(3, "Launching " + title + "...");
}

bool HasScreenProgram(const QString& role)
{
    if (FindProgram(ScreenProgram))
        return true;
    ShowUnderDevelopment();
    AddStatusMessage(0, "Real Time Screen " + role + " coming soon...");
    return false;
}

void SetDesigning(bool designing)
{
    LogFailure(
        UpdateIni(SettingsPath(), [=](TIniDocument& ini) { ini.WriteBool(ScreenSection, "Designing", designing); }));
}

void RunScreen(QWidget* parent)
{
    if (!HasScreenProgram("viewer"))
        return;
    const FileChoice choice{.filter = "Real Time Screens (*.7kf)|*.7kf|All Files (*.*)|*.*",
                            .folder = ReadIni(SettingsPath()).ReadString(ScreenSection, "DataDir", WorkingDirectory())};
    if (const std::optional<QString> file = ChooseFileToOpen(parent, choice)) {
        SetDesigning(false);
        Launch(ScreenProgram, {*file}, "Real Time Screen " + FileNameOf(*file));
    }
}

void EditScreen()
{
    if (!HasScreenProgram("editor"))
        return;
    SetDesigning(true);
    Launch(ScreenProgram, {}, "Real Time Screen Editor");
}

void ShowHelp()
{
    if (!OpenHelp(HelpFilePath()))
        PostMessageBox("Unable to open " + HelpFilePath() + ".", NoTimeout, BoxButton::Ok, BoxType::Error);
}

} // namespace

void WireLaunchers(TManager& manager)
{
    manager.OnCommand(MainCommand::LadderEditor, [] { Launch("ladder.exe", {}, "Ladder Editor"); });
    manager.OnCommand(MainCommand::RunScreen, [&manager] { RunScreen(&manager.MainWindow()); });
    manager.OnCommand(MainCommand::EditScreen, EditScreen);
    manager.OnCommand(MainCommand::ViewData, LaunchDataLogViewer);
    manager.OnCommand(MainCommand::ViewEvents, LaunchEventLogViewer);
    manager.OnCommand(MainCommand::HelpContents, ShowHelp);
}

} // namespace telvo::manager
