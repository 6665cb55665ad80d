#pragma once

#include "viewers/events/event_query.h"
#include "viewers/shell/controls.h"

class QButtonGroup;

namespace telvo::journview {

/// The three steps to a query, each opening the next: units, kinds of event, order and time frame.
class TSelectionPanel : public QWidget {
    Q_OBJECT

public:
    explicit TSelectionPanel(TJob& job);

    void SetUnits(std::vector<UnitRow> units);
    void ApplySelection(const EventCodes& codes);
    EventSelection Selection() const;
    /// Goes back to the first step, and keeps the choices.
    void Restart();

signals:
    /// Whether the last step is open, so that the operator sees all that a deletion would act on.
    void CompleteChanged(bool complete);
    void QueryWanted();

private:
    QWidget* CreateUnitPanel();
    void CreateEventPanel();
    void CreateQueryPanel();
    void FillEventList();
    EventCodes CheckedCodes() const;

    void UnitsChanged();
    void UnitsNext();
    void EventsChanged();
    void QuickSelect(const QString& word);
    void EventsNext();
    void ShowQueryPanel(bool shown);

    TJob& FJob;
    std::vector<UnitRow> FUnits;
    viewers::TChoiceList* lbUnits = nullptr;
    QLabel* lblUnitsAvailable = nullptr;
    QLabel* lblUnitsSelected = nullptr;
    QPushButton* btnUnitsNext = nullptr;
    QWidget* pnlEvents = nullptr;
    QListWidget* clbEvents = nullptr;
    QLabel* lblEventsSelected = nullptr;
    QPushButton* btnEventsNext = nullptr;
    QWidget* pnlQuery = nullptr;
    QButtonGroup* rgQueryOrder = nullptr;
    viewers::TTimeFrameGroup* gbDateTime = nullptr;
};

} // namespace telvo::journview
