#include "manager/screens/points/list_picker.h"

#include "manager/base/core/unit_ini.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/points/point_lists.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace telvo::manager {

TfrmUAFSelector::TfrmUAFSelector(TUnitScreen& screen, int capacity, Diagnostics diagnostics, const QString& commitHint,
                                 std::function<void()> commit)
    : QGroupBox("Select UAFs"),
      FScreen(screen),
      FCapacity(capacity),
      FCommit(std::move(commit)),
      cboSource(Named<QComboBox>("cboSource")),
      lstAvailable(Named<QListWidget>("lstAvailable")),
      lstSelected(Named<QListWidget>("lstSelected")),
      lblSlots(ValueLabel("lblSlots"))
{
    setObjectName("frmUAFSelector");
    setAccessibleName("UAF Selection");
    lstAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstAvailable->setUniformItemSizes(true);
    cboSource->setEnabled(screen.Allows(Access::Programming));
    lstAvailable->setEnabled(screen.Allows(Access::Programming));
    QPushButton* btnCommit = screen.Command("btnCommit", "Commit", Access::Programming, FCommit);
    btnCommit->setToolTip(commitHint);

    auto* grid = new QGridLayout(this);
    grid->addLayout(FormOf({{"&Source:", cboSource}}), 0, 0);
    grid->addWidget(lstAvailable, 1, 0, 2, 1);
    grid->addLayout(BuildButtons(), 1, 1, 2, 1);
    grid->addWidget(lblSlots, 0, 2);
    grid->addWidget(lstSelected, 1, 2);
    grid->addWidget(btnCommit, 2, 2, Qt::AlignRight);

    ListSources(*cboSource, diagnostics == Diagnostics::Offered ? UafSource::Unassigned : UafSource::Diagnostic);
    connect(cboSource, &QComboBox::currentIndexChanged, this, &TfrmUAFSelector::ListSource);
    ListSource();
}

QLayout* TfrmUAFSelector::BuildButtons()
{
    auto* column = new QVBoxLayout;
    const auto add = [&](const QString& name, const QString& hint, const QIcon& icon, std::function<void()> action) {
        QPushButton* button = FScreen.Command(name, {}, Access::Programming, std::move(action));
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        button->setIcon(icon);
        column->addWidget(button);
        return button;
    };
    btnAdd = add("btnAdd", "Add to List", IconOf(Icon::Add), [this] { Add(); });
    btnRemove = add("btnRemove", "Remove from List", IconOf(Icon::Remove), [this] {
        if (const QListWidgetItem* item = lstSelected->selectedItems().value(0)) {
            delete item;
            NoteEdit();
        }
    });
    btnRemoveAll = add("btnRemoveAll", "Remove All", IconOf(Icon::Delete), [this] {
        lstSelected->clear();
        NoteEdit();
    });
    column->addStretch();
    add("btnTop", "Move to Top", DrawIcon("<path d='M5 4h14M12 20V8M6 14l6-6 6 6'/>"), [this] { Move(0); });
    add("btnUp", "Move Up in List", IconOf(Icon::Up), [this] { Move(lstSelected->currentRow() - 1); });
    add("btnDown", "Move Down in List", IconOf(Icon::Down), [this] { Move(lstSelected->currentRow() + 1); });
    add("btnEnd", "Move to End", DrawIcon("<path d='M5 20h14M12 4v12M6 10l6 6 6-6'/>"),
        [this] { Move(lstSelected->count() - 1); });
    return column;
}

void TfrmUAFSelector::SetCodes(const std::vector<std::int32_t>& codes)
{
    lstSelected->clear();
    for (const std::int32_t code : codes) {
        if (const TUAF* point = FScreen.Map().FindUaf(code); point && lstSelected->count() < FCapacity)
            lstSelected->addItem(NewPointItem(FScreen.Map(), *point));
    }
    FChanged = false;
    ShowState();
}

void TfrmUAFSelector::Load(reg::Family block)
{
    std::vector<std::int32_t> codes;
    for (const int slot : block.Elements()) {
        const std::int32_t code = LatestInteger(FScreen.Map()[block(slot)]);
        if (code == 0)
            break;
        codes.push_back(code);
    }
    SetCodes(codes);
}

void TfrmUAFSelector::Store(reg::Family block)
{
    if (!FScreen.Allows(Access::Programming) || FScreen.IsClosed())
        return;
    const std::vector<std::int32_t> codes = Codes();
    for (int slot = 0; slot < block.count; ++slot)
        FScreen.Map()[block(block.firstElement + slot)].SetInteger(slot < std::ssize(codes) ? codes[slot] : 0);
    FChanged = false;
}

std::vector<std::int32_t> TfrmUAFSelector::Codes() const
{
    std::vector<std::int32_t> codes;
    for (int row = 0; row < lstSelected->count(); ++row)
        codes.push_back(CodeOfItem(*lstSelected->item(row)));
    return codes;
}

bool TfrmUAFSelector::ConfirmClose(const QString& question)
{
    if (!FChanged)
        return true;
    const QMessageBox::StandardButton answer = AskYesNoCancel(&FScreen, question);
    if (answer == QMessageBox::Yes && !FScreen.IsClosed())
        FCommit();
    return answer != QMessageBox::Cancel;
}

void TfrmUAFSelector::ListSource()
{
    const QStringList names = ReadCVariableNames(FScreen.Unit().Directory());
    lstAvailable->clear();
    for (const TUAF* point : PointsOfSource(FScreen.Map(), *cboSource)) {
        QListWidgetItem* item = NewPointItem(FScreen.Map(), *point);
        if (point->Category == UafSource::CVariable && point->Number1 < names.size())
            item->setText(item->text() + ": '" + names[point->Number1] + "'");
        lstAvailable->addItem(item);
    }
    ShowState();
}

void TfrmUAFSelector::Add()
{
    QModelIndexList chosen = lstAvailable->selectionModel()->selectedRows();
    std::sort(chosen.begin(), chosen.end());
    const int before = lstSelected->count();
    for (const QModelIndex& index : chosen) {
        if (lstSelected->count() < FCapacity)
            lstSelected->addItem(lstAvailable->item(index.row())->clone());
    }
    lstAvailable->setFocus();
    if (!chosen.isEmpty())
        lstAvailable->setCurrentRow(chosen.first().row(), QItemSelectionModel::ClearAndSelect);
    if (lstSelected->count() > before)
        NoteEdit();
}

void TfrmUAFSelector::Move(int row)
{
    const int from = lstSelected->currentRow();
    if (lstSelected->selectedItems().isEmpty() || row == from || row < 0 || row >= lstSelected->count())
        return;
    lstSelected->insertItem(row, lstSelected->takeItem(from));
    lstSelected->setCurrentRow(row);
    NoteEdit();
}

void TfrmUAFSelector::NoteEdit()
{
    FChanged = true;
    ShowState();
    emit Edited();
}

void TfrmUAFSelector::ShowState()
{
    const bool editable = FScreen.Allows(Access::Programming);
    btnAdd->setEnabled(editable && lstAvailable->count() > 0);
    btnRemove->setEnabled(editable && lstSelected->count() > 0);
    btnRemoveAll->setEnabled(editable && lstSelected->count() > 0);
    lblSlots->setText(QString("%1 of %2 Slots Available").arg(FCapacity - lstSelected->count()).arg(FCapacity));
}

} // namespace telvo::manager
