#include "manager/services/ctools/windows/c_select.h"

#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "platform/core/date_text.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QRadioButton>

namespace telvo::manager {

TfrmCSelect::TfrmCSelect(const TOpenUnits& units, const CUnitChoice& choice, QWidget* parent)
    : QDialog(parent),
      FUnits(units),
      lstUnits(Named<QListWidget>("lstUnits")),
      lblStatus(ValueLabel("lblStatus")),
      rbLogInNow(Named<QRadioButton>("rbLogInNow", "Log in Now"))
{
    setObjectName("frmCSelect");
    setWindowTitle("Select Unit");
    auto* rbUploadOnly = Named<QRadioButton>("rbUploadOnly", "Log in For Upload Only");
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget : QWidgetList{lstUnits, lblStatus, rbLogInNow, rbUploadOnly, OkCancelButtons(*this)})
        layout->addWidget(widget);
    (choice.logInNow ? rbLogInNow : rbUploadOnly)->setChecked(true);

    const Result<std::vector<UnitRow>> rows = units.Database().Units();
    LogFailure(rows);
    for (const UnitRow& row : rows.ValueOr({})) {
        auto* item = new QListWidgetItem(row.description, lstUnits);
        item->setData(Qt::UserRole, row.number);
        if (row.number == choice.unitNumber)
            lstUnits->setCurrentItem(item);
    }
    lstUnits->sortItems();
    const auto showStatus = [this] { lblStatus->setText(StatusText()); };
    connect(lstUnits, &QListWidget::itemSelectionChanged, this, showStatus);
    showStatus();
}

CUnitChoice TfrmCSelect::Choice() const
{
    const QList<QListWidgetItem*> chosen = lstUnits->selectedItems();
    return {chosen.isEmpty() ? NoUnitChosen : chosen.front()->data(Qt::UserRole).toInt(), rbLogInNow->isChecked()};
}

QString TfrmCSelect::StatusText() const
{
    const int number = Choice().unitNumber;
    if (!FUnits.Database().FindUnit(number))
        return "Unit Not Found?";
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(FUnits.FindOpenUnit(number));
    return unit && unit->State() == UnitState::Online ? "Online Since " + GeneralDateTimeText(unit->OnlineSince())
                                                      : "Not On-Line";
}

} // namespace telvo::manager
