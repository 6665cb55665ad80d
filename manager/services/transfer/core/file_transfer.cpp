#include "manager/services/transfer/core/file_transfer.h"

#include "manager/base/core/private_messages.h"
#include "manager/link/port/frames.h"
#include "manager/link/port/request.h"

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr qsizetype RecordSize = modbus::MaxRecordSize;
/// A record's number travels in two bytes.
constexpr qsizetype MaxRecords = 0x10000;

} // namespace

void TFileTransfer::Upload(const TOnlineUnit& unit, UploadFile file, const QByteArray& contents)
{
    const int dataFile = static_cast<int>(file);
    const int closingFile = dataFile + 1;
    if (!Begin(unit, {dataFile, closingFile}, contents.size()))
        return;
    for (int record = 0; record < FRecords; ++record) {
        FPort->QueueFileWrite(FWindow->Handle(), FUnit, record + 1 < FRecords ? dataFile : closingFile, record,
                              contents.mid(record * RecordSize, RecordSize));
    }
}

void TFileTransfer::Download(const TOnlineUnit& unit, DownloadFile file, int size)
{
    if (!Begin(unit, {static_cast<int>(file)}, size))
        return;
    for (int record = 0; record < FRecords; ++record) {
        FPort->QueueFileRead(FWindow->Handle(), FUnit, FFiles.front(), record,
                             static_cast<int>(std::min(RecordSize, size - record * RecordSize)));
    }
}

bool TFileTransfer::Begin(const TOnlineUnit& unit, std::vector<int> files, qsizetype size)
{
    Cancel();
    FWindow.emplace([this](const Message& message) { Receive(message); });
    FSize = size;
    FRecords = static_cast<int>(std::max<qsizetype>(1, (size + RecordSize - 1) / RecordSize));
    FRecordsDone = 0;
    FReceived.clear();
    if (unit.State() != UnitState::Online || FRecords > MaxRecords) {
        PostFailure();
        return false;
    }

    FUnit = unit.Entry();
    FPort = &unit.Owner().Lines().Port(unit.PortIndex());
    FFiles = std::move(files);
    // A disconnect empties the port's queue without a word to those who filled it.
    FDisconnection = connect(&unit.Owner(), &TOpenUnits::Disconnecting, this, [this](const POnlineUnit& leaving) {
        if (leaving == FUnit)
            PostFailure();
    });
    return true;
}

void TFileTransfer::PostFailure() const
{
    PostTo(FWindow->Handle(), {WM_FILE_ERROR, 0, FileRequestFailed});
}

void TFileTransfer::Cancel()
{
    // The closing record first, or the port could send it the moment the others are gone.
    for (auto file = FFiles.rbegin(); file != FFiles.rend(); ++file)
        FPort->CancelFileRequests(*file, FUnit);
    FFiles.clear();
    FUnit.reset();
    disconnect(FDisconnection);
    FWindow.reset();
}

void TFileTransfer::Receive(const Message& message)
{
    if (message.number == WM_FILE_RECORD) {
        TakeRecord(message);
    } else if (message.number == WM_FILE_DONE) {
        Finish();
    } else if (message.number == WM_FILE_ERROR) {
        const MessageParam place = message.lParam;
        Cancel();
        emit Failed(place == FileRequestFailed ? std::nullopt : std::optional(static_cast<int>(place)));
    }
}

void TFileTransfer::TakeRecord(const Message& message)
{
    if (const auto* read = message.Record<TFileRecordData>()) {
        FReceived += read->data;
        // A record of an odd size comes with a pad byte.
        FReceived.truncate(FSize);
    }
    if (++FRecordsDone < FRecords)
        emit Progressed(FRecordsDone, FRecords);
    else
        Finish();
}

void TFileTransfer::Finish()
{
    FFiles.clear();
    Cancel();
    emit Finished();
}

QString QuotedUnitName(const TOnlineUnit& unit)
{
    const TRegClass& name = unit.Map()[reg::UnitName];
    return '\'' + (name.ReadOnce() ? name.AsString() : unit.Name()) + '\'';
}

} // namespace telvo::manager
