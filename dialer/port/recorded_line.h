#pragma once

#include "platform/serial/serial_line.h"

#include <QByteArray>
#include <QString>

namespace telvo::dialer {

/// Lines of text that are collected while it is on, and saved when it goes off.
class TRecording {
public:
    explicit TRecording(QString fileName) : FFileName(std::move(fileName)) {}

    /// Switching on deletes the old file.
    Result<> SetOn(bool on);
    void AddLine(const QString& text);
    /// Bytes that go the same way share a line.
    void AddBytes(const QString& direction, QByteArrayView bytes);

private:
    QString FFileName;
    bool FOn = false;
    QString FDirection;
    QByteArray FText;
};

/// Passes everything on to a line, tracing its traffic and logging its events. For one thread only.
class TRecordedLine final : public TSerialLine {
public:
    /// The files are `baseName` with ".trc" and ".log", in the program folder.
    TRecordedLine(TSerialLine& line, const QString& baseName);

    Result<> SetTracing(bool on) { return FTrace.SetOn(on); }
    Result<> SetLogging(bool on) { return FEvents.SetOn(on); }

    Result<> Open(int comNumber, const LineSettings& settings) override;
    void Close() override;
    Result<> Configure(const LineSettings& settings) override;
    Result<QByteArray> ReadAvailable(qsizetype maxSize = DefaultReadSize) override;
    Result<qsizetype> WriteSome(QByteArrayView bytes) override;
    void SetDtr(bool on) override;

    bool IsOpen() const override { return FLine.IsOpen(); }
    qsizetype PendingOutput() const override { return FLine.PendingOutput(); }
    void DiscardInput() override { FLine.DiscardInput(); }
    void DiscardOutput() override { FLine.DiscardOutput(); }
    bool HasSignals() const override { return FLine.HasSignals(); }
    LineSignals Signals() const override { return FLine.Signals(); }
    void SetRts(bool on) override { FLine.SetRts(on); }
    LineError TakeLineError() override { return FLine.TakeLineError(); }
    int Descriptor() const override { return FLine.Descriptor(); }

private:
    Result<> Note(const QString& event, Result<> outcome);

    TSerialLine& FLine;
    TRecording FTrace;
    TRecording FEvents;
};

} // namespace telvo::dialer
