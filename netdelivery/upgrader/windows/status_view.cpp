#include "netdelivery/upgrader/windows/status_view.h"

#include "platform/core/date_text.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace telvo::upgrader {
namespace {

constexpr int StatusColumn = 3;
constexpr int Kilobyte = 1024;

QColor ColourOf(const TGridData& row, const TypeMask& selected)
{
    if (!selected.contains(row.module.type) || row.obsolete)
        return QColorConstants::Svg::silver;
    return row.needed || row.refused ? QColorConstants::Svg::red : QColorConstants::Svg::green;
}

QLabel* AddTotal(QHBoxLayout* row, const QString& name, const QString& caption)
{
    auto* value = new QLabel;
    value->setObjectName(name);
    row->addWidget(new QLabel(caption));
    row->addWidget(value, 1);
    return value;
}

} // namespace

TStatusView::TStatusView() : FGrid(new QTableWidget(0, StatusColumn + 1))
{
    FGrid->setObjectName("grdStatus");
    FGrid->setHorizontalHeaderLabels({"Module", "Path\\Filename", "Version", "Status"});
    FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->verticalHeader()->hide();
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setTabKeyNavigation(false);

    auto* totals = new QHBoxLayout;
    FFiles = AddTotal(totals, "lblFiles", "Files:");
    FNeeded = AddTotal(totals, "lblNeeded", "Files Needed:");
    FSize = AddTotal(totals, "lblSize", "Total Size:");
    FLast = AddTotal(totals, "lblLast", "Last Check:");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addWidget(FGrid);
    column->addLayout(totals);
}

void TStatusView::ShowStatus(const std::vector<TGridData>& rows, const UpgradeSettings& settings)
{
    FGrid->setRowCount(0);
    const auto addRow = [this](const QStringList& cells) {
        const int row = FGrid->rowCount();
        FGrid->insertRow(row);
        for (int column = 0; column < cells.size(); ++column)
            FGrid->setItem(row, column, new QTableWidgetItem(cells[column]));
        return row;
    };
    for (const TGridData& row : rows) {
        const TFileData& module = row.module;
        const int added = addRow({module.name, module.path + module.fileName, module.version, row.status});
        FGrid->item(added, StatusColumn)->setForeground(ColourOf(row, settings.SelectedTypes()));
    }
    if (rows.empty())
        addRow({"   - No Information Yet -"});

    const Modules needed = NeededModules(rows);
    FFiles->setText(QString::number(rows.size()));
    FNeeded->setText(QString::number(needed.size()));
    FSize->setText(QString::number(TotalSize(needed) / Kilobyte) + " K");
    // Before the first check the time is the zero of a date, which never happened.
    FLast->setText(settings.last.IsZero() ? QString("Never?") : GeneralDateTimeText(settings.last));
}

} // namespace telvo::upgrader
