#include "viewers/shell/result_grid.h"

#include "platform/core/date_text.h"
#include "viewers/core/time_frame.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace telvo::viewers {

namespace {
constexpr std::chrono::milliseconds RenewalPeriod(250);
constexpr int RowsPerPage = 256;
constexpr int RowsPerPageKey = 10;
constexpr int SizeStep = 10;
constexpr int SmallestSide = 100;
constexpr int CellMargin = 8;
constexpr int NarrowestInDigits = 2;
constexpr int WidestInDigits = 25;
constexpr auto WidestTime = "12/34/5678, 90:12:34 MM ";
} // namespace

class TResultModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    const std::optional<ResultSet>& Shown() const { return FResult; }

    void Set(std::optional<ResultSet> result)
    {
        beginResetModel();
        FResult = std::move(result);
        FColumns = FResult ? FResult->Columns() : std::vector<std::size_t>();
        FPageStart = -1;
        endResetModel();
    }

    int rowCount(const QModelIndex&) const override
    {
        return FResult ? static_cast<int>(std::min<qint64>(FResult->rows.Count(), std::numeric_limits<int>::max())) : 0;
    }

    int columnCount(const QModelIndex&) const override { return static_cast<int>(FColumns.size()); }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= std::ssize(FColumns))
            return {};
        return FResult->rows.Fields()[FColumns[section]].name;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
            return {};
        const FieldValue value = ValueAt(index);
        if (role == Qt::TextAlignmentRole) {
            const bool isNumber = value.Is<double>() || value.Is<std::int64_t>();
            return QVariant(Qt::AlignVCenter | (isNumber ? Qt::AlignRight : Qt::AlignLeft));
        }
        const bool isTime = FindField(FResult->rows.Fields(), TimeField) == FColumns[index.column()];
        const auto time = isTime ? value.ToDateTime() : std::nullopt;
        return time ? FormatDateTime(u"mm/dd/yyyy, hh:mm:ss AM/PM", *time) : FieldText(value);
    }

private:
    FieldValue ValueAt(const QModelIndex& index) const
    {
        const int offset = index.row() % RowsPerPage;
        if (const int start = index.row() - offset; std::exchange(FPageStart, start) != start)
            FPage = FResult->rows.Rows(start, RowsPerPage).ValueOr({});
        return offset < std::ssize(FPage) ? FPage[offset][FColumns[index.column()]] : FieldValue();
    }

    std::optional<ResultSet> FResult;
    std::vector<std::size_t> FColumns;
    mutable int FPageStart = -1;
    mutable TableRecords FPage;
};

TResultGrid::TResultGrid(bool ctrlSizesColumns, QWidget& area)
    : QTableView(&area),
      FCtrlSizesColumns(ctrlSizesColumns),
      FModel(new TResultModel(this)),
      FFixedColumn(new QTableView(this)),
      tmrResults(RenewalPeriod, [this] { RenewAfterMove(); })
{
    setObjectName("grdResults");
    for (QTableView* view : {static_cast<QTableView*>(this), FFixedColumn}) {
        view->setModel(FModel);
        view->setSelectionMode(SingleSelection);
        view->setWordWrap(false);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + CellMargin / 2);
        view->horizontalHeader()->setMinimumSectionSize(0);
    }
    FFixedColumn->setFrameShape(NoFrame);
    FFixedColumn->setFocusPolicy(Qt::NoFocus);
    FFixedColumn->setAttribute(Qt::WA_TransparentForMouseEvents);
    FFixedColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFixedColumn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFixedColumn->setStyleSheet("QTableView { background: palette(button) }");
    connect(verticalScrollBar(), &QScrollBar::valueChanged, FFixedColumn->verticalScrollBar(), &QScrollBar::setValue);
    setHorizontalScrollMode(ScrollPerPixel);
    horizontalHeader()->setResizeContentsPrecision(RowsPerPage);
    hide();
    area.installEventFilter(this);
}

void TResultGrid::ShowResult(ResultSet result, Requery requery)
{
    Clear();
    const auto timeField = FindField(result.rows.Fields(), TimeField);
    if (!timeField)
        throw Exception("Field 'DATETIME' not found");
    const std::vector<std::size_t> columns = result.Columns();
    FModel->Set(std::move(result));
    resizeColumnsToContents();
    setColumnWidth(static_cast<int>(std::ranges::find(columns, *timeField) - columns.begin()),
                   fontMetrics().horizontalAdvance(WidestTime) + CellMargin);
    setCurrentIndex(FModel->index(0, std::min(1, model()->columnCount() - 1)));
    Fit();
    show();
    setFocus();
    FRequery = std::move(requery);
    FSeenRow = currentIndex().row();
    tmrResults.SetActive(FRequery != nullptr);
}

