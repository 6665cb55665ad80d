#pragma once

#include "common/schemas/event_schema.h"
#include "manager/services/alarms/core/current_alarms.h"
#include "manager/services/alarms/core/received_alarm.h"
#include "platform/audio/wave_player.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace telvo::manager {

class TAudiblePage;
class TfrmAlarmView;
class TLoggingPage;
class TTextGrid;

/// The current alarms, those that were received, and what is done with each of those. Closing only hides it.
class TfrmAlarms : public QWidget {
    Q_OBJECT

public:
    TfrmAlarms(TCurrentAlarms& alarms, std::unique_ptr<TWavePlayer> player, QWidget* parent = nullptr);
    ~TfrmAlarms() override;

    /// Lists, prints, logs and sounds an alarm of a unit's event log. May pump messages.
    void AddAlarmEvent(const POnlineUnit& unit, const EventRow& event);
    /// The same for a call from a unit that is not in the unit table.
    void AddUnknownCaller(const QString& unitName, const QString& unitId);
    /// Shows the history when it has gained an entry since the last call.
    void ShowNewHistory();

private:
    QWidget* BuildCurrentPage();
    void AddHistory(const POnlineUnit& unit, int eventCode, TAlarmHistoryData alarm);
    void ArrangePanels();
    void ShowHistory();
    void SaveSettings();

    TCurrentAlarms& FAlarms;
    AlarmSettings FSettings = LoadAlarmSettings();
    /// Newest first.
    std::vector<TAlarmHistoryData> FHistory;
    bool FHasNewHistory = false;

    std::vector<TfrmAlarmView*> FPanels;
    QVBoxLayout* FPanelRows = nullptr;
    QComboBox* cboSort = nullptr;
    QPushButton* btnAckAll = nullptr;
    QTabWidget* FPages;
    TTextGrid* grdHistory;
    TLoggingPage* FLogging;
    TAudiblePage* FAudible;
};

} // namespace telvo::manager
