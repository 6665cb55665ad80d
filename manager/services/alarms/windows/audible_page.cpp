#include "manager/services/alarms/windows/audible_page.h"

#include "manager/base/core/message_box.h"
#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "platform/core/file_names.h"
#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace telvo::manager {

namespace {
constexpr std::chrono::seconds InvalidFileBoxTimeout{30};
}

TAudiblePage::TAudiblePage(AlarmSettings& settings, std::unique_ptr<TWavePlayer> player)
    : FSettings(settings),
      FPlayer(std::move(player)),
      chkAudible(Named<QCheckBox>("chkAudible", "Audible Alert on Incoming Alarm")),
      rdoBeep(Named<QRadioButton>("rdoBeep", "Windows Default Sound")),
      rdoWave(Named<QRadioButton>("rdoWave", "Wave File")),
      txtWaveFile(Named<QLineEdit>("txtWaveFile")),
      FWaveControls(SideBySide({txtWaveFile, Button("btnWaveFile", "Select", [this] { SelectWaveFile(); }),
                                Button("btnPlay", "Play", [this] { SoundAlert(); }),
                                Button("btnStop", "Stop", [this] { FPlayer->Stop(); })}))
{
    txtWaveFile->setReadOnly(true);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(chkAudible);
    rows->addWidget(FormGroup("Sound", {{{}, rdoBeep}, {{}, rdoWave}, {{}, FWaveControls}}));
    rows->addStretch();
    connect(chkAudible, &QCheckBox::clicked, this, [this](bool on) {
        FSettings.audible = on;
        Changed();
    });
    for (QRadioButton* choice : {rdoBeep, rdoWave}) {
        connect(choice, &QRadioButton::clicked, this, [this] {
            FSettings.beep = rdoBeep->isChecked();
            Changed();
        });
    }

    if (FPlayer) {
        ProvideDefaultAlarmWave();
        SetWaveFile(FSettings.waveFile);
    } else {
        AddStatusMessage(2, "Unable to create media player component!");
    }
    ShowSettings();
}

void TAudiblePage::SoundAlert()
{
    if (!FSettings.audible)
        return;
    if (FPlayer && !FSettings.beep && !FileExists(FSettings.waveFile)) {
        SetWaveFile(FSettings.waveFile);
        Changed();
    }
    if (!FPlayer || FSettings.beep || !FPlayer->Play())
        Beep();
}

void TAudiblePage::SetWaveFile(QString file)
{
    if (!FileExists(file))
        file = DefaultAlarmWaveFile();
    FSettings.waveFile.clear();
    if (!FileExists(file)) {
        FSettings.beep = true;
        txtWaveFile->clear();
    } else if (FPlayer->Open(file)) {
        FSettings.waveFile = file;
        txtWaveFile->setText(file);
    } else {
        txtWaveFile->setText(" - invalid -");
        PostMessageBox("Invalid Wave File Selected for alarm reception: " + file, InvalidFileBoxTimeout, BoxButton::Ok,
                       BoxType::Error);
    }
}

void TAudiblePage::SelectWaveFile()
{
    const QString current = FSettings.waveFile.isEmpty() ? DefaultAlarmWaveFile() : FSettings.waveFile;
    if (const auto file =
            ChooseFileToOpen(this, {.filter = "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*", .fileName = current})) {
        SetWaveFile(*file);
        Changed();
    }
}

void TAudiblePage::ShowSettings()
{
    chkAudible->setChecked(FSettings.audible);
    (FSettings.beep || !FPlayer ? rdoBeep : rdoWave)->setChecked(true);
    rdoBeep->setEnabled(FSettings.audible);
    rdoWave->setEnabled(FSettings.audible && FPlayer);
    FWaveControls->setEnabled(FSettings.audible && FPlayer);
}

void TAudiblePage::Changed()
{
    ShowSettings();
    emit SettingsChanged();
}

} // namespace telvo::manager
