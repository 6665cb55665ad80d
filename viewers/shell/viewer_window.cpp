#include "viewers/shell/viewer_window.h"

#include "common/status/windows/status_window.h"
#include "common/status/windows/window_style.h"
#include "kits/utility/telvo_utl.h"
#include "platform/core/ini_file.h"
#include "platform/messages/pump.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "viewers/shell/controls.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <limits>

namespace telvo::viewers {
namespace {

constexpr int TextPanelWidth = 400;
constexpr int ProgressPanelWidth = 150;
constexpr QMargins WindowMargins(25, 5, 25, 10);
constexpr QSize RestoredSize(1000, 680);

/// Unwinds a command when the program is to end. It is no `std::exception`, so no failure handler takes it.
struct ProgramEnding {};

int BarValue(qint64 value)
{
    return static_cast<int>(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

} // namespace

TViewerWindow::TViewerWindow(ViewerTraits traits)
    : FTraits(std::move(traits)),
      FMessages([this](const Message& message) {
          if (message.number == msg::ComeToFront)
              BringToFront(QApplication::activeModalWidget() ? *QApplication::activeModalWidget() : *this);
          else
              HandleMessage(message);
      }),
      FLog({.windowNeedsFile = FTraits.terseLog})
{
    setObjectName(FTraits.className.mid(1));
    setWindowTitle(FTraits.caption);
    resize(RestoredSize);
    // The main window is hidden while a graph is shown.
    QApplication::setQuitOnLastWindowClosed(false);

    pnlTop = NewPanel("pnlTop");
    FButtonRow = new QHBoxLayout(pnlTop);
    lblResults = AddCount(*FButtonRow, "lblResults", "Query Results ");
    FButtonRow->addStretch(1);
    FWorkArea = new QWidget;
    grdResults = new TResultGrid(FTraits.ctrlSizesColumns, *FWorkArea);

    setCentralWidget(new QWidget);
    PaintGrey(*centralWidget());
    centralWidget()->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(centralWidget());
    layout->setContentsMargins(WindowMargins);
    layout->addWidget(pnlTop);
    layout->addWidget(FWorkArea, 1);
    CreateStatusBar();

    connect(&FJob, &TJob::StatusShown, this, &TViewerWindow::ShowStatus);
    connect(&FJob, &TJob::StatusLineLogged, &FLog, &TStatusLog::Write);
}

void TViewerWindow::CreateStatusBar()
{
    lblStatus = Named<QLabel>("lblStatus");
    lblDetail = Named<QLabel>("lblDetail");
    for (QLabel* panel : {lblStatus, lblDetail}) {
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(TextPanelWidth);
    }
    pbProgress = Named<QProgressBar>("pbProgress");
    pbProgress->setFixedSize(ProgressPanelWidth, fontMetrics().height());
    pbProgress->setTextVisible(false);
    statusBar()->addWidget(lblStatus);
    statusBar()->addWidget(pbProgress);
    statusBar()->addWidget(lblDetail, 1);

    connect(&FJob, &TJob::ProgressStarted, this, [this](qint64 count) {
        pbProgress->setRange(0, std::max(1, BarValue(count)));
        pbProgress->setValue(0);
    });
    connect(&FJob, &TJob::ProgressStepped, this, [this](qint64 records) {
        pbProgress->setValue(std::min(pbProgress->maximum(), BarValue(pbProgress->value() + records)));
    });
}

bool TViewerWindow::Start()
{
    TApplication::SetExceptionHandler([this](const UnhandledException& exception) { AppException(exception); });
    frmStatusLog = new TfrmStatusLog(FLog, {.caption = FTraits.caption + " - StatusLog"}, this);
    connect(frmStatusLog, &TfrmStatusLog::Closed, this, [this] { FOptions.displayStatus = false; });

    TApplication::Guard(FTraits.className, [this] {
        FMessages.Publish(FTraits.className, FTraits.caption);
        if (!IniTelvoUtlDLL(qApp))
            throw Exception(FTraits.libraryFailure);
        FVersion = GetAppVersion(QCoreApplication::applicationFilePath());
        ReadSettings();
    });
    // A log file that cannot be created need not keep the operator from the tables.
    if (FSettingsRead && !FClosed)
        TApplication::Guard(FTraits.className, [this] { Started(); });
    if (!FClosed)
        showMaximized();
    return !FClosed;
}

void TViewerWindow::ReadSettings()
{
    const Result<TIniDocument> loaded = LoadIni(SettingsPath());
    const TIniDocument settings = loaded.ValueOr({});
    FDatabase = ReadDatabaseLocation(settings);
    ReadOwnSettings(settings);
    ViewerOptions options{.exportFieldNames = FTraits.exportsFieldNames};
    for (const auto& [key, flag] : OptionKeys)
        options.*flag = settings.ReadBool(FTraits.section, key, options.*flag);
    FSettingsRead = true;
    SetOptions(options);
    if (!loaded)
        FLog.Write("Error: Reading .INI file", ErrorLog());
}

void TViewerWindow::WriteSettings()
{
    if (!FSettingsRead)
        return;
    const Result<> written = UpdateIni(SettingsPath(), [this](TIniDocument& settings) {
        for (const auto& [key, flag] : OptionKeys)
            settings.WriteBool(FTraits.section, key, FOptions.*flag);
        WriteOwnSettings(settings);
    });
    if (!written)
        FLog.Write("Error: Writting .INI file", ErrorLog());
}

void TViewerWindow::SetOptions(const ViewerOptions& options)
{
    FOptions = options;
    if (options.displayStatus)
        frmStatusLog->show();
    else if (frmStatusLog->isVisible())
        frmStatusLog->close();

    if (!options.logStatus) {
        FLog.CloseFile();
    } else if (!FLog.IsFileOpen()) {
        const Result<> opened = FLog.OpenFile(FTraits.logFile);
        FOptions.logStatus = static_cast<bool>(opened);
        opened.OrThrow();
    }
}

void TViewerWindow::ShowStatus(Panel panel, const QString& text)
{
    (panel == Panel::Main ? lblStatus : lblDetail)->setText(text);
    if (!text.isEmpty() && (panel == Panel::Main || !FTraits.terseLog))
        FLog.Write(text, FOptions.displayStatus ? LogTo::FileAndWindow : LogTo::File);
}

void TViewerWindow::SetResultCount(qint64 count)
{
    lblResults->setText(QString::number(count));
}

void TViewerWindow::AppException(const UnhandledException& exception)
{
    if (FTraits.beepsOnError)
        Beep();
    FLog.Write(exception.Text(), ErrorLog());
    ShowMessage(nullptr, exception.Text());
    if (Confirm(nullptr, "Do you want to Terminate the Application ?"))
        close();
}

void TViewerWindow::Perform(const std::function<void()>& command)
{
    if (FBusy)
        return;
    FJob.Rearm();
    SetBusy(true);
    try {
        TApplication::Guard(FTraits.className, command);
    } catch (const ProgramEnding&) {
        // The window closes below.
    }
    pbProgress->setValue(0);
    SetBusy(false);
    if (FCloseWanted)
        close();
}

void TViewerWindow::SetBusy(bool busy)
{
    FBusy = busy;
    pnlTop->setEnabled(!busy);
    if (menuWidget())
        menuWidget()->setEnabled(!busy);
    emit BusyChanged(busy);
}

void TViewerWindow::RunInBackground(const std::function<void()>& work)
{
    EndIfClosing();
    const TWaitCursor cursor(Qt::BusyCursor);
    std::exception_ptr failure;
    bool done = false;
    {
        const std::jthread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Behind the job's reports, so that all of them are shown before the command goes on.
            FJob.AfterReports([&done] { done = true; });
        });
        PumpUntil([&] { return done; }, Forever);
    }
    EndIfClosing();
    if (failure)
        std::rethrow_exception(failure);
}

void TViewerWindow::EndIfClosing() const
{
    if (FCloseWanted)
        throw ProgramEnding();
}

void TViewerWindow::closeEvent(QCloseEvent* event)
{
    if (FBusy) {
        FCloseWanted = true;
        FJob.Abort();
        event->ignore();
    } else if (!std::exchange(FClosed, true)) {
        grdResults->Clear();
        Closing();
        FLog.CloseFile();
        QCoreApplication::exit(0);
    }
}

} // namespace telvo::viewers
