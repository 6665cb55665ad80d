#include "datalib/choosers/point_chooser.h"

#include "platform/ui/desktop.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace telvo::datalib {

TfrmDLLSelectUAF::TfrmDLLSelectUAF(std::vector<CategoryChoices> categories)
    : TChooserDialog("frmDLLSelectUAF", "Select Data Point"),
      FCategories(std::move(categories)),
      cboSource(new QComboBox(this)),
      lstAvail(new QListWidget(this))
{
    cboSource->setObjectName("cboSource");
    lstAvail->setObjectName("lstAvail");
    Arrange({new QLabel("Available UAFs:", this), cboSource, lstAvail});
    connect(cboSource, &QComboBox::currentIndexChanged, this, &TfrmDLLSelectUAF::ListPoints);
    connect(lstAvail, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    for (const CategoryChoices& category : FCategories)
        cboSource->addItem(UafSourceName(category.source), static_cast<int>(category.source));

    constexpr int Columns = 60;
    constexpr int Lines = 26;
    resize(Columns * fontMetrics().averageCharWidth(), Lines * fontMetrics().height());
    // Over the window that asked for it, on the monitor that the operator works on, frame and all.
    CentreOnScreen(*this);
}

void TfrmDLLSelectUAF::ListPoints(int position)
{
    lstAvail->clear();
    if (position < 0)
        return;
    for (const PointChoice& point : FCategories[position].points)
        lstAvail->addItem(point.displayText);
}

std::optional<PointChoice> TfrmDLLSelectUAF::SelectedPoint() const
{
    const QList<QListWidgetItem*> selected = lstAvail->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return FCategories[cboSource->currentIndex()].points[lstAvail->row(selected.front())];
}

} // namespace telvo::datalib
