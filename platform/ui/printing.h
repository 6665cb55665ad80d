#pragma once

#include "platform/core/result.h"

#include <QPrinter>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

/// When `[Devices] PrintFolder` of the settings names a folder, the default printer is that folder: each job becomes a
/// PDF file in it.
namespace telvo {

/// The printers of the system, by name.
QStringList PrinterNames();

/// The printer that this program's jobs go to; empty for the default one.
QString CurrentPrinter();
/// False, and the default printer is taken, when there is none of that name.
bool SetCurrentPrinter(const QString& name);

/// The print dialog for choosing the current printer without printing. False when cancelled.
bool ChoosePrinter(QWidget* parent);

/// One document for the current printer.
class TPrintJob {
public:
    explicit TPrintJob(const QString& title, QPageLayout::Orientation orientation = QPageLayout::Portrait);

    /// Shows the print dialog; the printer chosen becomes the current one. With `lastPage` it offers a range from 1 to
    /// that, which the caller reads from `Printer()` and keeps to. False when cancelled.
    bool Ask(QWidget* parent, int lastPage = 0);

    /// For measuring pages, and for `newPage()`.
    QPrinter& Printer();
    /// The printer's name, or the file's, for a log line.
    QString Destination() const;

    /// Calls `paint` on the first page and sends the job. What `paint` throws becomes the error.
    ///
    /// Nothing is cut at the page's edge: a page whose text reaches beyond it is printed smaller, as a whole, until all
    /// of its text is on the paper. `paint` lays out for the printer's page, and leaves its text where it would lie.
    Result<> Print(const std::function<void(QPainter&)>& paint);

    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

private:
    class TFittingPrinter;

    Result<> Paint(const std::function<void(QPainter&)>& paint);

    std::unique_ptr<TFittingPrinter> FPrinter;
    QString FNumberedFile; ///< In the print folder; empty when none is set.
};

} // namespace telvo
