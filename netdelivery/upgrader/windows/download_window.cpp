#include "netdelivery/upgrader/windows/download_window.h"

#include "platform/ui/message_boxes.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace telvo::upgrader {
namespace {

constexpr qint64 UnknownSize = 1024;
constexpr int MostLogLines = 5000;

QLabel* NewLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

void TfrmDownload::Gauge::Show(qint64 bytes, qint64 total) const
{
    total = std::clamp<qint64>(total, 1, std::numeric_limits<int>::max());
    bytes = std::min(bytes, total);
    bar->setRange(0, static_cast<int>(total));
    bar->setValue(static_cast<int>(bytes));
    percent->setText(QString::number(bytes * 100 / total) + '%');
}

TfrmDownload::TfrmDownload(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      FBytes(NewLabel("lblBytes")),
      FLog(new QPlainTextEdit)
{
    setObjectName("frmDownload");
    setWindowTitle("Download Progress");
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addStrut(420);
    FFile = AddGauge("File");
    FFile.panel->layout()->addWidget(FBytes);
    FOverall = AddGauge("Overall");

    FLog->setObjectName("memLog");
    FLog->setReadOnly(true);
    FLog->setMaximumBlockCount(MostLogLines);
    column->addWidget(FLog);
    auto* abort = new QPushButton("Abort");
    abort->setObjectName("btnAbort");
    column->addWidget(abort, 0, Qt::AlignHCenter);

    connect(abort, &QPushButton::clicked, this, &TfrmDownload::Abort);
    connect(&FClient, &TNetClient::Progressed, this, &TfrmDownload::ShowProgress);
    connect(&FClient, &TNetClient::Logged, this, [this](const QString& line) {
        if (!line.contains("USER", Qt::CaseInsensitive) && !line.contains("PASS", Qt::CaseInsensitive))
            Log(line);
    });
}

TfrmDownload::Gauge TfrmDownload::AddGauge(const QString& name)
{
    const Gauge gauge{new QWidget, NewLabel("lbl" + name), NewLabel("lbl" + name + "Percent"), new QProgressBar};
    gauge.panel->setObjectName("pnl" + name);
    gauge.bar->setObjectName("bar" + name);
    gauge.bar->setTextVisible(false);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(name + ':'));
    heading->addWidget(gauge.name, 1);
    heading->addWidget(gauge.percent);
    auto* column = new QVBoxLayout(gauge.panel);
    column->setContentsMargins({});
    column->addLayout(heading);
    column->addWidget(gauge.bar);
    layout()->addWidget(gauge.panel);
    return gauge;
}

void TfrmDownload::Prepare(std::optional<qint64> total, bool withLog)
{
    FAborted = false;
    FTotal = total.value_or(0);
    FReceived = 0;
    FOverall.panel->setVisible(total.has_value());
    FOverall.Show(0, FTotal);
    FFile.name->setText("- connecting -");
    FFile.Show(0, 100);
    FBytes->clear();
    FLog->setVisible(withLog);
    show();
}

bool TfrmDownload::Connect(const ServerSettings& server)
{
    Log("Connecting to " + server.host + "...");
    if (!WaitForRequest([&] { return FClient.StartLogin({server.host, server.userName, server.password}); })) {
        Log("Could not connect to " + server.host + '!');
        if (!FAborted) {
            ShowError(this, "Could not connect to " + server.host +
                                ". Make sure your internet connection and server information is configured correctly.");
        }
        return false;
    }
    Log("Connected to " + server.host + '.');
    // A folder that is refused fails the download that follows, which is reported.
    if (!server.remoteDir.isEmpty())
        std::ignore = WaitForRequest([&] { return FClient.StartChangeFolder(server.remoteDir); });
    return !FAborted;
}

Result<> TfrmDownload::GetFile(const QString& remoteName, const QString& localPath, qint64 expectedSize)
{
    FExpected = expectedSize > 0 ? expectedSize : UnknownSize;
    FFile.name->setText(remoteName);
    FFile.Show(0, FExpected);
    FBytes->setText("Preparing to download...");
    Result<> fetched = WaitForRequest([&] { return FClient.StartRetrieve(remoteName, localPath); });
    FReceived += FClient.BytesTransferred();
    return fetched;
}

void TfrmDownload::Finish()
{
    // All that was wanted has arrived or failed by now, whatever the server makes of this.
    if (FClient.IsConnected())
        std::ignore = WaitForRequest([&] { return FClient.StartLogout(); });
    hide();
}

void TfrmDownload::Abort()
{
    FAborted = true;
    FClient.Abort();
}

void TfrmDownload::closeEvent(QCloseEvent* event)
{
    Abort();
    event->accept();
}

Result<> TfrmDownload::WaitForRequest(const std::function<Result<>()>& start)
{
    const NetResult outcome = FAborted ? NetResult() : FClient.Await(start());
    if (FAborted)
        return Error{"Aborted"};
    if (outcome)
        return {};
    if (outcome.Failure().kind != NetFailure::Refused)
        Log(outcome.Message());
    return Error{outcome.Message()};
}

void TfrmDownload::ShowProgress(qint64 bytes)
{
    FFile.Show(bytes, FExpected);
    FBytes->setText(QString("%1 of %2 bytes").arg(bytes).arg(FExpected));
    FOverall.Show(FReceived + bytes, FTotal);
}

void TfrmDownload::Log(const QString& line)
{
    FLog->appendPlainText(line);
}

} // namespace telvo::upgrader
