#include "ladder/editor/dialogs/program_statistics.h"

#include "ladder/editor/dialogs/controls.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace telvo::ladder {
namespace {

constexpr QSize WindowSize(460, 600);
constexpr QColor Silver(0xE0, 0xE0, 0xE0);

QTableWidget* UsageGrid(const QString& name, const UsageTable& table)
{
    auto* grid = Named<QTableWidget>(name, static_cast<int>(table.size()), 2);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QPalette colours = grid->palette();
    colours.setColor(QPalette::Base, Silver);
    grid->setPalette(colours);
    int row = 0;
    for (const auto& [key, count] : table) {
        grid->setItem(row, 0, new QTableWidgetItem(key));
        grid->setItem(row++, 1, new QTableWidgetItem(QString::number(count)));
    }
    return grid;
}

QLayout* Captioned(const QString& caption, const QString& name, const QString& value)
{
    auto* label = Named<QLabel>(name, value);
    label->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addWidget(label, 1);
    return row;
}

} // namespace

TfrmProgStats::TfrmProgStats(const QString& programName, const ProgramUsage& usage, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmProgStats");
    setWindowTitle("Telvo 7000 Ladder - Program statistics");
    resize(WindowSize);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addLayout(Captioned("Usage summary  for program", "lblProgName", '<' + programName + '>'), 0, 0, 1, 2);
    layout->addLayout(Captioned("Instr types used =", "lblInstrCount", QString::number(usage.instructions.size())), 1,
                      0);
    layout->addLayout(Captioned("Uafs referenced=", "lblUafCount", QString::number(usage.dataPoints.size())), 1, 1);
    layout->addWidget(UsageGrid("sgInstructions", usage.instructions), 2, 0);
    layout->addWidget(UsageGrid("sgUafs", usage.dataPoints), 2, 1);
    layout->addWidget(new QLabel("Instr type summary"), 3, 0);
    layout->addWidget(new QLabel("Uaf type summary"), 3, 1);
    layout->addWidget(UsageGrid("sgInstructionTotals", usage.instructionTotals), 4, 0);
    layout->addWidget(UsageGrid("sgUafTotals", usage.dataPointTotals), 4, 1);
    layout->addWidget(buttons, 5, 0, 1, 2);
}

} // namespace telvo::ladder
