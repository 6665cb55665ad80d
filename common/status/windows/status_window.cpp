#include "common/status/windows/status_window.h"

#include "common/status/log/status_log.h"
#include "common/status/windows/status_list.h"
#include "common/status/windows/window_style.h"
#include "platform/ui/desktop.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>

namespace telvo {

namespace {
constexpr QSize InitialSize(480, 310);
} // namespace

TfrmStatusLog::TfrmStatusLog(const TStatusLog& log, const StatusWindowOptions& options, QWidget* parent)
    : QWidget(parent, Qt::Window), lbStatusLog(new TStatusList(this))
{
    setObjectName("frmStatusLog");
    setWindowTitle(options.caption);
    // It only accompanies the main window: it neither takes the keyboard nor keeps the program alive.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    SetStayOnTop(*this, true);
    if (options.grey)
        PaintGrey(*this);

    lbStatusLog->setObjectName("lbStatusLog");
    connect(&log, &TStatusLog::LineForWindow, lbStatusLog, &TStatusList::AddLine);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbStatusLog);
    if (options.controls)
        layout->addLayout(CreateControls());
    else
        layout->setContentsMargins({});

    resize(InitialSize);
    if (options.inCorner)
        MoveToCorner();
}

QLayout* TfrmStatusLog::CreateControls()
{
    auto* btnResumePause = new QPushButton("Pause", this);
    btnResumePause->setObjectName("btnResumePause");
    connect(btnResumePause, &QPushButton::clicked, this, [this, btnResumePause] {
        lbStatusLog->SetPaused(!lbStatusLog->IsPaused());
        btnResumePause->setText(lbStatusLog->IsPaused() ? "Resume" : "Pause");
    });

    auto* btnClear = new QPushButton("Clear", this);
    btnClear->setObjectName("btnClear");
    connect(btnClear, &QPushButton::clicked, lbStatusLog, &TStatusList::ClearLines);

    auto* cbStayOnTop = new QCheckBox("StayOnTop", this);
    cbStayOnTop->setObjectName("cbStayOnTop");
    cbStayOnTop->setChecked(true);
    connect(cbStayOnTop, &QCheckBox::toggled, this, [this](bool onTop) { SetStayOnTop(*this, onTop); });

    auto* row = new QHBoxLayout;
    row->addWidget(btnResumePause);
    row->addWidget(btnClear);
    row->addStretch();
    row->addWidget(cbStayOnTop);
    return row;
}

void TfrmStatusLog::MoveToCorner()
{
    // The frame in the corner of the available area, clear of the desktop's panels.
    QRect place(QPoint(), size().grownBy(FrameMarginsOf(*this)));
    place.moveBottomRight(AvailableAreaFor(screen()->geometry()).bottomRight());
    MoveFrameTo(*this, place.topLeft());
}

void TfrmStatusLog::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    lbStatusLog->ClearLines();
    emit Closed();
}

} // namespace telvo
