#include "netdelivery/client/window/status_strip.h"

#include "platform/core/file_names.h"
#include "platform/ui/icons.h"

#include <QLabel>
#include <QStatusBar>

namespace telvo::linkdial {

TfrmClient::TfrmClient(const TDelivery& delivery)
{
    setObjectName("frmClient");
    setWindowTitle(QString(FileExists(ProgramFile("H5000.EXE")) ? "Halvern" : "Telvo") + " Internet Client");
    setWindowIcon(IconOf(Icon::Upload));
    // It comes up unasked, and must not take the keyboard from the operator.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMaximumSize(550, 60);
    resize(maximumSize());

    auto* background = new QWidget;
    background->setAutoFillBackground(true);
    background->setPalette(QPalette(Qt::red));
    setCentralWidget(background);
    statusBar()->setSizeGripEnabled(false);

    connect(&delivery, &TDelivery::Progress, AddPanel("pnlProgress", 250), &QLabel::setText);
    QLabel* phase = AddPanel("pnlPhase", 200);
    phase->setText("Starting ...");
    connect(&delivery, &TDelivery::Phase, phase, &QLabel::setText);
    connect(&delivery, &TDelivery::Waited, AddPanel("pnlWatchDog", 50), qOverload<int>(&QLabel::setNum));
    connect(&delivery, &TDelivery::Ended, this, &QWidget::close);
}

QLabel* TfrmClient::AddPanel(const QString& name, int width)
{
    auto* panel = new QLabel;
    panel->setObjectName(name);
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(int{QFrame::StyledPanel} | QFrame::Sunken);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(panel, width);
    return panel;
}

} // namespace telvo::linkdial
