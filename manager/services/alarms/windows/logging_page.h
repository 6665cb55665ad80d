#pragma once

#include "manager/services/alarms/core/received_alarm.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace telvo::manager {

/// The alarm printer and the alarm log: their settings, and what they put out.
class TLoggingPage : public QWidget {
    Q_OBJECT

public:
    explicit TLoggingPage(AlarmSettings& settings);

    /// Prints and logs the alarm as the settings say. A failure of either is logged, and does not keep the other from
    /// it.
    void Record(const TAlarmHistoryData& alarm);

signals:
    void SettingsChanged();

protected:
    void showEvent(QShowEvent*) override { ShowSettings(); }

private:
    QCheckBox* Option(const QString& name, const QString& caption, bool& setting);
    QGroupBox* BuildFormatGroup();
    void ShowSettings();
    void Changed();
    void SetPrinter(const QString& name);
    void SelectPrinter();
    void SelectLogFile();
    void ViewLog();
    void ResetLog();

    AlarmSettings& FSettings;
    std::vector<std::pair<QCheckBox*, const bool*>> FOptions;
    QLabel* lblPrinter;
    QLineEdit* txtLogFile;
    QLineEdit* txtSample;
    QPushButton* btnView;
    QPushButton* btnReset;
    QCheckBox* chkQuote = nullptr;
};

} // namespace telvo::manager
