#include "viewers/histview/graph_window.h"
#include "platform/ui/desktop.h"

#include "common/status/windows/window_style.h"
#include "platform/core/number_text.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/printing.h"
#include "viewers/shell/controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace telvo::histview {

using namespace viewers;

namespace {
constexpr double ZoomInPercent = 101;
constexpr double ZoomOutPercent = 99;
constexpr int LastScrollPosition = 100;
constexpr QSize RestoredSize(1000, 680);
/// By `ChartStyle`.
constexpr const char* StyleNames[] = {"Line", "Bar", "Area"};
} // namespace

TfrmDlgGraph::TfrmDlgGraph(chart::ChartScene scene) : chtGraph(Named<chart::TChart>("chtGraph", std::move(scene)))
{
    setObjectName("frmDlgGraph");
    setWindowTitle(FormatText("Telvo 7000 Histview - Query Graph (%s style)",
                              StyleNames[static_cast<int>(chtGraph->Scene().style)]));
    setWindowFlags(Qt::Window);
    StayAboveOwnWindows(*this);
    PaintGrey(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateButtons());
    layout->addLayout(CreateChartArea(), 1);
    layout->addWidget(CreateOptions());
    ApplyOptions();
    UpdateScrollBars();
    resize(RestoredSize);
    setWindowState(Qt::WindowMaximized);
}

QWidget* TfrmDlgGraph::CreateButtons()
{
    QWidget* panel = NewPanel("pnlButtons");
    auto* row = new QHBoxLayout(panel);
    AddButton(*row, "btnPrint", "&Print", [this] { Print(); })->setToolTip("Print the graph");
    const auto copy = [this] { QApplication::clipboard()->setPixmap(chtGraph->grab()); };
    AddButton(*row, "btnCopy", "&Copy", copy)->setToolTip("Copy the graph to the Clipboard");
    AddButton(*row, "btnZoomIn", "Zoom &In", [this] { chtGraph->ZoomPercent(ZoomInPercent); })->setAutoRepeat(true);
    AddButton(*row, "btnZoomOut", "Zoom &Out", [this] { chtGraph->ZoomPercent(ZoomOutPercent); })->setAutoRepeat(true);
    AddButton(*row, "btnReset", "&Reset", [this] { chtGraph->UndoZoom(); });
    row->addStretch();
    AddButton(*row, "btnClose", "C&lose", [this] { close(); });
    return panel;
}

QLayout* TfrmDlgGraph::CreateChartArea()
{
    sbHorizontal = Named<QScrollBar>("sbHorizontal", Qt::Horizontal);
    sbVertical = Named<QScrollBar>("sbVertical", Qt::Vertical);
    sbVertical->setInvertedAppearance(true);
    sbVertical->setInvertedControls(false);
    for (QScrollBar* bar : {sbHorizontal, sbVertical}) {
        bar->setRange(0, LastScrollPosition);
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int position) {
            pnlValue->hide();
            chtGraph->ScrollTo(bar->orientation(), position);
        });
    }
    pnlValue = Named<QLabel>("pnlValue", chtGraph);
    pnlValue->setStyleSheet("background: yellow; border: 1px solid black; padding: 2px");
    connect(chtGraph, &chart::TChart::AxesChanged, this, &TfrmDlgGraph::UpdateScrollBars);
    connect(chtGraph, &chart::TChart::ValueClicked, this, &TfrmDlgGraph::ShowValue);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->addWidget(chtGraph, 0, 0);
    grid->addWidget(sbVertical, 0, 1);
    grid->addWidget(sbHorizontal, 1, 0);
    return grid;
}

QWidget* TfrmDlgGraph::CreateOptions()
{
    QWidget* panel = NewPanel("pnlOptions");
    auto* options = new QGroupBox("Options");
    (new QVBoxLayout(panel))->addWidget(options);
    auto* row = new QHBoxLayout(options);
    const auto addSwitch = [&](auto* button, bool checked) {
        button->setChecked(checked);
        row->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, &TfrmDlgGraph::ApplyOptions);
        return button;
    };
    const auto addAngle = [&](const QString& caption, int lowest, int highest, int degrees) {
        auto* angle = Named<QSpinBox>("ud" + caption);
        angle->setRange(lowest, highest);
        angle->setValue(degrees);
        angle->setWrapping(true);
        angle->findChild<QLineEdit*>()->setReadOnly(true);
        row->addWidget(new QLabel(caption));
        row->addWidget(angle);
        connect(angle, &QSpinBox::valueChanged, this, &TfrmDlgGraph::ApplyOptions);
        return angle;
    };

    const chart::View3D& view = chtGraph->Scene().view;
    row->addWidget(new QLabel("Style"));
    addSwitch(Named<QRadioButton>("rb2D", "2D"), !view.enabled);
    rb3D = addSwitch(Named<QRadioButton>("rb3D", "3D"), view.enabled);
    row->addStretch(1);
    udRotation = addAngle("Rotation", 0, 360, view.rotation);
    udTilt = addAngle("Tilt", -90, 90, view.tilt);
    udElevation = addAngle("Elevation", -100, 100, view.elevation);
    row->addStretch(1);
    cbOrthogonal = addSwitch(Named<QCheckBox>("cbOrthogonal", "Orthogonal"), view.orthogonal);
    cbView3DWalls = addSwitch(Named<QCheckBox>("cbView3DWalls", "View3DWalls"), view.walls);
    return panel;
}

void TfrmDlgGraph::ApplyOptions()
{
    const chart::View3D view{.enabled = rb3D->isChecked(),
                             .orthogonal = cbOrthogonal->isChecked(),
                             .walls = cbView3DWalls->isChecked(),
                             .rotation = udRotation->value(),
                             .tilt = udTilt->value(),
                             .elevation = udElevation->value()};
    for (QSpinBox* angle : {udRotation, udTilt, udElevation})
        angle->setEnabled(view.enabled && !view.orthogonal);
    cbOrthogonal->setEnabled(view.enabled);
    cbView3DWalls->setEnabled(view.enabled);
    pnlValue->hide();
    chtGraph->SetView(view);
}

void TfrmDlgGraph::UpdateScrollBars()
{
    pnlValue->hide();
    for (QScrollBar* bar : {sbHorizontal, sbVertical}) {
        const QSignalBlocker quiet(bar);
        bar->setVisible(chtGraph->IsZoomed());
        bar->setValue(chtGraph->ScrollPosition(bar->orientation()));
    }
}

void TfrmDlgGraph::ShowValue(double value, QPoint place)
{
    pnlValue->setText(FormatGeneral(value));
    pnlValue->adjustSize();
    const bool fits = place.x() + pnlValue->width() <= chtGraph->width();
    pnlValue->move(fits ? place.x() : place.x() - pnlValue->width(), place.y());
    pnlValue->show();
}

void TfrmDlgGraph::Print()
{
    TPrintJob job(windowTitle(), QPageLayout::Landscape);
    if (!job.Ask(this))
        return;
    const Result<> printed = job.Print([&](QPainter& painter) {
        chtGraph->PaintInto(painter, QRectF(0, 0, job.Printer().width(), job.Printer().height()));
    });
    if (!printed)
        ShowError(this, printed.Message());
}

} // namespace telvo::histview
