#include "manager/shell/windows/unit_list_window.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/shell/core/unit_files.h"
#include "manager/shell/windows/port_kind.h"
#include "platform/core/date_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr int NoUnit = -1;

QString ConnectionText(int port)
{
    if (port == AnyModemPort)
        return "Connects on any phone modem.";
    if (!IsPortIndex(port))
        return "Invalid Port Setting";
    return QString("Connects on Comm %1, ").arg(port + 1) + PortKind(Settings().ports[port], "Direct");
}

QString LastLoginText(const UnitRow& unit)
{
    return unit.lastLogin && !unit.lastLogin->IsZero() ? GeneralDateTimeText(*unit.lastLogin) : "Never";
}

} // namespace

TfrmUnitDB::TfrmUnitDB(TdmUnitDB& units, std::function<bool(int)> isOpen, QWidget* parent)
    : QDialog(parent),
      FUnits(units),
      FIsOpen(std::move(isOpen)),
      FList(Named<QComboBox>("cboUnits")),
      FConnection(ValueLabel("lblConnects")),
      FPhone(ValueLabel("lblPhone")),
      FLastLogin(ValueLabel("lblLastLogin"))
{
    setObjectName("frmUnitDB");
    setWindowTitle("Unit Database");
    BuildLayout();
    connect(FList, &QComboBox::currentIndexChanged, this, &TfrmUnitDB::ShowUnitInfo);
}

void TfrmUnitDB::BuildLayout()
{
    const auto button = [](const char* name, const char* caption, Icon icon, std::function<void()> action) {
        QPushButton* made = Button(name, caption, std::move(action));
        made->setIcon(IconOf(icon));
        return made;
    };
    const auto forUnit = [this](QPushButton* made) { return FNeedSelection.emplace_back(made); };

    QWidget* editing = SideBySide({button("btnNew", "&New", Icon::New, [this] { NewUnit(); }),
                                   forUnit(button("btnEdit", "&Edit", Icon::Edit, [this] { EditUnit(); })),
                                   forUnit(button("btnDelete", "&Delete", Icon::Delete, [this] { DeleteUnit(); }))});
    QGroupBox* information =
        FormGroup("Unit Information",
                  {{{}, FConnection},
                   {"Phone #:", FPhone},
                   {"Last Login:", FLastLogin},
                   {{}, forUnit(button("btnMoreInfo", "&More Info", Icon::Information, [this] { ShowMoreInfo(); }))}});
    QPushButton* online = forUnit(button("btnOnline", "&Online", Icon::Connect, [this] { Open(true); }));
    QWidget* opening =
        SideBySide({online, forUnit(button("btnOffline", "O&ffline", Icon::Open, [this] { Open(false); })),
                    button("btnClose", "&Close", Icon::Exit, [this] { close(); })});

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* row : std::initializer_list<QWidget*>{FList, editing, information, opening})
        layout->addWidget(row);
    constexpr int ListWidth = 300;
    FList->setMinimumWidth(ListWidth);
    online->setDefault(true);
}

void TfrmUnitDB::showEvent(QShowEvent* event)
{
    Refill(Settings().database.lastUnit);
    QDialog::showEvent(event);
}

void TfrmUnitDB::Refill(int selectedUnit)
{
    OpenDB();
    std::vector<NamedUnit> units = GetUnitNames();
    std::ranges::stable_sort(units, {}, [](const NamedUnit& unit) { return unit.name.toCaseFolded(); });

    const QSignalBlocker quiet(FList);
    FList->clear();
    for (const NamedUnit& unit : units)
        FList->addItem(unit.name, unit.number);
    FList->setCurrentIndex(FList->findData(selectedUnit));
    ShowUnitInfo();
}

std::optional<UnitRow> TfrmUnitDB::Selected() const
{
    return FList->currentIndex() < 0 ? std::nullopt : FUnits.FindUnit(FList->currentData().toInt());
}

void TfrmUnitDB::ShowUnitInfo()
{
    const std::optional<UnitRow> unit = Selected();
    Settings().database.lastUnit = unit ? unit->number : NoUnit;
    FConnection->setText(unit ? ConnectionText(unit->portNum) : "Connects on Comm ?");
    FPhone->setText(unit ? unit->phoneNum : R"((???)???-????)");
    FLastLogin->setText(unit ? LastLoginText(*unit) : "?");
    for (QPushButton* button : FNeedSelection)
        button->setEnabled(unit.has_value());
}

void TfrmUnitDB::NewUnit()
{
    FEditor.ClearFields();
    FEditor.setWindowTitle("Create New Unit");
    if (RunModal(FEditor))
        SelectStored(FUnits.AddUnit(FEditor.Details()));
    ShowUnitInfo();
}

void TfrmUnitDB::EditUnit()
{
    const std::optional<UnitRow> unit = Selected();
    if (!unit)
        return;
    FEditor.SetDetails({unit->description, unit->phoneNum, unit->portNum, unit->slaveId});
    FEditor.setWindowTitle("Edit Existing Unit");
    if (RunModal(FEditor))
        SelectStored(FUnits.UpdateUnit(unit->number, FEditor.Details()));
}

void TfrmUnitDB::SelectStored(const Result<int>& unitNumber)
{
    if (unitNumber)
        Refill(*unitNumber);
    else
        ShowError(this, unitNumber.Message());
}

void TfrmUnitDB::DeleteUnit()
{
    const int number = FList->currentData().toInt();
    if (!Confirm(this,
                 "Are you sure you want to delete '" + FList->currentText() + "'? (All Database Files Will Be Lost)"))
        return;

    if (FIsOpen(number)) {
        ShowInformation(this, "Unit was online. Disconnect it before deleting.");
    } else if (const std::optional<UnitRow> unit = FUnits.FindUnit(number); !unit) {
        ShowError(this, "Unit Not Found");
    } else if (const Result<> deleted = FUnits.DeleteUnit(number); !deleted) {
        ShowError(this, deleted.Message());
    } else {
        // The row went first, so that a unit which stays in the table keeps its files.
        const UnitDeletion outcome = DeleteUnitFiles(*unit);
        for (const QString& error : outcome.errors)
            ShowError(this, error);
        if (!outcome.backupNotice.isEmpty())
            ShowInformation(this, outcome.backupNotice);
    }
    Refill(NoUnit);
}

void TfrmUnitDB::Open(bool online)
{
    if (const std::optional<UnitRow> unit = Selected())
        emit OpenRequested(*unit, online);
}

void TfrmUnitDB::ShowMoreInfo()
{
    if (FMoreInfo.ShowUnitFiles(FList->currentData().toInt()))
        RunModal(FMoreInfo);
}

} // namespace telvo::manager
