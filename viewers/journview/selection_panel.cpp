#include "viewers/journview/selection_panel.h"

#include "platform/core/number_text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "viewers/core/unit_list.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace telvo::journview {

using namespace viewers;

namespace {

constexpr std::pair<const char*, const char*> QuickWords[] = {
    {"All", "*"},     {"None", "|"},       {"Alarms", "ALARM"}, {"Pswds", "PASSWORD"},
    {"Dial", "DIAL"}, {"Conn", "CONNECT"}, {"Call", "CALL"},    {"Voice", "VOICE"},
};

/// By `QueryOrder`.
constexpr const char* OrderCaptions[] = {"DateTime Asc", "DateTime Des", "Description", "Unit"};

QVBoxLayout* StepLayout(QWidget* panel, const QString& prompt)
{
    // A step keeps its place when those after it open.
    QSizePolicy policy = panel->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    panel->setSizePolicy(policy);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(prompt));
    return layout;
}

} // namespace

TSelectionPanel::TSelectionPanel(TJob& job) : FJob(job)
{
    setObjectName("pnlSelect");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(CreateUnitPanel(), 2);
    CreateEventPanel();
    row->addWidget(pnlEvents, 3);
    CreateQueryPanel();
    row->addWidget(pnlQuery, 2, Qt::AlignTop);
}

QWidget* TSelectionPanel::CreateUnitPanel()
{
    QWidget* panel = NewPanel("pnlUnits");
    QVBoxLayout* layout = StepLayout(panel, "Select Unit(s), then press next ...");
    lbUnits = Named<TChoiceList>("lbUnits", MaxSelectedUnits);
    layout->addWidget(lbUnits);
    lblUnitsAvailable = AddCount(*layout, "lblUnitsAvailable", "Units available");
    lblUnitsSelected = AddCount(*layout, "lblUnitsSelected", "Units selected");
    btnUnitsNext = AddButton(*layout, "btnUnitsNext", "Next", [this] { UnitsNext(); });
    btnUnitsNext->setEnabled(false);

    connect(lbUnits, &TChoiceList::ChoiceChanged, this, &TSelectionPanel::UnitsChanged);
    connect(lbUnits, &TChoiceList::FirstLinesChosen, this, &TSelectionPanel::UnitsNext);
    connect(lbUnits, &TChoiceList::LimitExceeded, this,
            [this] { FJob.LogStatusLine(FormatText(TooManyUnitsText, MaxSelectedUnits)); });
    return panel;
}

void TSelectionPanel::CreateEventPanel()
{
    pnlEvents = NewPanel("pnlEvents");
    QVBoxLayout* layout = StepLayout(pnlEvents, "Select Event(s), then press next ...");
    clbEvents = Named<QListWidget>("clbEvents");
    FillEventList();
    auto* middle = new QHBoxLayout;
    auto* quickButtons = new QVBoxLayout;
    layout->addLayout(middle);
    middle->addWidget(clbEvents);
    middle->addLayout(quickButtons);
    for (const auto& quick : QuickWords)
        AddButton(*quickButtons, QString("btn") + quick.first, quick.first,
                  [this, quick] { QuickSelect(quick.second); });
    quickButtons->addStretch();
    lblEventsSelected = AddCount(*layout, "lblEventsSelected", "Event types selected");
    btnEventsNext = AddButton(*layout, "btnEventsNext", "Next", [this] { EventsNext(); });

    connect(clbEvents, &QListWidget::itemChanged, this, &TSelectionPanel::EventsChanged);
    connect(clbEvents, &QListWidget::itemDoubleClicked, this, [this] { QuickSelect("*"); });
}

void TSelectionPanel::FillEventList()
{
    for (const char* name : EventNames)
        (new QListWidgetItem(name, clbEvents))->setCheckState(Qt::Unchecked);
}

void TSelectionPanel::CreateQueryPanel()
{
    pnlQuery = NewPanel("pnlQuery");
    QVBoxLayout* layout = StepLayout(pnlQuery, "Select order, timeframe, then press Query");
    auto* orders = new QGroupBox("QueryOrder");
    auto* grid = new QGridLayout(orders);
    rgQueryOrder = new QButtonGroup(this);
    for (int order = 0; order < std::ssize(OrderCaptions); ++order) {
        auto* button = new QRadioButton(OrderCaptions[order]);
        button->setChecked(order == 0);
        rgQueryOrder->addButton(button, order);
        grid->addWidget(button, order % 2, order / 2);
    }
    layout->addWidget(orders);
    gbDateTime = new TTimeFrameGroup;
    layout->addWidget(gbDateTime);
    AddButton(*layout, "btnQuery", "Query", [this] { emit QueryWanted(); });
}

void TSelectionPanel::SetUnits(std::vector<UnitRow> units)
{
    lbUnits->RemoveLines();
    FUnits = std::move(units);
    for (std::size_t position = 0; position < FUnits.size(); ++position)
        lbUnits->AddLine(FUnits[position].description, position);
    lblUnitsAvailable->setNum(lbUnits->count());
}

void TSelectionPanel::ApplySelection(const EventCodes& codes)
{
    {
        const QSignalBlocker quiet(clbEvents);
        for (int code = 0; code < EventCodeCount; ++code)
            clbEvents->item(code)->setCheckState(codes[code] ? Qt::Checked : Qt::Unchecked);
    }
    EventsChanged();
}

EventCodes TSelectionPanel::CheckedCodes() const
{
    EventCodes codes;
    for (int code = 0; code < EventCodeCount; ++code)
        codes[code] = clbEvents->item(code)->checkState() == Qt::Checked;
    return codes;
}

EventSelection TSelectionPanel::Selection() const
{
    return {lbUnits->Chosen(FUnits), CheckedCodes(), gbDateTime->Frame(),
            static_cast<QueryOrder>(rgQueryOrder->checkedId())};
}

void TSelectionPanel::Restart()
{
    pnlEvents->hide();
    ShowQueryPanel(false);
    show();
}

void TSelectionPanel::UnitsChanged()
{
    const bool any = lbUnits->ChosenCount() > 0;
    lblUnitsSelected->setNum(lbUnits->ChosenCount());
    btnUnitsNext->setEnabled(any);
    pnlEvents->setVisible(any);
    if (!any)
        ShowQueryPanel(false);
    else if (CheckedCodes().any())
        EventsNext();
}

void TSelectionPanel::UnitsNext()
{
    pnlEvents->setVisible(lbUnits->ChosenCount() > 0);
    if (lbUnits->ChosenCount() == 0) {
        Beep();
        ShowMessage(this, "You must select a Unit");
    }
}

void TSelectionPanel::EventsChanged()
{
    const int count = static_cast<int>(CheckedCodes().count());
    lblEventsSelected->setNum(count);
    btnEventsNext->setEnabled(count > 0);
    pnlQuery->setEnabled(count > 0);
    emit CompleteChanged(count > 0 && pnlQuery->isVisible());
}

void TSelectionPanel::QuickSelect(const QString& word)
{
    ApplySelection(CodesNamed(word));
    if (CheckedCodes().none())
        ShowQueryPanel(false);
}

void TSelectionPanel::EventsNext()
{
    const bool any = CheckedCodes().any();
    ShowQueryPanel(any);
    if (any) {
        gbDateTime->SetFrame(GetDateTimeRange(lbUnits->Chosen(FUnits), FJob));
    } else {
        Beep();
        ShowMessage(this, "You must select an Event");
    }
}

void TSelectionPanel::ShowQueryPanel(bool shown)
{
    pnlQuery->setVisible(shown);
    emit CompleteChanged(shown);
}

} // namespace telvo::journview
