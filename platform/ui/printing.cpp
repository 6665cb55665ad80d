#include "platform/ui/printing.h"

#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"
#include "platform/ui/modal.h"
#include "platform/ui/page_fitting.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <algorithm>

namespace telvo {
namespace {

constexpr int LongestTitleInName = 80;

QString currentPrinter;

/// A numbered name in the print folder that sorts after those in it; empty when no folder is set.
QString NextPrintFile(QString title)
{
    const QString setting = ReadIni(SettingsPath()).ReadString("Devices", "PrintFolder", "");
    if (setting.isEmpty())
        return {};
    const QString folder = ProgramFile(setting);
    // A folder that cannot be made is reported when the job is saved.
    std::ignore = MakeFolder(folder);
    qint64 last = 0;
    for (const QString& file : FindFiles(JoinPath(folder, "*.pdf")))
        last = std::max<qint64>(last, FileNameOf(file).section(' ', 0, 0).toInt());
    title = title.replace(QRegularExpression("[^\\w-]+"), " ").left(LongestTitleInName).trimmed();
    return JoinPath(folder, QString("%1 %2.pdf").arg(last + 1, 5, 10, QChar('0')).arg(title));
}

} // namespace

/// Each new page that a job asks for goes through its recorded pages, which print the last one first.
class TPrintJob::TFittingPrinter : public QPrinter {
public:
    TFittingPrinter() : QPrinter(QPrinter::HighResolution) {}

    TFittedPages* pages = nullptr;

    bool newPage() override { return pages ? pages->NextPage() : QPrinter::newPage(); }
};

QStringList PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString CurrentPrinter()
{
    return currentPrinter;
}

bool SetCurrentPrinter(const QString& name)
{
    currentPrinter = !name.isEmpty() && PrinterNames().contains(name) ? name : QString();
    return currentPrinter == name;
}

bool ChoosePrinter(QWidget* parent)
{
    return TPrintJob("Document").Ask(parent);
}

TPrintJob::TPrintJob(const QString& title, QPageLayout::Orientation orientation)
    : FPrinter(std::make_unique<TFittingPrinter>())
{
    if (!currentPrinter.isEmpty())
        FPrinter->setPrinterName(currentPrinter);
    else if (FNumberedFile = NextPrintFile(title); !FNumberedFile.isEmpty())
        FPrinter->setOutputFileName(FNumberedFile);
    FPrinter->setDocName(title);
    FPrinter->setPageOrientation(orientation);
}

TPrintJob::~TPrintJob() = default;

QPrinter& TPrintJob::Printer()
{
    return *FPrinter;
}

bool TPrintJob::Ask(QWidget* parent, int lastPage)
{
    TModal<QPrintDialog> dialog(FPrinter.get(), DialogParent(parent));
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, lastPage > 0);
    if (lastPage > 0) {
        dialog->setMinMax(1, lastPage);
        dialog->setFromTo(1, lastPage);
        dialog->setPrintRange(QAbstractPrintDialog::PageRange);
    }
    if (!dialog.Run())
        return false;
    currentPrinter = FPrinter->outputFileName().isEmpty() ? FPrinter->printerName() : QString();
    return true;
}

QString TPrintJob::Destination() const
{
    return FPrinter->outputFileName().isEmpty() ? FPrinter->printerName() : FPrinter->outputFileName();
}

Result<> TPrintJob::Print(const std::function<void(QPainter&)>& paint)
{
    if (Destination().isEmpty())
        return Error{"There is no printer. Install one, or set PrintFolder under [Devices] in telvo.ini."};
    QString target = FPrinter->outputFileName();
    if (target.isEmpty())
        return Paint(paint);

    // Painted aside, so that whoever watches the folder sees only whole documents.
    QTemporaryFile aside;
    if (!aside.open())
        return Error{QString("Cannot print to %1: %2").arg(target, aside.errorString())};
    FPrinter->setOutputFileName(aside.fileName());
    const Result<> painted = Paint(paint);
    // Another job may have taken the number meanwhile, for instance while the print dialog was open.
    if (target == FNumberedFile && FileExists(target))
        target = FNumberedFile = NextPrintFile(FPrinter->docName());
    FPrinter->setOutputFileName(target);
    return painted ? SaveFile(target, aside.readAll()) : painted;
}

Result<> TPrintJob::Paint(const std::function<void(QPainter&)>& paint)
{
    TFittedPages pages(*FPrinter);
    QPainter painter;
    if (!pages.Begin(painter))
        return Error{"Cannot print to " + Destination()};
    FPrinter->pages = &pages;
    const auto forget = qScopeGuard([this] { FPrinter->pages = nullptr; });
    try {
        paint(painter);
    } catch (const std::exception& exception) {
        FPrinter->abort();
        return Error{MessageOf(exception)};
    }
    if (!pages.End() || FPrinter->printerState() == QPrinter::Error)
        return Error{"Cannot print to " + Destination()};
    return {};
}

} // namespace telvo
