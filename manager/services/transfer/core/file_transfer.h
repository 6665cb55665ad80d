#pragma once

#include "manager/link/session/open_units.h"
#include "platform/messages/message_window.h"

#include <QByteArray>
#include <QObject>

#include <optional>

namespace telvo::manager {

/// The files of a unit that take an upload. The last record goes to the next file, which tells the unit that it has
/// all.
enum class UploadFile { ControlFirmware = 0, CommFirmware = 2, CSource = 6, LadderImage = 9, LadderSource = 14 };

enum class DownloadFile { CSource = 8 };

/// Moves one file at a time to or from a unit, in records. For the main thread; nothing here waits.
///
/// A transfer ends with one `Finished` or one `Failed`, never from inside the call that started it. After that, or
/// after `Cancel`, the port holds none of its requests and nothing more is reported.
class TFileTransfer : public QObject {
    Q_OBJECT

public:
    TFileTransfer() = default;
    ~TFileTransfer() override { Cancel(); }

    void Upload(const TOnlineUnit& unit, UploadFile file, const QByteArray& contents);
    void Download(const TOnlineUnit& unit, DownloadFile file, int size);
    void Cancel();

    bool IsRunning() const { return FWindow.has_value(); }
    int Records() const { return FRecords; }
    /// What a download has brought so far.
    const QByteArray& Received() const { return FReceived; }

signals:
    /// For every record but the last.
    void Progressed(int recordsDone, int records);
    void Finished();
    /// `differingByte` is the place of the fault in a wrong echo. Without it the unit has refused a record, has not
    /// answered, or is no longer connected.
    void Failed(std::optional<int> differingByte);

private:
    /// False when the transfer is bound to fail.
    bool Begin(const TOnlineUnit& unit, std::vector<int> files, qsizetype size);
    void PostFailure() const;
    void Receive(const Message& message);
    void TakeRecord(const Message& message);
    void Finish();

    POnlineUnit FUnit;
    TModbusPort* FPort = nullptr;
    std::vector<int> FFiles;
    qsizetype FSize = 0;
    int FRecords = 0;
    int FRecordsDone = 0;
    QByteArray FReceived;
    QMetaObject::Connection FDisconnection;
    /// Each transfer has its own, so that what is still under way for an earlier one is lost.
    std::optional<TMessageWindow> FWindow;
};

/// For the log lines of transfers: the name that the unit gives itself or, until that is read, the table's.
QString QuotedUnitName(const TOnlineUnit& unit);

} // namespace telvo::manager
