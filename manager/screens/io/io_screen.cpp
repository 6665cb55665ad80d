#include "manager/screens/io/io_screen.h"

#include "manager/base/windows/controls.h"
#include "manager/screens/frame/module_kinds.h"
#include "manager/screens/frame/pager.h"

#include <QTabBar>

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr int Pages = reg::PointValues.count / PointsPerModule;
constexpr int BoardPages = BoardPoints / PointsPerModule;
constexpr int BoardRelayPage = BoardPages - 1;

const QStringList ViewNames{"I/O Status", "I/O Setup", "Table and Cal"};

int ViewCount(int moduleType)
{
    if (!FindModuleKind(moduleType))
        return 1;
    return moduleType == RelayOutputs || moduleType == Annunciator ? 2 : 3;
}

QStringList CaptionsOf(IOView view, int moduleType)
{
    if (view == IOView::Status)
        return {"Value", "Min", "Max"};
    if (view == IOView::Setup)
        return {"Type", "Units", "Forced Status"};
    return {"Table Low", "Table High", moduleType == AnalogOutputs ? "Offset" : "Calibration"};
}

} // namespace

TfrmTelvoIO::TfrmTelvoIO(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoIO", QString("IO%1").arg(context.page)),
      FModules(Unit().Modules()),
      lblHeading(ValueLabel("lblHeading")),
      tabView(Named<QTabBar>("tabView"))
{
    QFont bold = font();
    bold.setBold(true);
    lblHeading->setFont(bold);
    tabView->setExpanding(false);

    auto* column = new QVBoxLayout(this);
    column->addWidget(lblHeading);
    column->addWidget(tabView);
    column->addLayout(BuildRows());
    column->addStretch();
    if (context.page < 0) {
        auto* pager = new TPager(*this, "Page", Pages, PointsPerModule);
        column->addLayout(ButtonRow({pager}));
        pager->CatchKeys();
    } else {
        column->addLayout(ButtonRow());
        ShowPage(context.page);
    }
    connect(tabView, &QTabBar::currentChanged, this, [this] { SetRecord(Record()); });
}

QLayout* TfrmTelvoIO::BuildRows()
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("UAF"), 0, 0);
    grid->addWidget(new QLabel("Name"), 0, 1);
    grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance("O,15,15"));
    grid->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 28);
    grid->setColumnStretch(1, 1);
    for (int field = TPointRow::FirstField; field < TPointRow::ResetColumn; ++field) {
        FCaptions << ValueLabel(QString("lblCaption%1").arg(FCaptions.size()));
        grid->addWidget(FCaptions.last(), 0, field, Qt::AlignCenter);
        grid->setColumnMinimumWidth(field, fontMetrics().averageCharWidth() * 22);
    }
    for (int row = 0; row < PointsPerModule; ++row)
        FRows.emplace_back(*this, row, *grid);
    return grid;
}

void TfrmTelvoIO::ShowPage(int page)
{
    SetRecord(std::clamp(page, 0, Pages - 1) * PointsPerModule);
}

int TfrmTelvoIO::Page() const
{
    return Record() / PointsPerModule;
}

int TfrmTelvoIO::PageModuleType() const
{
    if (Page() >= BoardPages)
        return FModules[Page() - BoardPages];
    return Page() == BoardRelayPage ? RelayOutputs : UniversalInputs;
}

QString TfrmTelvoIO::Heading() const
{
    const QString name = ModuleTypeName(PageModuleType());
    if (Page() >= BoardPages)
        return QString("Module %1: %2").arg(Page() - BoardPages + reg::Modules.firstElement).arg(name);
    const QString points = QString(" (%1-%2)").arg(Record()).arg(Record() + PointsPerModule - 1);
    return "Motherboard: " + name + (Page() == BoardRelayPage ? QString() : points);
}

void TfrmTelvoIO::OfferViews()
{
    const QSignalBlocker quiet(tabView);
    const int views = ViewCount(PageModuleType());
    if (views > tabView->count() || tabView->currentIndex() >= views)
        tabView->setCurrentIndex(static_cast<int>(IOView::Status));
    while (tabView->count() > views)
        tabView->removeTab(views);
    while (tabView->count() < views)
        tabView->addTab(ViewNames[tabView->count()]);
}

void TfrmTelvoIO::ShowAll()
{
    const int moduleType = PageModuleType();
    lblHeading->setText(Heading());
    OfferViews();
    const auto view = static_cast<IOView>(tabView->currentIndex());
    for (int field = 0; const QString& caption : CaptionsOf(view, moduleType))
        FCaptions[field++]->setText(caption);

    if (FindModuleKind(moduleType))
        FHalfPage = moduleType == AnalogOutputs;
    for (int row = 0; row < PointsPerModule; ++row)
        FRows[row].Prepare(moduleType, view, !FHalfPage || row < PointsPerModule / 2);
    TUnitScreen::ShowAll();
}

void TfrmTelvoIO::ShowRegister(int index)
{
    if (Unit().State() == UnitState::Online)
        TUnitScreen::ShowRegister(index);
}

} // namespace telvo::manager
