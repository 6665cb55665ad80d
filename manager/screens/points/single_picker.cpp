#include "manager/screens/points/single_picker.h"

#include "manager/base/windows/controls.h"
#include "manager/screens/points/point_lists.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>

namespace telvo::manager {

TfrmSingleUAF::TfrmSingleUAF(POnlineUnit unit, CVariables variables, QWidget* parent)
    : QDialog(parent),
      FUnit(std::move(unit)),
      cboSource(Named<QComboBox>("cboSource")),
      lstPoints(Named<QListWidget>("lstPoints"))
{
    setObjectName("frmSingleUAF");
    setWindowTitle("Select a Data Point");
    lstPoints->setUniformItemSizes(true);
    auto* column = new QVBoxLayout(this);
    column->addLayout(FormOf({{"&Source:", cboSource}}));
    column->addWidget(lstPoints);
    column->addWidget(OkCancelButtons(*this));
    resize(380, 420);

    ListSources(*cboSource, variables == CVariables::Offered ? UafSource::Unassigned : UafSource::CVariable);
    ListPoints();
    connect(cboSource, &QComboBox::currentIndexChanged, this, &TfrmSingleUAF::ListPoints);
    connect(lstPoints, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

const TUAF* TfrmSingleUAF::SelectUaf(QWidget* parent, const POnlineUnit& unit, CVariables variables)
{
    TModal<TfrmSingleUAF> picker(unit, variables, parent);
    return picker.Run() ? PointOfItem(picker->FUnit->Map(), picker->lstPoints->selectedItems().value(0)) : nullptr;
}

void TfrmSingleUAF::ListPoints()
{
    lstPoints->clear();
    for (const TUAF* point : PointsOfSource(FUnit->Map(), *cboSource))
        lstPoints->addItem(NewPointItem(FUnit->Map(), *point));
}

} // namespace telvo::manager
