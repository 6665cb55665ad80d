#pragma once

#include "common/schemas/database_location.h"
#include "platform/messages/find_window.h"
#include "platform/messages/message_window.h"
#include "platform/ui/application.h"
#include "viewers/core/job.h"
#include "viewers/shell/result_grid.h"
#include "viewers/shell/result_printing.h"

#include <QMainWindow>

class QBoxLayout;
class QLabel;
class QProgressBar;

namespace telvo {
class TfrmStatusLog;
}

namespace telvo::viewers {

/// Where the two viewers' shells differ.
struct ViewerTraits {
    QString className;
    QString caption;
    QString subject; ///< What status texts call the result.
    QString section;
    QString logFile;
    QString libraryFailure;
    bool exportsFieldNames = false; ///< The option's default.
    /// Logs the main panel's texts only, keeps errors out of the status log window, and fills that only while the
    /// log file is open.
    bool terseLog = false;
    bool beepsOnError = false;
    bool ctrlSizesColumns = false;
    bool countsCopiedPoints = false;
    PageNumber pageNumber = PageNumber::AfterLastColumn;
};

struct ViewerOptions {
    bool exportFieldNames = false;
    bool logStatus = false;
    bool displayStatus = false;
    bool usePrinterFonts = false;
};

/// Each option with its key in the settings.
inline constexpr std::pair<const char*, bool ViewerOptions::*> OptionKeys[] = {
    {"LogStatus", &ViewerOptions::logStatus},
    {"DisplayStatus", &ViewerOptions::displayStatus},
    {"ExportFieldNames", &ViewerOptions::exportFieldNames},
    {"UsePrinterFonts", &ViewerOptions::usePrinterFonts},
};

enum class ExportKind { File, Clipboard, Printer };

/// The shell of a viewer's main window: settings, status bar and log, button row, result grid, export, and long work.
class TViewerWindow : public QMainWindow {
    Q_OBJECT

public:
    /// Reads the settings and opens the windows. False when the operator ended the program after an error.
    bool Start();

    const DatabaseLocation& Database() const { return FDatabase; }
    /// Whatever is reported to it is shown and logged by this window.
    TJob& Job() { return FJob; }
    void ShowStatus(Panel panel, const QString& text);

    /// Runs one of the operator's commands, unless another is running. Errors go to the application's handler. When
    /// the window is closed meanwhile, the command ends at its next wait and the window closes after it.
    void Perform(const std::function<void()>& command);
    bool IsBusy() const { return FBusy; }
    /// Within a command: runs `work` on another thread while the windows stay alive, and passes on what it throws.
    void RunInBackground(const std::function<void()>& work);

signals:
    void BusyChanged(bool busy);

protected:
    explicit TViewerWindow(ViewerTraits traits);

    virtual void ReadOwnSettings(const TIniDocument& settings) = 0;
    virtual void WriteOwnSettings(TIniDocument&) const {}
    /// The viewer's own start, after the shell's.
    virtual void Started() = 0;
    /// Must call `WriteSettings`.
    virtual void Closing() { WriteSettings(); }
    virtual void HandleMessage(const Message&) {}

    void WriteSettings();
    const ViewerOptions& Options() const { return FOptions; }
    /// Also opens or closes the log file and the status log window. Throws when the file cannot be created.
    void SetOptions(const ViewerOptions& options);

    void SetResultCount(qint64 count);
    /// Within a command.
    void ExportResults(ExportKind kind);

    void closeEvent(QCloseEvent* event) override;

    const ViewerTraits FTraits;
    QBoxLayout* FButtonRow = nullptr;
    /// Holds the grid; a viewer may lay other panels into it.
    QWidget* FWorkArea = nullptr;
    TResultGrid* grdResults = nullptr;
    TfrmStatusLog* frmStatusLog = nullptr;
    TMessageWindow FMessages;
    QString FVersion;

private:
    void CreateStatusBar();
    void ReadSettings();
    void AppException(const UnhandledException& exception);
    LogTo ErrorLog() const { return FTraits.terseLog ? LogTo::File : LogTo::FileAndWindow; }
    void SetBusy(bool busy);
    void EndIfClosing() const;

    void ExportToFile(const ResultSet& result);
    void CopyResults(const ResultSet& result);
    void Print(const ResultSet& result);
    void BeginExport(const QString& status, const ResultSet& result);
    void CountExportedRecord();

    TStatusLog FLog;
    TJob FJob;
    DatabaseLocation FDatabase;
    ViewerOptions FOptions;
    QWidget* pnlTop = nullptr;
    QLabel* lblResults = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblDetail = nullptr;
    QProgressBar* pbProgress = nullptr;
    qint64 FExported = 0;
    bool FSettingsRead = false;
    bool FBusy = false;
    bool FCloseWanted = false;
    bool FClosed = false;
};

/// The whole of a viewer's `main`.
template <typename Window>
int RunViewer(int argc, char** argv)
{
    TApplication application(argc, argv, Window::Caption);
    std::optional<TSingleInstance> instance;
    if (!TApplication::Guard(Window::ClassName, [&] { instance.emplace(Window::ClassName, Window::Caption); }))
        return 1;
    if (!instance->IsFirst())
        return 0;
    Window window;
    return window.Start() ? TApplication::exec() : 1;
}

} // namespace telvo::viewers
