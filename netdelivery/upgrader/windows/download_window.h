#pragma once

#include "netdelivery/upgrader/model/settings.h"
#include "platform/net/ftp_client.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace telvo::upgrader {

/// One session with the upgrade server, and its progress. The calls pump messages while they wait.
class TfrmDownload : public QWidget {
    Q_OBJECT

public:
    explicit TfrmDownload(QWidget* parent);

    /// Shows the window, for one file or for a series of `total` bytes.
    void Prepare(std::optional<qint64> total, bool withLog);
    /// Tells the operator of a failure.
    bool Connect(const ServerSettings& server);
    /// `localPath` changes only when the whole file has arrived.
    Result<> GetFile(const QString& remoteName, const QString& localPath, qint64 expectedSize);
    /// Says QUIT when connected, and takes the window away.
    void Finish();

    /// Makes the running and every later request of this session fail.
    void Abort();
    bool IsAborted() const { return FAborted; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Gauge {
        QWidget* panel = nullptr;
        QLabel* name = nullptr;
        QLabel* percent = nullptr;
        QProgressBar* bar = nullptr;

        void Show(qint64 bytes, qint64 total) const;
    };

    Gauge AddGauge(const QString& name);
    Result<> WaitForRequest(const std::function<Result<>()>& start);
    void ShowProgress(qint64 bytes);
    void Log(const QString& line);

    TFtpClient FClient{FtpMode::Passive};
    Gauge FFile;
    Gauge FOverall;
    QLabel* FBytes;
    QPlainTextEdit* FLog;
    qint64 FExpected = 0;
    qint64 FTotal = 0;
    /// Of the files that are complete.
    qint64 FReceived = 0;
    bool FAborted = false;
};

} // namespace telvo::upgrader
