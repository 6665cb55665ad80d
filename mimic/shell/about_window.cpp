#include "mimic/shell/about_window.h"

#include "common/status/windows/value_group.h"
#include "mimic/model/host.h"
#include "mimic/screen/screen_form.h"
#include "platform/core/version_info.h"

#include <QLabel>

namespace telvo::mimic {

TFrmAbout* CreateAboutWindow(const TWorkbench& workbench, const QString& title, QWidget* parent)
{
    auto* about = new TFrmAbout({.caption = title + " - About"}, parent);
    about->setAttribute(Qt::WA_DeleteOnClose);
    const Result<VersionInfo> own = OwnVersion();
    about->Versions().AddValue(title, "lblVersion", own ? own->version.Text() : own.Message());
    about->Versions().AddControl(new QLabel("Screens may run scripts through a script host."));

    TValueGroup& status = about->AddGroup("Status");
    QLabel* lblTelvo = status.AddValue("Telvo", "lblTelvo");
    QLabel* lblFormCaption = status.AddValue("Active Form", "lblFormCaption");
    QLabel* lblFormStatus = status.AddValue({}, "lblFormStatus");
    status.AddValue("Compile", "lblCompile", "Debug");
    QLabel* lblRunningScripts = status.AddValue("Running scripts", "lblRunningScripts");
    for (QLabel* label : {lblFormCaption, lblFormStatus})
        label->setStyleSheet("color: white; background: blue");

    QObject::connect(about, &TFrmAbout::Refreshing, about, [=, &workbench] {
        const TfrmRTForm* screen = workbench.CurrentScreen();
        lblFormCaption->setText(screen ? screen->ScreenName : "None");
        lblFormStatus->setText(DisplayName(screen ? screen->State : TRTFormState::None));
        lblRunningScripts->setNum(Host().RunningScripts);
        lblTelvo->setText(Host().ServerConnected ? "Running" : "Not Running");
        lblTelvo->setStyleSheet(Host().ServerConnected ? "color: blue" : "color: red");
    });
    return about;
}

} // namespace telvo::mimic
