#include "common/status/windows/value_group.h"

#include "common/status/log/memory_status.h"

#include <QFormLayout>
#include <QLabel>

namespace telvo {

TValueGroup::TValueGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent), FRows(new QFormLayout(this))
{
    // Small print is hard to read on a grey window.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignHCenter);
    FRows->setHorizontalSpacing(fontMetrics().height());
}

QLabel* TValueGroup::AddValue(const QString& caption, const QString& name, const QString& value)
{
    auto* label = new QLabel(value, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FRows->addRow(new QLabel(caption, this), label);
    return label;
}

void TValueGroup::AddControl(QWidget* control)
{
    FRows->addRow(control);
}

TMemoryGroup::TMemoryGroup(const QString& title, QWidget* parent)
    : TValueGroup(title, parent),
      lblMemTotal(AddValue("Total Phys Memory (KB)", "lblMemTotal")),
      lblMemAvail(AddValue("Available Phys Memory  (KB)", "lblMemAvail")),
      lblLoadFactor(AddValue("Load factor", "lblLoadFactor"))
{
    Refresh();
}

void TMemoryGroup::Refresh()
{
    const std::optional<MemoryStatus> memory = ReadMemoryStatus();
    const QString unknown = "?";
    lblMemTotal->setText(memory ? QString::number(memory->totalKilobytes) : unknown);
    lblMemAvail->setText(memory ? QString::number(memory->availableKilobytes) : unknown);
    lblLoadFactor->setText(memory ? QString::number(memory->LoadPercent()) + '%' : unknown);
}

} // namespace telvo
