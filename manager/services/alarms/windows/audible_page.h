#pragma once

#include "manager/services/alarms/core/alarm_settings.h"
#include "platform/audio/wave_player.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace telvo::manager {

/// The sound that announces a received alarm, and its settings.
class TAudiblePage : public QWidget {
    Q_OBJECT

public:
    /// Without a player there is only the beep.
    TAudiblePage(AlarmSettings& settings, std::unique_ptr<TWavePlayer> player);

    /// Does nothing while the alert is off. Where the wave file cannot be heard it beeps.
    void SoundAlert();

signals:
    void SettingsChanged();

private:
    void SetWaveFile(QString file);
    void SelectWaveFile();
    void ShowSettings();
    void Changed();

    AlarmSettings& FSettings;
    const std::unique_ptr<TWavePlayer> FPlayer;
    QCheckBox* chkAudible;
    QRadioButton* rdoBeep;
    QRadioButton* rdoWave;
    QLineEdit* txtWaveFile;
    QWidget* FWaveControls;
};

} // namespace telvo::manager
