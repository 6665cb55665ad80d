#include "mimic/status/unit_status_window.h"

#include "common/status/windows/window_style.h"
#include "mimic/model/host.h"
#include "mimic/status/unit_rows.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"
#include "platform/ui/printing.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace telvo::mimic {

namespace {

constexpr int InitialHeight = 200;
/// The columns' widths are given for a font whose "e" is this wide.
constexpr double NominalLetterWidth = 5;

struct PrintedTable {
    QList<QStringList> rows;
    /// In letters "e".
    std::vector<double> widths;
};

/// Widens a column for its longest text, and shrinks the whole to the page where it would not fit.
void PaintTable(QPainter& painter, QPrinter& printer, const PrintedTable& table)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int letter = metrics.horizontalAdvance('e');
    const QStringList header = ExportedHeader();
    std::vector<int> lefts{0};
    for (qsizetype column = 0; column < header.size(); ++column) {
        int width = RoundHalfEven(table.widths[column] * letter);
        for (const QStringList& row : table.rows + QList<QStringList>{header})
            width = std::max(width, metrics.horizontalAdvance(row[column]) + letter);
        lefts.push_back(lefts.back() + width);
    }
    const double scale = std::min(1.0, printer.width() / double(lefts.back() + metrics.horizontalAdvance(" Page 000")));
    painter.scale(scale, scale);

    int top = 0;
    const auto paintLine = [&](const QStringList& cells) {
        for (qsizetype column = 0; column < cells.size(); ++column)
            painter.drawText(lefts[column], top + metrics.ascent(), cells[column]);
        top += metrics.height();
    };
    int page = 0;
    for (const QStringList& row : table.rows) {
        if (page == 0 || top + 2 * metrics.height() > printer.height() / scale) {
            if (page++ > 0 && !printer.newPage())
                return;
            top = 0;
            paintLine(header + QStringList{" Page " + QString::number(page)});
        }
        paintLine(row);
    }
}

} // namespace

TfrmTelvoStatus::TfrmTelvoStatus(const TWorkbench& workbench, TLiveEngine& engine, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FWorkbench(workbench),
      FEngine(engine),
      Tmr(std::chrono::seconds(1), [this] { TmrTimer(); })
{
    setObjectName("frmTelvoStatus");
    setAttribute(Qt::WA_DeleteOnClose);
    SetStayOnTop(*this, true);

    CreateGrid();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sgTelvos, 1);
    layout->addWidget(CreatePanel(), 0, Qt::AlignBottom);

    const QMargins margins = layout->contentsMargins();
    QRect place(0, 0, sgTelvos->horizontalHeader()->length() + 2 * (margins.left() + margins.right()), InitialHeight);
    resize(place.size());
    // The frame in the corner of the available area, clear of the desktop's panels.
    place.setSize(place.size().grownBy(FrameMarginsOf(*this)));
    place.moveBottomLeft(AvailableAreaFor(screen()->geometry()).bottomLeft());
    MoveFrameTo(*this, place.topLeft());

    ShowMode();
    TmrTimer();
    Tmr.Start();
}

void TfrmTelvoStatus::CreateGrid()
{
    sgTelvos = new QTableWidget(0, int(StatusColumns().size()), this);
    sgTelvos->setObjectName("sgTelvos");
    sgTelvos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgTelvos->setSelectionMode(QAbstractItemView::NoSelection);
    sgTelvos->setTabKeyNavigation(false);
    sgTelvos->setWordWrap(false);
    QPalette grey = sgTelvos->palette();
    grey.setColor(QPalette::Base, ToQColor(clGray).lighter());
    sgTelvos->setPalette(grey);
    const double scale = std::max(1.0, fontMetrics().horizontalAdvance('e') / NominalLetterWidth);
    for (int index = 0; const StatusColumn& column : StatusColumns()) {
        sgTelvos->setHorizontalHeaderItem(index, new QTableWidgetItem(column.header));
        sgTelvos->setColumnWidth(index++, RoundHalfEven(column.width * scale));
    }
    connect(sgTelvos, &QTableWidget::cellClicked, this, &TfrmTelvoStatus::sgTelvosSelectCell);
}

QWidget* TfrmTelvoStatus::CreatePanel()
{
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins({});
    const auto addButton = [&](const char* name, const QString& caption, Icon icon, auto handler) {
        auto* button = new QPushButton(IconOf(icon), caption);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, handler);
        row->addWidget(button);
        return button;
    };
    const auto addBox = [&](const QString& caption) {
        auto* box = new QCheckBox(caption);
        box->setObjectName("cb" + caption);
        row->addWidget(box);
        return box;
    };
    using Self = TfrmTelvoStatus;
    FExportButtons = {
        addButton("btnCopy", "Copy", Icon::Copy,
                  [this] { Export("Copying TelvoStatus to Clipboard...", &Self::CopyToClipboard); }),
        addButton("btnFile", "File", Icon::Save,
                  [this] { Export("Exporting TelvoStatus to a file...", &Self::SaveToFile); }),
        addButton("btnPrint", "Print", Icon::Print, [this] { Export("Printing TelvoStatus ...", &Self::Print); }),
    };
    cbUsePrinterFonts = addBox("UsePrinterFonts");
    cbExportFieldNames = addBox("ExportFieldNames");
    row->addStretch();
    btnMimicrun = addButton("btnMimicrun", "Go Online", Icon::Connect, &Self::btnMimicrunClick);
    FUnitControls = {cbUsePrinterFonts, cbExportFieldNames,
                     addButton("btnClear", "Clear", Icon::Delete, &Self::btnClearClick)};
    addButton("btnClose", "Close", Icon::Exit, &QWidget::close);
    return panel;
}

