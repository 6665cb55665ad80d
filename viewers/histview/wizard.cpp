#include "viewers/histview/wizard.h"

#include "common/status/windows/window_style.h"
#include "platform/core/number_text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "viewers/core/unit_list.h"
#include "viewers/readings/archive.h"
#include "viewers/shell/viewer_window.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>

namespace telvo::histview {

using namespace viewers;

namespace {

constexpr QPoint FromMainWindow(100, 100);
constexpr QSize ListSize(460, 170);

/// By `WizardMode`.
constexpr struct {
    const char* caption;
    const char* whileRunning;
} ModeTexts[] = {
    {"Telvo 7000 Histview - Select Data Points to View", "Press Abort to stop Query"},
    {"Telvo 7000 Histview - Select Unit to Archive", "Press Abort to stop the Archive"},
    {"Telvo 7000 Histview - Select the range to Restore", "Press Abort to stop the Resore"},
};

} // namespace

void TfrmSelectUafs::ListStep::ShowCounts() const
{
    available->setNum(list->count());
    selected->setNum(list->ChosenCount());
}

TfrmSelectUafs::TfrmSelectUafs(TViewerWindow& viewer)
    : QDialog(&viewer), FViewer(viewer), FActivation(*this, [this] { Activated(); })
{
    setObjectName("frmSelectUafs");
    PaintGrey(*this);
    // The window grows and shrinks with the steps that are open.
    (new QVBoxLayout(this))->setSizeConstraint(QLayout::SetFixedSize);
    FUnitStep = CreateStep("Units", "Highlite one or more Units", "Units", MaxSelectedUnits, TooManyUnitsText,
                           &TfrmSelectUafs::UnitsChanged, &TfrmSelectUafs::UnitsNext);
    FUnitStep.list->setToolTip("Click on a Unit to Select/UnSelect");
    FPointStep =
        CreateStep("Uafs", "Highlite one or more Data Points", "Data points", MaxSelectedPoints,
                   "Maximum Uafs are already selected,%d", &TfrmSelectUafs::PointsChanged, &TfrmSelectUafs::PointsNext);
    FPointStep.list->setToolTip("Click on a UAF to Select/UnSelect");
    CreateTimePanel();
    ClearUnitSelection();
    connect(&viewer, &TViewerWindow::BusyChanged, this, [this](bool busy) {
        for (QWidget* part : std::initializer_list<QWidget*>{FUnitStep.panel, FPointStep.panel, gbDateTime})
            part->setEnabled(!busy);
        btnRun->setEnabled(!busy || FRunning);
    });
}

TfrmSelectUafs::ListStep TfrmSelectUafs::CreateStep(const QString& name, const QString& prompt, const QString& counted,
                                                    int limit, const char* limitText, void (TfrmSelectUafs::*changed)(),
                                                    void (TfrmSelectUafs::*next)())
{
    ListStep step{.panel = NewPanel("pnl" + name), .list = Named<TChoiceList>("lb" + name, limit)};
    step.list->setFixedSize(ListSize);
    auto* row = new QHBoxLayout(step.panel);
    auto* side = new QVBoxLayout;
    row->addWidget(step.list);
    row->addLayout(side, 1);
    side->addWidget(new QLabel(prompt));
    step.available = AddCount(*side, "lbl" + name + "Available", counted + " Available");
    step.selected = AddCount(*side, "lbl" + name + "Selected", counted + " Selected");
    side->addStretch();
    step.next = AddButton(*side, "btn" + name + "Next", "Next",
                          [this, next] { TApplication::Guard("TfrmSelectUafs", [&] { (this->*next)(); }); });
    layout()->addWidget(step.panel);

    connect(step.list, &TChoiceList::ChoiceChanged, this, changed);
    connect(step.list, &TChoiceList::FirstLinesChosen, step.next, &QPushButton::click);
    connect(step.list, &TChoiceList::LimitExceeded, this,
            [this, limit, limitText] { FViewer.Job().LogStatusLine(FormatText(limitText, limit)); });
    return step;
}

void TfrmSelectUafs::CreateTimePanel()
{
    pnlTimeFrame = NewPanel("pnlTimeFrame");
    lblPrompt = Named<QLabel>("lblPrompt");
    lblPrompt->setMinimumWidth(ListSize.width());
    gbDateTime = new TTimeFrameGroup;
    auto* column = new QVBoxLayout(pnlTimeFrame);
    auto* row = new QHBoxLayout;
    column->addWidget(lblPrompt);
    column->addLayout(row);
    row->addWidget(gbDateTime, 1);
    btnRun = AddButton(*row, "btnRun", "Next", [this] { RunClicked(); });
    btnRun->setToolTip("Run the Query");
    row->setAlignment(btnRun, Qt::AlignBottom);
    layout()->addWidget(pnlTimeFrame);
}

void TfrmSelectUafs::Begin(WizardMode mode, const TimeFrame& days)
{
    hide();
    FMode = mode;
    FUnitStep.panel->setVisible(mode != WizardMode::Restore);
    ClearUnitSelection();
    if (mode == WizardMode::Restore)
        AskTimeFrame("Restore", days);
    BringToFront(*this);
}

Selection TfrmSelectUafs::Chosen() const
{
    return {FViewer.Database().folder, FUnitStep.list->Chosen(FUnits), FPointStep.list->Chosen(FPoints),
            gbDateTime->Frame()};
}

void TfrmSelectUafs::Activated()
{
    if (FViewer.IsBusy())
        return;
    setWindowTitle(ModeTexts[static_cast<int>(FMode)].caption);
    if (FMode != WizardMode::Restore) {
        if (!Reload())
            return;
        FViewer.ShowStatus(Panel::Main, {});
    }
    layout()->activate();
    // Beside the main window, and within the screen's available area however near its edge the main window stands.
    MoveFrameTo(*this, FViewer.pos() + FromMainWindow);
    FViewer.Job().LogStatusLine(FormatText("frmSelectUafs.Height=%d", height()));
}

bool TfrmSelectUafs::Reload()
{
    ClearUnitSelection();
    FUnitStep.list->RemoveLines();
    try {
        FUnits = LoadUnits(FViewer.Database(), FViewer.Job());
        FPoints = LoadDataPoints(FViewer.Database().folder, FUnits, FViewer.Job());
    } catch (const Exception& failure) {
        const QString text = "Error: Loading Units/Uafs";
        FViewer.Job().LogStatusLine(text);
        // Not from within the event that shows this window.
        Timer::SingleShot({}, this, [this, message = text + '\n' + MessageOf(failure)] {
            hide();
            ShowError(&FViewer, message);
            FViewer.close();
        });
        return false;
    }
    for (std::size_t position = 0; position < FUnits.size(); ++position)
        FUnitStep.list->AddLine(FUnits[position].listText, position);
    FUnitStep.ShowCounts();
    return true;
}

void TfrmSelectUafs::ClearUnitSelection()
{
    FUnitStep.list->ChooseNothing();
    UnitsChanged();
}

void TfrmSelectUafs::UnitsChanged()
{
    const std::vector<TUnitRec> units = FUnitStep.list->Chosen(FUnits);
    FUnitStep.ShowCounts();
    FUnitStep.next->setEnabled(FMode == WizardMode::Query ? !units.empty() : units.size() == 1);
    FillDataPointList();
    if (units.empty())
        FPointStep.panel->hide();
    pnlTimeFrame->hide();
    emit SelectionChanged();
}

void TfrmSelectUafs::FillDataPointList()
{
    const std::vector<TUnitRec> units = FUnitStep.list->Chosen(FUnits);
    FPointStep.list->RemoveLines();
    for (std::size_t position = 0; position < FPoints.size(); ++position) {
        if (std::ranges::count(units, FPoints[position].unit) > 0)
            FPointStep.list->AddLine(FPoints[position].ListLine(), position);
    }
    FPointStep.ShowCounts();
    FPointStep.next->setEnabled(false);
}

void TfrmSelectUafs::UnitsNext()
{
    FUnitStep.next->setEnabled(false);
    if (FMode == WizardMode::Query) {
        FPointStep.panel->show();
        FPointStep.list->setFocus();
        return;
    }
    const Selection selection = Chosen();
    if (const auto days = GetArchiveDateRange(selection.folder, selection.units.at(0).index, FViewer.Job())) {
        AskTimeFrame("Archive", *days);
    } else {
        Beep();
        FViewer.ShowStatus(Panel::Main, "The Datalog table is empty");
    }
}

void TfrmSelectUafs::PointsChanged()
{
    FPointStep.ShowCounts();
    FPointStep.next->setEnabled(FPointStep.list->ChosenCount() > 0);
    pnlTimeFrame->hide();
    emit SelectionChanged();
    if (FPointStep.list->ChosenCount() > 0)
        return;
    // Later, because this empties the list that is sending the signal.
    Timer::SingleShot({}, this, [this] {
        if (FPointStep.list->ChosenCount() == 0)
            ClearUnitSelection();
    });
}

void TfrmSelectUafs::PointsNext()
{
    FPointStep.next->setEnabled(false);
    AskTimeFrame("View", GetQueryDateTimeRange(Chosen(), FViewer.Job()));
}

void TfrmSelectUafs::AskTimeFrame(const QString& purpose, const TimeFrame& frame)
{
    lblPrompt->setText(FormatText("Select the time frame to %s, then press Next", purpose));
    gbDateTime->SetFrame(frame);
    gbDateTime->ShowTimes(FMode == WizardMode::Query);
    pnlTimeFrame->show();
    btnRun->setFocus();
}

void TfrmSelectUafs::RunClicked()
{
    if (FRunning) {
        FViewer.Job().Abort();
        close();
        return;
    }
    FRunning = true;
    btnRun->setText("Abort");
    lblPrompt->setText(ModeTexts[static_cast<int>(FMode)].whileRunning);
    // Once the click is over, so that the button can take the next.
    Timer::SingleShot({}, this, [this] {
        const QPointer<QWidget> alive(this);
        emit RunWanted(FMode);
        if (!alive)
            return;
        FRunning = false;
        FMode = WizardMode::Query;
        btnRun->setText("Next");
        if (isVisible())
            close();
    });
}

void TfrmSelectUafs::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    FViewer.Job().LogStatusLine("frmSelectUafs.Close");
}

} // namespace telvo::histview
