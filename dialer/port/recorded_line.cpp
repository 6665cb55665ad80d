#include "dialer/port/recorded_line.h"

#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace telvo::dialer {
namespace {

/// The server runs for months; beyond this the older half goes.
constexpr qsizetype MaxRecording = 1 << 20;

} // namespace

Result<> TRecording::SetOn(bool on)
{
    if (std::exchange(FOn, on) == on)
        return {};
    FDirection.clear();
    const QString path = ProgramFile(FFileName);
    return on ? RemoveFile(path) : SaveFile(path, std::exchange(FText, {}).trimmed() + "\r\n");
}

void TRecording::AddLine(const QString& text)
{
    if (FOn)
        FText += ToWindows1252("\r\n" + DateTimeText(Clock::WallTime()) + ' ' + text);
    if (FText.size() > MaxRecording)
        FText.remove(0, MaxRecording / 2);
}

void TRecording::AddBytes(const QString& direction, QByteArrayView bytes)
{
    if (!FOn || bytes.isEmpty())
        return;
    if (std::exchange(FDirection, direction) != direction || FText.size() > MaxRecording)
        AddLine(direction + ": ");
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        FText += code >= ' ' && code <= '~' ? QByteArray(1, byte) : '[' + FormatHex(code, 2).toLatin1() + ']';
    }
}

TRecordedLine::TRecordedLine(TSerialLine& line, const QString& baseName)
    : FLine(line), FTrace(baseName + ".trc"), FEvents(baseName + ".log")
{
}

Result<> TRecordedLine::Open(int comNumber, const LineSettings& settings)
{
    return Note(FormatText("Open COM%d at %d baud", comNumber, settings.baudRate), FLine.Open(comNumber, settings));
}

void TRecordedLine::Close()
{
    if (FLine.IsOpen())
        FEvents.AddLine("Close");
    FLine.Close();
}

Result<> TRecordedLine::Configure(const LineSettings& settings)
{
    return Note(FormatText("Change to %d baud", settings.baudRate), FLine.Configure(settings));
}

Result<QByteArray> TRecordedLine::ReadAvailable(qsizetype maxSize)
{
    Result<QByteArray> bytes = FLine.ReadAvailable(maxSize);
    if (bytes)
        FTrace.AddBytes("Receive", *bytes);
    else
        FEvents.AddLine(bytes.Message());
    return bytes;
}

Result<qsizetype> TRecordedLine::WriteSome(QByteArrayView bytes)
{
    Result<qsizetype> count = FLine.WriteSome(bytes);
    if (count)
        FTrace.AddBytes("Transmit", bytes.first(*count));
    else
        FEvents.AddLine(count.Message());
    return count;
}

void TRecordedLine::SetDtr(bool on)
{
    FEvents.AddLine(on ? "DTR on" : "DTR off");
    FLine.SetDtr(on);
}

Result<> TRecordedLine::Note(const QString& event, Result<> outcome)
{
    FEvents.AddLine(outcome ? event : event + ": " + outcome.Message());
    return outcome;
}

} // namespace telvo::dialer
