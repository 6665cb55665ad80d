#pragma once

#include "ladder/editor/shell/main_window.h"
#include "tests/gui/driver.h"
#include "tests/ladder/fixtures/sheet_points.h"

#include <gtest/gtest.h>

#include <optional>

namespace telvo::ladder {

/// Creates the unit table, with two units of one name: 7 and 12 are both "Tank".
void CreateUnitTable();

/// Puts the assembler into the program folder, for it does not lie beside the test program.
void InstallAssembler();

/// Sets `keys` ("Name=value" lines) in the editor's section of the settings, and keeps the rest.
void WriteEditorSettings(const QByteArray& keys);

/// The whole editor in the test's process, worked by mouse and keys.
class EditorTest : public testing::Test {
protected:
    /// Confirms the program mode window: off line, or with the unit 12.
    void Start(bool onLine, const QString& file = {}, const QByteArray& settings = {});

    TProgramView& View() { return window->Workspace().Active()->View(); }
    TLadderProgram& Program() { return View().Program(); }
    TRung& Rung(int index) { return *Program().Rungs().at(index); }

    SheetPoints Points();
    QPoint At(const TLadderObject& object) { return Points().At(object); }
    QPoint At(const TLadderObject& instruction, Label label) { return Points().At(instruction, label); }
    QPoint AtRung(int index) { return Points().AtRung(index); }

    void DragFromPalette(const QString& button, QPoint to) { ladder::DragFromPalette(main, view, button, to); }
    void Enter(const QString& text) { EnterLabel(view, text); }
    void EditLabel(const TLadderObject& instruction, Label label, const QString& text);

    test::TGui gui;
    TEditorState state;
    std::optional<TfrmMain> window;
    const test::TControl main = gui["frmMain"];
    const test::TControl view = main["ProgramView"];
};

} // namespace telvo::ladder