void TResultGrid::Clear()
{
    tmrResults.Stop();
    FRenewal = {};
    hide();
    FModel->Set(std::nullopt);
}

const std::optional<ResultSet>& TResultGrid::Shown() const
{
    return FModel->Shown();
}

void TResultGrid::RenewAfterMove()
{
    if (!isVisible() || std::exchange(FSeenRow, currentIndex().row()) == currentIndex().row())
        return;
    tmrResults.Stop();
    FRenewal = std::jthread([this, requery = FRequery](std::stop_token stop) {
        FHandOver.Post([this, stop, rows = requery(stop)] {
            if (stop.stop_requested())
                return;
            // When the tables are busy the rows shown stay, until the next move.
            if (rows)
                Renew(*rows);
            tmrResults.Start();
        });
    });
}

void TResultGrid::Renew(const TFolderQuery& rows)
{
    const QModelIndex current = currentIndex();
    const QByteArray widths = horizontalHeader()->saveState();
    const int top = verticalScrollBar()->value();
    FModel->Set(ResultSet{rows, Shown()->hiddenFields});
    horizontalHeader()->restoreState(widths);
    verticalScrollBar()->setValue(top);
    setCurrentIndex(FModel->index(std::min(current.row(), model()->rowCount() - 1), current.column()));
}

void TResultGrid::Fit()
{
    const QSize room = parentWidget()->size();
    const int wanted = horizontalHeader()->length() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    const int fitted = std::min(room.width(), wanted);
    setGeometry((room.width() - fitted) / 2, 0, fitted, room.height());
}

void TResultGrid::updateGeometries()
{
    QTableView::updateGeometries();
    FFixedColumn->setColumnWidth(0, columnWidth(0));
    FFixedColumn->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                              horizontalHeader()->height() + viewport()->height());
    FFixedColumn->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TResultGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    const int covered = columnWidth(0) - columnViewportPosition(index.column());
    if (index.column() > 0 && covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}

bool TResultGrid::eventFilter(QObject* area, QEvent* event)
{
    if (area == parent() && event->type() == QEvent::Resize)
        Fit();
    return QTableView::eventFilter(area, event);
}

bool TResultGrid::event(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QTableView::event(event);
    // Tab too, which would otherwise not get as far as the handler.
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
}

void TResultGrid::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (!(shift && SizeByKey(event->key())) && !(ctrl && FCtrlSizesColumns && SizeColumnsByKey(event->key())))
        MoveByKey(event->key());
}

bool TResultGrid::SizeByKey(int key)
{
    const QMargins sideways(SizeStep / 2, 0, SizeStep / 2, 0);
    const QMargins downwards(0, 0, 0, SizeStep);
    const auto change = [this](bool allowed, const QRect& place) {
        if (allowed)
            setGeometry(place);
        return true;
    };
    switch (key) {
    case Qt::Key_Down:
        return change(y() + height() + SizeStep <= parentWidget()->height(), geometry() + downwards);
    case Qt::Key_Up:
        return change(height() > SmallestSide, geometry() - downwards);
    case Qt::Key_Left:
        return change(width() < screen()->size().width() - SizeStep, geometry() + sideways);
    case Qt::Key_Right:
        return change(width() > SmallestSide, geometry() - sideways);
    default:
        return false;
    }
}

bool TResultGrid::SizeColumnsByKey(int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    const int digit = fontMetrics().horizontalAdvance('9');
    for (int column = 1; column < model()->columnCount(); ++column) {
        const int now = columnWidth(column);
        if (key == Qt::Key_Left ? now > NarrowestInDigits * digit : now < WidestInDigits * digit)
            setColumnWidth(column, key == Qt::Key_Left ? now - digit : now + digit);
    }
    return true;
}

void TResultGrid::MoveByKey(int key)
{
    const int row = currentIndex().row();
    const int column = currentIndex().column();
    const int last = model()->rowCount() - 1;
    const struct {
        int key;
        bool allowed;
        int row;
        int column;
    } moves[] = {
        {Qt::Key_Down, row < last, row + 1, column},
        {Qt::Key_Up, row > 0, row - 1, column},
        {Qt::Key_PageUp, row >= RowsPerPageKey, row - RowsPerPageKey, column},
        {Qt::Key_PageDown, row < last - RowsPerPageKey, row + RowsPerPageKey, column},
        {Qt::Key_Home, true, 0, column},
        {Qt::Key_End, true, last, column},
        {Qt::Key_Right, column < model()->columnCount() - 1, row, column + 1},
        {Qt::Key_Left, column > 1, row, column - 1},
    };
    for (const auto& move : moves) {
        if (move.key == key && move.allowed)
            setCurrentIndex(FModel->index(move.row, move.column));
    }
}

} // namespace telvo::viewers
