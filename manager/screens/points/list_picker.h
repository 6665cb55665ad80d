#pragma once

#include "manager/screens/frame/screen.h"

#include <QGroupBox>

#include <functional>
#include <vector>

class QListWidget;

namespace telvo::manager {

enum class Diagnostics { Offered, Omitted };

/// Edits an ordered list of data points, within a screen. Its title is that of the group, "Select UAFs" at first.
class TfrmUAFSelector : public QGroupBox {
    Q_OBJECT

public:
    /// `commit` is what the Commit button does; it may wait or ask.
    TfrmUAFSelector(TUnitScreen& screen, int capacity, Diagnostics diagnostics, const QString& commitHint,
                    std::function<void()> commit);

    /// Replaces the list by the points of these codes, skipping the unknown ones, and clears `Changed`.
    void SetCodes(const std::vector<std::int32_t>& codes);
    /// `SetCodes` with a block of registers, up to the first that holds 0.
    void Load(reg::Family block);
    /// Writes the codes, then 0 to the rest of the block, and clears `Changed`. Nothing below `Programming`.
    void Store(reg::Family block);

    std::vector<std::int32_t> Codes() const;
    bool Changed() const { return FChanged; }
    void ClearChanged() { FChanged = false; }
    /// For `CloseQuery`: asks about a changed list, commits on Yes, and is false on Cancel.
    bool ConfirmClose(const QString& question);

    /// For a screen that keeps more with each line: an item takes its data along when it moves. `Qt::UserRole` is
    /// taken.
    QListWidget& SelectedList() const { return *lstSelected; }

signals:
    /// The operator has added, removed or moved lines.
    void Edited();

private:
    QLayout* BuildButtons();
    void ListSource();
    void Add();
    void Move(int row);
    void NoteEdit();
    void ShowState();

    TUnitScreen& FScreen;
    const int FCapacity;
    const std::function<void()> FCommit;
    bool FChanged = false;
    QComboBox* cboSource;
    QListWidget* lstAvailable;
    QListWidget* lstSelected;
    QLabel* lblSlots;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnRemoveAll = nullptr;
};

} // namespace telvo::manager
