#include "manager/screens/voice/wave_recorder.h"

#include "manager/base/core/application.h"
#include "manager/base/core/file_helpers.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>

namespace telvo::manager {
namespace {

constexpr int WaveHeaderSize = 44;

} // namespace

QByteArray SamplesOf(const QByteArray& file)
{
    if (!file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return {};
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const auto size = qFromLittleEndian<std::uint32_t>(file.constData() + at + 4);
        if (file.mid(at, 4) == "data")
            return file.mid(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return {};
}

QString RecordedText(DateTime time)
{
    return time.IsZero() ? QString(" - never -") : FormatDateTime(uR"(dddd, mmmm d, yyyy "at" h:nn:ssAM/PM)", time);
}

TfrmCustomWave::TfrmCustomWave(QWidget* owner)
    : QDialog(owner),
      txtDescription(EditBox("txtDescription", 24)),
      lblFileName(ValueLabel("lblFileName")),
      lblRecorded(ValueLabel("lblRecorded")),
      lblError(ValueLabel("lblError")),
      btnRecord(Button("btnRecord", "Record", [this] { Record(); })),
      btnPlay(Button("btnPlay", "Play", [this] { Play(); })),
      btnStop(Button("btnStop", "Stop", [this] { Stop(); }))
{
    setObjectName("frmCustomWave");
    setWindowTitle("Wave Recorder");
    setModal(true);
    btnRecord->setToolTip("Record");
    btnPlay->setToolTip("Play");
    btnStop->setToolTip("Stop");
    SetTextColour(lblError, Qt::red);
    lblError->setWordWrap(true);
    lblError->hide();

    // The messages are 8-bit mono at 11025 samples a second, as the dial-out server plays them, and a recording
    // keeps everything from its first moment.
    FSound.Recorder().SetTrigLevel(0);
    FSound.Recorder().SetTriggered(false);
    connect(&FSound, &TSoundDevice::OnPlayed, this, &TfrmCustomWave::Played);

    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("Description:", txtDescription);
    form->addRow("File:", lblFileName);
    form->addRow("Last Recorded:", lblRecorded);
    column->addLayout(form);
    column->addWidget(Packed({btnRecord, btnPlay, btnStop}));
    column->addWidget(lblError);
    column->addWidget(OkCancelButtons(*this));
    ShowButtons(false);
}

void TfrmCustomWave::SetDescription(const QString& description)
{
    txtDescription->setText(description);
}

QString TfrmCustomWave::Description() const
{
    return txtDescription->text();
}

void TfrmCustomWave::SetDescriptionEditable(bool editable)
{
    txtDescription->setReadOnly(!editable);
}

void TfrmCustomWave::SetShownFileName(const QString& name)
{
    lblFileName->setText(name);
}

void TfrmCustomWave::Load(const QString& path)
{
    FSound.Player().Stop();
    if (FRecording)
        Stop();
    FPath = path;
    FMessage.clear();
    FLastRecorded = {};
    if (FileExists(path)) {
        FLastRecorded = FileDateTimeOf(path);
        FMessage = ReadFile(path).ValueOr({});
    }
    ShowButtons(false);
    ShowRecorded();
}

QString TfrmCustomWave::TempFile() const
{
    return JoinPath(WorkingDirectory(), "TEMP.WAV");
}

void TfrmCustomWave::Record()
{
    TRecorder& recorder = FSound.Recorder();
    if (!recorder.RecordToFile(TempFile()) || !recorder.Start()) {
        // The message as it was stays, to be played and kept.
        recorder.RecordToFile({});
        ShowError();
        ShowButtons(false);
        return;
    }
    FMessage.clear();
    FRecorded = true;
    FRecording = true;
    lblError->hide();
    ShowButtons(true);
}

void TfrmCustomWave::Play()
{
    // The player takes samples, not the file's header.
    QByteArray samples = SamplesOf(FMessage);
    QBuffer stream(&samples);
    stream.open(QIODevice::ReadOnly);
    FSound.Player().Play(&stream);
    if (!FSound.Player().IsOpen()) {
        ShowError();
        return;
    }
    lblError->hide();
    ShowButtons(true);
}

void TfrmCustomWave::Stop()
{
    if (FRecording) {
        FSound.Recorder().Stop();
        FRecording = false;
        FMessage = ReadFile(TempFile()).ValueOr({});
    } else if (FSound.Player().IsOpen()) {
        FSound.Player().Stop();
    }
    ShowButtons(false);
}

void TfrmCustomWave::Played()
{
    ShowButtons(false);
}

void TfrmCustomWave::ShowButtons(bool busy)
{
    btnRecord->setEnabled(!busy);
    btnPlay->setEnabled(!busy && FMessage.size() > WaveHeaderSize);
    btnStop->setEnabled(busy);
}

void TfrmCustomWave::ShowRecorded()
{
    lblRecorded->setText(RecordedText(FLastRecorded));
}

void TfrmCustomWave::ShowError()
{
    lblError->setText(FSound.LastError());
    lblError->show();
}

void TfrmCustomWave::accept()
{
    Stop();
    if (FRecorded && FMessage.size() > WaveHeaderSize) {
        const QString folder = QFileInfo(FPath).path();
        // One level only: a unit directory that has gone is not made again here.
        if (!QDir(folder).exists())
            QDir().mkdir(folder);
        if (QDir(folder).exists()) {
            if (const Result<> saved = SaveFile(FPath, FMessage); !saved) {
                lblError->setText(saved.Message());
                lblError->show();
                return;
            }
            FLastRecorded = FileDateTimeOf(FPath);
        }
    }
    QDialog::accept();
}

} // namespace telvo::manager
