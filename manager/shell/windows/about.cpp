#include "manager/shell/windows/about.h"

#include "manager/base/core/pumping.h"
#include "manager/base/windows/controls.h"
#include "platform/core/clock.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"

#include <QBoxLayout>
#include <QPushButton>

namespace telvo::manager {
namespace {

QLayout* Logo()
{
    constexpr int PictureSize = 96;
    auto* picture = new QLabel;
    picture->setPixmap(ManagerIcon().pixmap(PictureSize));
    auto* logo = new QHBoxLayout;
    logo->addWidget(picture);
    logo->addWidget(new QLabel("<span style='font-size:26pt; font-weight:bold; color:#ff8000'>Telvo 7000</span><br>"
                               "<span style='font-size:13pt'>Halvern Control Center</span>"),
                    1);
    return logo;
}

} // namespace

QIcon ManagerIcon()
{
    return DrawIcon("<rect x='3' y='8' width='13' height='13' rx='2' fill='white'/>"
                    "<path d='M3 14q3.25-2 6.5 0t6.5 0v5a2 2 0 0 1-2 2h-9a2 2 0 0 1-2-2z' fill='#2f7fd1'/>"
                    "<path d='M16 18h4v-11'/><circle cx='20' cy='5' r='2' fill='#ff8000'/>");
}

TfrmAbout::TfrmAbout(const QString& version)
    : FFrame(new QFrame),
      FStatus(ValueLabel("lblStatus", "Halvern Control Center Starting...")),
      FOk(Button("btnOK", "OK", [this] { accept(); }))
{
    setObjectName("frmAbout");
    setWindowTitle("Halvern Telvo 7000");
    FOk->setDefault(true);
    FStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FFrame->setBackgroundRole(QPalette::Base);
    FFrame->setAutoFillBackground(true);

    auto* footer = new QHBoxLayout;
    footer->addWidget(new QLabel("Version:"));
    footer->addWidget(ValueLabel("lblVersion", version), 1);
    footer->addWidget(FOk);

    constexpr int Margin = 20;
    auto* content = new QVBoxLayout(FFrame);
    content->setContentsMargins(Margin, Margin, Margin, Margin);
    content->addLayout(Logo());
    content->addLayout(footer);
    content->addWidget(FStatus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(FFrame);
    SetSplash(false);
}

void TfrmAbout::SetSplash(bool splash)
{
    setWindowFlags(splash ? Qt::SplashScreen : Qt::Dialog);
    FFrame->setFrameStyle(splash ? QFrame::Panel | QFrame::Raised : static_cast<int>(QFrame::NoFrame));
    FStatus->setVisible(splash);
    FOk->setVisible(!splash);
}

void TfrmAbout::ShowSplash()
{
    SetSplash(true);
    adjustSize();
    CentreOnScreen(*this);
    show();
}

void TfrmAbout::SetSplashStatus(const QString& text, std::chrono::milliseconds pause)
{
    FStatus->setText(text);
    PumpMessages(true);
    Clock::Sleep(pause);
}

void TfrmAbout::EndSplash()
{
    hide();
    SetSplash(false);
}

} // namespace telvo::manager
