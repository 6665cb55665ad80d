#pragma once

#include "common/code_editor/code_editor.h"
#include "manager/base/windows/lifetime.h"
#include "manager/services/ctools/windows/c_select.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

namespace telvo::manager {

class TfrmCStart;

/// Edits the C program of a unit, and moves it there and back. It deletes itself once it has closed.
///
/// c_editor.cpp has the window and its files, c_editor_unit.cpp all that needs the unit.
class TfrmCEditor : public QMainWindow {
    Q_OBJECT

public:
    /// Gives the chosen data point as "I,0,3", or nothing.
    using PointChooser = std::function<QString(QWidget* parent, const POnlineUnit& unit)>;

    /// Starts with the unit that was chosen last, and the source last uploaded to that.
    TfrmCEditor(TOpenUnits& units, PointChooser choosePoint);

    /// Closes it with all its dialogs, and releases its unit, which pumps.
    void Dismiss();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Action = void (TfrmCEditor::*)();

    void MakeCommands();
    void MakeStatusBar();
    QAction* Command(const QString& name, const QString& caption, Action action);
    void ShowCaret();
    void ShowSize();
    void ShowUnit();

    void New();
    void Open();
    void Save();
    void SaveAs();
    void SaveTo(const QString& path);
    void Print();
    void ShowHelp();

    void SelectUnit();
    /// Null when no unit was chosen or it cannot be opened.
    std::shared_ptr<TOnlineUnit> UnitForTransfer();
    bool HasUnit() const;
    void OpenUnit();
    void ReleaseUnit();
    void TransferEnded();
    /// Has `ended` called when the dialog has closed, and deletes that once the returned hold is gone too.
    [[nodiscard]] KeptAlive Follow(QDialog& dialog, std::function<void()> ended);
    void Upload();
    std::optional<QStringList> ParseVariables(const QString& source);
    void Download();
    void RunControl();
    void InsertUaf();

    TOpenUnits& FUnits;
    const PointChooser FChoosePoint;
    TLifetime FLifetime{*this};
    CUnitChoice FChoice;
    /// While it counts a session of ours.
    POnlineUnit FHeld;
    QString FFileName;
    QPointer<TfrmCStart> FControl;
    /// No command may start inside the connect's wait, for it would count a second session.
    bool FConnecting = false;
    bool FClosed = false;
    TCodeEditor* FMemo;
    QAction* miSave = nullptr;
    QLabel* lblCaret = nullptr;
    QLabel* lblUnit = nullptr;
    QLabel* lblOnline = nullptr;
    QLabel* lblSize = nullptr;
};

/// The editors that are open.
class TCEditors : public QObject {
public:
    TCEditors(TOpenUnits& units, TfrmCEditor::PointChooser choosePoint);
    ~TCEditors() override;

    void OpenEditor();
    /// The newest first. Pumps.
    void CloseAll();

private:
    TOpenUnits& FUnits;
    const TfrmCEditor::PointChooser FChoosePoint;
    std::vector<QPointer<TfrmCEditor>> FEditors;
};

} // namespace telvo::manager
