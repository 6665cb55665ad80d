#include "common/status/windows/about_window.h"

#include "common/status/windows/value_group.h"
#include "common/status/windows/window_style.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace telvo {

namespace {
constexpr std::chrono::seconds RefreshPeriod(1);
constexpr int PictureSize = 64;
} // namespace

TFrmAbout::TFrmAbout(const AboutOptions& options, QWidget* parent)
    : QDialog(parent),
      FVersions(new TValueGroup(options.versionTitle, this)),
      FMemory(new TMemoryGroup("Memory usage", this)),
      FGroups(new QVBoxLayout)
{
    setObjectName("FrmAbout");
    setWindowTitle(options.caption);
    setAttribute(Qt::WA_QuitOnClose, false);
    SetStayOnTop(*this, true);
    if (options.grey)
        PaintGrey(*this);

    auto* picture = new QLabel(this);
    picture->setPixmap((options.picture.isNull() ? windowIcon() : options.picture).pixmap(PictureSize));

    auto* btnClose = new QPushButton("C&lose", this);
    btnClose->setObjectName("btnClose");
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    FGroups->addWidget(FVersions);
    FGroups->addWidget(FMemory);
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    layout->addLayout(FGroups, 0, 1);
    layout->addWidget(btnClose, 1, 1, Qt::AlignRight);

    connect(&FTimer, &Timer::Fired, this, &TFrmAbout::Refresh);
}

TValueGroup& TFrmAbout::AddGroup(const QString& title)
{
    auto* group = new TValueGroup(title, this);
    FGroups->addWidget(group);
    return *group;
}

bool TFrmAbout::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        FTimer.Start(RefreshPeriod);
        Refresh();
        break;
    case QEvent::WindowActivate:
        Refresh();
        break;
    case QEvent::Hide:
        FTimer.Stop();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void TFrmAbout::Refresh()
{
    FMemory->Refresh();
    emit Refreshing();
}

} // namespace telvo