void TfrmTelvoStatus::ShowMode()
{
    const bool designing = Host().Options.designing;
    btnMimicrun->setText(designing ? "Go Online" : "Go Offline");
    btnMimicrun->setIcon(IconOf(designing ? Icon::Connect : Icon::Disconnect));
}

void TfrmTelvoStatus::CheckClose(const TfrmRTForm& screen)
{
    if (FScreen == &screen)
        close();
}

std::vector<TTelvo*> TfrmTelvoStatus::Units() const
{
    return FScreen ? FScreen->ComponentsOf<TTelvo>() : std::vector<TTelvo*>();
}

void TfrmTelvoStatus::TmrTimer()
{
    FScreen = FWorkbench.CurrentScreen();
    if (FScreen)
        setWindowTitle("Mimicrun Telvo status for Form <" + FScreen->ScreenName + ">");
    const std::vector<TTelvo*> units = Units();
    const bool any = !units.empty();
    sgTelvos->setVisible(any);
    for (QWidget* control : FUnitControls)
        control->setEnabled(any);
    for (QWidget* button : FExportButtons)
        button->setEnabled(any && !FExporting);
    btnMimicrun->setEnabled(any && FScreen->Designer() &&
                            (FScreen->State == TRTFormState::Design || FScreen->State == TRTFormState::Run));

    sgTelvos->setRowCount(int(units.size()));
    for (int row = 0; row < sgTelvos->rowCount(); ++row) {
        for (int column = 0; column < sgTelvos->columnCount(); ++column) {
            const StatusCell cell = StatusColumns()[column].cell(*units[row]);
            auto* item = new QTableWidgetItem(cell.text);
            if (cell.color)
                item->setBackground(ToQColor(*cell.color));
            if (cell.color == clGreen)
                item->setForeground(Qt::white);
            sgTelvos->setItem(row, column, item);
        }
    }
}

void TfrmTelvoStatus::sgTelvosSelectCell(int row, int column)
{
    if (const std::vector<TTelvo*> units = Units(); column == StatusColumnIndex && row < std::ssize(units))
        FEngine.Nudge(*units[row]);
}

void TfrmTelvoStatus::btnMimicrunClick()
{
    const QPointer<TfrmTelvoStatus> self(this);
    if (FEngine.AnyUnitInTransition() && !Host().Confirm("There are Telvo units connecting/disconnecting, continue ?"))
        return;
    if (self)
        emit SwitchRequested();
}

void TfrmTelvoStatus::btnClearClick()
{
    for (TTelvo* unit : Units()) {
        unit->Counts = {};
        unit->ClearForcedWrites();
    }
    TmrTimer();
}

void TfrmTelvoStatus::Export(const QString& statusText, void (TfrmTelvoStatus::*work)())
{
    const QPointer<TfrmTelvoStatus> self(this);
    FExporting = true;
    TmrTimer();
    Host().SetStatusText(statusText);
    try {
        (this->*work)();
    } catch (const std::exception& exception) {
        Host().WriteLog(MessageOf(exception));
        Host().Complain(MessageOf(exception));
    }
    Host().ClearStatusText(statusText);
    if (self) {
        FExporting = false;
        TmrTimer();
    }
}

QString TfrmTelvoStatus::ExportedText(QChar separator) const
{
    QList<QStringList> rows;
    if (cbExportFieldNames->isChecked())
        rows.append(ExportedHeader());
    for (const TTelvo* unit : Units())
        rows.append(ExportedRow(*unit));
    return QuotedText(rows, separator);
}

void TfrmTelvoStatus::CopyToClipboard()
{
    QApplication::clipboard()->setText(ExportedText('\t'));
}

// These two gather everything first: the window may be gone when a dialog returns.

void TfrmTelvoStatus::SaveToFile()
{
    const QString text = ExportedText(',');
    const FileChoice choice{.filter = "Text files (*.txt)|*.TXT|Any file (*.*)|*.*", .defaultExtension = "txt"};
    if (const std::optional<QString> path = ChooseFileToSave(this, choice))
        SaveFile(*path, ToWindows1252(text)).OrThrow();
}

void TfrmTelvoStatus::Print()
{
    PrintedTable table;
    for (const TTelvo* unit : Units())
        table.rows.append(ExportedRow(*unit, TimeForm::Full));
    for (int column = 0; column < std::ssize(ExportedColumns()); ++column)
        table.widths.push_back(sgTelvos->columnWidth(column) / double(fontMetrics().horizontalAdvance('e')));
    const bool chooseFont = cbUsePrinterFonts->isChecked();
    QFont printFont(font().family(), QFontInfo(font()).pointSize());

    TPrintJob job(windowTitle());
    if (!job.Ask(this))
        return;
    if (chooseFont)
        printFont = ChooseFont(nullptr, printFont).value_or(printFont);
    job.Print([&](QPainter& painter) {
           painter.setFont(printFont);
           PaintTable(painter, job.Printer(), table);
       })
        .OrThrow();
}

} // namespace telvo::mimic
