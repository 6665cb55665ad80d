#pragma once

#include "platform/audio/sound_device.h"
#include "platform/core/date_time.h"

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace telvo::manager {

/// Records one custom voice message into a wave file, plays it back, and keeps its description. Every recording goes
/// to "TEMP.WAV" first, and reaches the message's file only with OK.
class TfrmCustomWave : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCustomWave(QWidget* owner);

    void SetDescription(const QString& description);
    QString Description() const;
    /// Below `Programming` the description cannot be changed.
    void SetDescriptionEditable(bool editable);
    void SetShownFileName(const QString& name);
    /// The message's wave file, which need not exist yet.
    void Load(const QString& path);
    /// Zero for never.
    DateTime LastRecorded() const { return FLastRecorded; }
    TSoundDevice& Sound() { return FSound; }

    void accept() override;

private:
    void Record();
    void Play();
    void Stop();
    void Played();
    void ShowButtons(bool busy);
    void ShowRecorded();
    void ShowError();
    QString TempFile() const;

    TSoundDevice FSound;
    QString FPath;
    QByteArray FMessage;
    DateTime FLastRecorded;
    bool FRecording = false;
    bool FRecorded = false;
    QLineEdit* txtDescription;
    QLabel* lblFileName;
    QLabel* lblRecorded;
    QLabel* lblError;
    QPushButton* btnRecord;
    QPushButton* btnPlay;
    QPushButton* btnStop;
};

/// "dddd, mmmm d, yyyy "at" h:nn:ssAM/PM", or " - never -" for zero.
QString RecordedText(DateTime time);
/// The samples of a wave file: its "data" chunk, wherever that lies. Empty for what is no wave file.
QByteArray SamplesOf(const QByteArray& file);

} // namespace telvo::manager
