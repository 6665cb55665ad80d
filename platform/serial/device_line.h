#pragma once

#include "platform/serial/serial_line.h"

#include <QString>

#include <array>
#include <mutex>

namespace telvo {

/// The device behind COM `comNumber`: `[Devices] COMn` of telvo.ini, by default `/dev/ttyS<n-1>`.
QString SerialDevicePath(int comNumber);

/// A serial line on a terminal device.
class TDeviceLine final : public TSerialLine {
public:
    TDeviceLine();
    ~TDeviceLine() override;

    Result<> Open(int comNumber, const LineSettings& settings) override;
    void Close() override;
    bool IsOpen() const override;
    Result<> Configure(const LineSettings& settings) override;

    Result<QByteArray> ReadAvailable(qsizetype maxSize = DefaultReadSize) override;
    Result<qsizetype> WriteSome(QByteArrayView bytes) override;
    qsizetype PendingOutput() const override;
    void DiscardInput() override;
    void DiscardOutput() override;

    bool HasSignals() const override;
    LineSignals Signals() const override;
    void SetRts(bool on) override;
    void SetDtr(bool on) override;

    LineError TakeLineError() override;
    int Descriptor() const override { return FReadiness.Get(); }

private:
    Result<> Claim(const QString& path);
    Result<> Prepare(const LineSettings& settings);
    void Watch(bool on);
    void SetOutputSignal(int bit, bool on);
    Error Failure(const QString& reason) const;

    mutable std::recursive_mutex FMutex;
    /// Stands for the device in event loops, which must never watch a descriptor that another thread closes.
    TFileDescriptor FReadiness;
    TFileDescriptor FDevice;
    QString FName;
    LineSettings FSettings;
    bool FHasSignals = false;
    bool FHungUp = false;
    std::array<int, 5> FErrorCounts{};
};

} // namespace telvo
