// The part of the main window that hands a result on: to a file, the clipboard or the printer.

#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/messages/pump.h"
#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"
#include "platform/ui/printing.h"
#include "viewers/shell/viewer_window.h"

#include <QClipboard>
#include <QPainter>

namespace telvo::viewers {

namespace {
constexpr int RecordsPerStep = 100;
}

void TViewerWindow::ExportResults(ExportKind kind)
{
    const struct {
        void (TViewerWindow::*run)(const ResultSet&);
        const char* failure;
    } exports[] = {
        {&TViewerWindow::ExportToFile, "Error:\tExporting to file"},
        {&TViewerWindow::CopyResults, "Error:\tExporting to Clipboard"},
        {&TViewerWindow::Print, "Error:\tExporting to Printer"},
    };
    const auto& [run, failure] = exports[static_cast<int>(kind)];
    const std::optional<ResultSet> result = grdResults->Shown();
    if (!result)
        return;

    grdResults->hide();
    try {
        (this->*run)(*result);
        ShowStatus(Panel::Main, {});
    } catch (const std::exception& cause) {
        FLog.Write(failure, ErrorLog());
        // With the logs off, as they are by default, nothing else would tell the operator.
        ShowStatus(Panel::Main, MessageOf(cause));
    }
    grdResults->show();
    grdResults->setFocus();
}

void TViewerWindow::BeginExport(const QString& status, const ResultSet& result)
{
    ShowStatus(Panel::Main, FormatText(status, FTraits.subject));
    FJob.StartProgress(result.rows.Count());
    FExported = 0;
}

void TViewerWindow::CountExportedRecord()
{
    if (++FExported % RecordsPerStep != 0)
        return;
    FJob.StepProgress(RecordsPerStep);
    PumpPending();
    EndIfClosing();
}

void TViewerWindow::ExportToFile(const ResultSet& result)
{
    const auto path =
        ChooseFileToSave(this, {.filter = "Text files (*.txt)|*.TXT|Any file (*.*)|*.*", .defaultExtension = "txt"});
    if (!path)
        return;
    const TWaitCursor cursor;
    BeginExport("Exporting %s to a file...", result);
    TFileSaver file(*path);
    WriteDelimited(result, ',', FOptions.exportFieldNames, [&](const QString& line, bool isRecord) {
        file.Write(ToWindows1252(line));
        file.Status().OrThrow();
        if (isRecord)
            CountExportedRecord();
    });
    file.Commit().OrThrow();
}

void TViewerWindow::CopyResults(const ResultSet& result)
{
    const TWaitCursor cursor;
    BeginExport("Copying %s to Clipboard...", result);
    const qint64 pointsPerRecord = std::ssize(result.rows.Fields()) - 1;
    QString text;
    WriteDelimited(result, '\t', FOptions.exportFieldNames, [&](const QString& line, bool isRecord) {
        text += line;
        if (!isRecord)
            return;
        CountExportedRecord();
        if (FTraits.countsCopiedPoints && FExported % RecordsPerStep == 0)
            ShowStatus(Panel::Detail, FormatText("%d Data Points copied", FExported * pointsPerRecord));
    });
    QApplication::clipboard()->setText(text);
    if (QApplication::clipboard()->text() != text)
        FLog.Write("Error: Windows Clipboard", ErrorLog());
}

void TViewerWindow::Print(const ResultSet& result)
{
    TPrintJob job(FTraits.caption);
    if (!job.Ask(this))
        return;
    const TWaitCursor cursor;
    BeginExport("Printing %s ...", result);
    const QFont type = FOptions.usePrinterFonts ? ChooseFont(this, font()).value_or(font()) : font();
    job.Print([&](QPainter& painter) {
           painter.setFont(type);
           PrintResults(result, job.Printer(), painter, FTraits.pageNumber, [this] { CountExportedRecord(); });
       })
        .OrThrow();
}

} // namespace telvo::viewers
