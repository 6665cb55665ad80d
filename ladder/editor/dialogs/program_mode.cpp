#include "ladder/editor/dialogs/program_mode.h"

#include "common/status/windows/window_style.h"
#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/dialogs/program_description.h"
#include "platform/ui/modal.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace telvo::ladder {
namespace {

constexpr int UnitNumberRole = Qt::UserRole;
constexpr int ColumnWidth = 230;

QGroupBox* Stack(QGroupBox* group, std::initializer_list<QWidget*> controls)
{
    auto* layout = new QVBoxLayout(group);
    for (QWidget* control : controls)
        layout->addWidget(control);
    group->setMinimumWidth(ColumnWidth);
    return group;
}

} // namespace

TfrmProgMode::TfrmProgMode(TEditorState& state, QWidget* parent)
    : QDialog(parent),
      FState(state),
      lbUnits(Named<QListWidget>("lbUnits")),
      lblUnitState(Named<QLabel>("lblUnitState")),
      rgProgMode(Named<QGroupBox>("rgProgMode", "Program Mode")),
      rbOnLine(new QRadioButton("OnLine")),
      rbOffLine(new QRadioButton("OffLine")),
      lblProgName(Named<QLabel>("lblProgName")),
      lblProgRunning(Named<QLabel>("lblProgRunning")),
      lblProgMonitoring(Named<QLabel>("lblProgMonitoring")),
      btnProgDesc(Named<QPushButton>("btnProgDesc", "Description ..."))
{
    setObjectName("frmProgMode");
    setWindowTitle("Telvo 7000 Ladder - Program mode");
    SetStayOnTop(*this, true);
    CreateLayout();
    lbUnits->setToolTip("Click on a Unit to select it");
    lblUnitState->setTextFormat(Qt::PlainText);
    lblProgName->setTextFormat(Qt::PlainText);
    btnProgDesc->setAutoDefault(false);
    (state.Options.OffLineMode ? rbOffLine : rbOnLine)->setChecked(true);

    connect(lbUnits, &QListWidget::itemSelectionChanged, this, &TfrmProgMode::UpdateUnitLinkState);
    connect(lbUnits, &QListWidget::itemDoubleClicked, this, &TfrmProgMode::accept);
    connect(rbOffLine, &QRadioButton::toggled, this, &TfrmProgMode::UpdateUnitLinkState);
    connect(btnProgDesc, &QPushButton::clicked, this, &TfrmProgMode::EditDescription);
    connect(&state, &TEditorState::Changed, this, &TfrmProgMode::UpdateProgStatus);
}

void TfrmProgMode::CreateLayout()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("Ok");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOk");
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmProgMode::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmProgMode::reject);

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Stack(new QGroupBox("Available units"), {lbUnits}), 0, 0, 2, 1);
    layout->addWidget(Stack(new QGroupBox("Unit status"), {lblUnitState}), 2, 0);
    layout->addWidget(Stack(rgProgMode, {rbOnLine, rbOffLine}), 0, 1);
    layout->addWidget(
        Stack(new QGroupBox("Program status"), {lblProgName, lblProgRunning, lblProgMonitoring, btnProgDesc}), 1, 1);
    layout->addWidget(buttons, 2, 1, Qt::AlignBottom);
}

void TfrmProgMode::LoadUnits()
{
    const auto entries = ReadUnitEntries();
    std::vector<NamedUnit> units = entries.ValueOr({});
    std::ranges::stable_sort(units, {}, [](const NamedUnit& unit) { return unit.name.toLower(); });
    for (const NamedUnit& unit : units)
        (new QListWidgetItem(unit.name, lbUnits))->setData(UnitNumberRole, unit.number);
    UpdateUnitLinkState();
    if (!entries) {
        FState.Log.Write(entries.Message());
        Complain(parentWidget(), "ERROR: Can't open Units.db");
    }
}

void TfrmProgMode::UpdateUnitLinkState()
{
    if (FState.IsLocked())
        return;
    FState.Options.OffLineMode = rbOffLine->isChecked();
    if (FState.Options.OffLineMode) {
        const QSignalBlocker quiet(lbUnits);
        lbUnits->clearSelection();
    }
    std::optional<NamedUnit> unit;
    if (const QListWidgetItem* item = lbUnits->selectedItems().value(0))
        unit = {item->data(UnitNumberRole).toInt(), item->text()};
    FState.Link.Choose(unit, FState.Options.OffLineMode);
    // Without a link it could not be switched off again.
    FState.ProgramRunning &= FState.Link.IsConnected();
    emit FState.Changed();
}

void TfrmProgMode::UpdateProgStatus()
{
    const bool hasProgram = !FState.UploadedProgram.isEmpty();
    rgProgMode->setEnabled(!FState.IsLocked());
    lbUnits->setEnabled(!FState.IsLocked() && !FState.Options.OffLineMode);
    btnProgDesc->setEnabled(hasProgram);
    lblUnitState->setText('<' + UnitLinkStateText(FState.Link.State()) + '>');
    lblProgName->setText(hasProgram ? '<' + FState.UploadedProgram + "> uploaded" : "No program has been uploaded");
    // The editor's own mark, which the unit does not hear of.
    lblProgRunning->setText(!hasProgram             ? ""
                            : FState.ProgramRunning ? "Program marked as running"
                                                    : "Program not marked as running");
    lblProgMonitoring->setText(!hasProgram      ? ""
                               : FState.Monitor ? "Mimicrun monitoring enabled"
                                                : "Mimicrun monitoring disabled");
}

void TfrmProgMode::EditDescription()
{
    TModal<TfrmProgDesc>(FState, this).Run();
}

void TfrmProgMode::accept()
{
    UpdateUnitLinkState();
    FPromptForUnit = !FState.Options.OffLineMode;
    hide();
}

void TfrmProgMode::reject()
{
    FPromptForUnit = false;
    hide();
}

void TfrmProgMode::closeEvent(QCloseEvent* event)
{
    // Unlike Cancel, this leaves the question open.
    event->accept();
}

} // namespace telvo::ladder
