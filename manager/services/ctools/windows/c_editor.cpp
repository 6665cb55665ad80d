#include "manager/services/ctools/windows/c_editor.h"

#include "manager/base/core/application.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "manager/services/ctools/core/c_source.h"
#include "manager/services/ctools/windows/c_listing.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>

namespace telvo::manager {
namespace {

constexpr int TabColumns = 5;
constexpr QSize FirstSize{760, 560};
constexpr std::chrono::milliseconds ClosePause{100};

FileChoice SourceFiles(const QString& current)
{
    return {.filter = "C Program Files (*.c)|*.c|All Files (*.*)|*.*",
            .defaultExtension = "c",
            .folder = WorkingDirectory(),
            .fileName = current,
            .mustExist = false};
}

QAction* AsButton(QAction* action, Icon icon, const QString& hint)
{
    action->setIcon(IconOf(icon));
    action->setToolTip(hint);
    return action;
}

} // namespace

TfrmCEditor::TfrmCEditor(TOpenUnits& units, PointChooser choosePoint)
    : FUnits(units),
      FChoosePoint(std::move(choosePoint)),
      FChoice{.unitNumber = Settings().database.lastUnit},
      FMemo(Named<TCodeEditor>("memSource", CSyntax(), TabColumns, TCodeEditor::TabKey::InsertsTab))
{
    setObjectName("frmCEditor");
    setWindowTitle("Telvo 7000 C Editor");
    setCentralWidget(FMemo);
    resize(FirstSize);
    MakeCommands();
    const std::optional<UnitRow> row = units.Database().FindUnit(FChoice.unitNumber);
    miSave->setEnabled(row.has_value());
    if (row)
        FMemo->setPlainText(ReadLastCSource(row->dir));
    MakeStatusBar();
}

QAction* TfrmCEditor::Command(const QString& name, const QString& caption, Action action)
{
    auto* command = Named<QAction>(name, caption, this);
    connect(command, &QAction::triggered, this, [this, action] {
        const KeptAlive alive = FLifetime.Keep();
        if (!FConnecting)
            (this->*action)();
    });
    return command;
}

void TfrmCEditor::MakeCommands()
{
    using Self = TfrmCEditor;
    QMenu* file = menuBar()->addMenu("&File");
    QAction* open = AsButton(Command("miOpen", "&Open", &Self::Open), Icon::Open, "Open Program");
    miSave = AsButton(Command("miSave", "&Save", &Self::Save), Icon::Save, "Save Program");
    file->addActions(
        {Command("miNew", "&New", &Self::New), open, miSave, Command("miSaveAs", "Save &As...", &Self::SaveAs)});
    file->addSeparator();
    file->addAction(Command("miPrint", "&Print...", &Self::Print));
    file->addSeparator();
    file->addAction(Command("miClose", "&Close", &Self::Dismiss));

    QMenu* edit = menuBar()->addMenu("&Edit");
    QAction* undo = AsButton(edit->addAction("&Undo", FMemo, &QPlainTextEdit::undo), Icon::Undo, "Undo");
    QAction* redo = AsButton(edit->addAction("&Redo", FMemo, &QPlainTextEdit::redo), Icon::Redo, "Redo");
    edit->addSeparator();
    edit->addAction("Cu&t", FMemo, &QPlainTextEdit::cut);
    edit->addAction("&Copy", FMemo, &QPlainTextEdit::copy);
    QAction* paste = edit->addAction("&Paste", FMemo, &QPlainTextEdit::paste);
    edit->addSeparator();
    edit->addAction(Command("miInsertUAF", "&Insert UAF", &Self::InsertUaf));
    connect(edit, &QMenu::aboutToShow, this, [this, paste] { paste->setEnabled(FMemo->canPaste()); });
    FMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FMemo, &QWidget::customContextMenuRequested, this,
            [this, edit](QPoint point) { edit->popup(FMemo->viewport()->mapToGlobal(point)); });

    QMenu* program = menuBar()->addMenu("&Program");
    QAction* upload = AsButton(Command("miUpload", "&Upload", &Self::Upload), Icon::Upload, "Upload Program");
    QAction* download =
        AsButton(Command("miDownload", "&Download", &Self::Download), Icon::Download, "Download Program");
    program->addActions({Command("miSelectUnit", "&Select Unit", &Self::SelectUnit), upload, download});
    program->addAction("Syntax &Check");
    menuBar()->addMenu("&Help")->addAction(Command("miContents", "&Contents", &Self::ShowHelp));

    QToolBar* buttons = addToolBar("Buttons");
    buttons->setMovable(false);
    buttons->toggleViewAction()->setVisible(false);
    buttons->addActions({open, miSave});
    buttons->addSeparator();
    buttons->addAction(IconOf(Icon::Ok), "Syntax Check Program", this, ShowUnderDevelopment);
    buttons->addActions(
        {upload, download, AsButton(Command("btnStartStop", {}, &Self::RunControl), Icon::Run, "Start/Stop Program")});
    buttons->addSeparator();
    for (const auto& [item, available] :
         {std::pair{undo, &QPlainTextEdit::undoAvailable}, std::pair{redo, &QPlainTextEdit::redoAvailable}}) {
        QAction* button = buttons->addAction(item->icon(), item->toolTip(), item, &QAction::trigger);
        button->setVisible(false);
        item->setEnabled(false);
        connect(FMemo, available, button, &QAction::setVisible);
        connect(FMemo, available, item, &QAction::setEnabled);
    }
}

void TfrmCEditor::MakeStatusBar()
{
    constexpr int PanelWidth = 80;
    lblCaret = ValueLabel("lblCaret");
    lblUnit = ValueLabel("lblUnit");
    lblOnline = ValueLabel("lblOnline");
    lblSize = ValueLabel("lblSize");
    for (QLabel* panel : {lblCaret, lblUnit, lblOnline, lblSize}) {
        panel->setMinimumWidth(PanelWidth);
        statusBar()->addPermanentWidget(panel, panel == lblSize ? 1 : 0);
    }
    connect(FMemo, &QPlainTextEdit::cursorPositionChanged, this, &TfrmCEditor::ShowCaret);
    connect(FMemo, &QPlainTextEdit::cursorPositionChanged, this, &TfrmCEditor::ShowSize);
    connect(FMemo, &QPlainTextEdit::textChanged, this, &TfrmCEditor::ShowSize);
    connect(&FUnits, &TOpenUnits::ListChanged, this, &TfrmCEditor::ShowUnit);
    ShowCaret();
    ShowSize();
    ShowUnit();
}

void TfrmCEditor::ShowCaret()
{
    const QTextCursor caret = FMemo->textCursor();
    lblCaret->setText(QString("%1 : %2").arg(caret.blockNumber() + 1).arg(caret.positionInBlock() + 1));
}

void TfrmCEditor::ShowSize()
{
    const qsizetype size = FMemo->FileText().size();
    lblSize->setText(QString("%1 bytes").arg(size) +
                     (size > MaxCSourceSize ? QString("  *MAX LENGTH EXCEEDED (%1 bytes)*").arg(MaxCSourceSize) : ""));
}

void TfrmCEditor::ShowUnit()
{
    const std::optional<UnitRow> row = FUnits.Database().FindUnit(FChoice.unitNumber);
    // The unit's state in the manager, whoever opened it: one that the editor logs into for uploads only may be
    // online for the operator all the same.
    const POnlineUnit open = FHeld ? FHeld : FUnits.FindOpenUnit(FChoice.unitNumber);
    const bool isOnline = open && open->State() == UnitState::Online;
    lblUnit->setText(row ? row->description : "(none)");
    lblOnline->setText(!row ? "(none)" : isOnline ? "on-line" : "off-line");
}

void TfrmCEditor::New()
{
    FMemo->clear();
    FFileName.clear();
}

void TfrmCEditor::Open()
{
    const std::optional<QString> path = ChooseFileToOpen(this, SourceFiles(FFileName));
    if (!path)
        return;
    if (!FileExists(*path))
        return ShowError(this, "File '" + *path + "' not found.");
    const Result<QByteArray> contents = ReadFile(*path);
    if (!LogFailure(contents))
        return ShowError(this, "Error opening file '" + *path + "'.");
    FMemo->setPlainText(FromWindows1252(*contents));
    FFileName = *path;
    miSave->setEnabled(true);
}

void TfrmCEditor::Save()
{
    if (FFileName.isEmpty())
        SaveAs();
    else
        SaveTo(FFileName);
}

void TfrmCEditor::SaveAs()
{
    if (const std::optional<QString> path = ChooseFileToSave(this, SourceFiles(FFileName)))
        SaveTo(*path);
}

void TfrmCEditor::SaveTo(const QString& path)
{
    if (const Result<> saved = SaveFile(path, ToWindows1252(FMemo->FileText())); !saved)
        return ShowError(this, saved.Message());
    FFileName = path;
    miSave->setEnabled(true);
}

void TfrmCEditor::Print()
{
    const QTextCursor selection = FMemo->textCursor();
    const Result<> printed = PrintListing(
        this, selection.hasSelection() ? selection.selectedText() : FMemo->toPlainText(), FMemo->font(), TabColumns);
    if (!printed)
        ShowError(this, printed.Message());
}

void TfrmCEditor::ShowHelp()
{
    const QString path = WorkingDirectory() + "docs/c_program.hlp";
    if (!OpenHelp(path))
        ShowError(this, "Unable to open " + path + ".");
}

void TfrmCEditor::closeEvent(QCloseEvent* event)
{
    event->accept();
    Dismiss();
}

void TfrmCEditor::Dismiss()
{
    if (std::exchange(FClosed, true))
        return;
    const KeptAlive alive = FLifetime.Keep();
    FLifetime.End();
    for (QDialog* dialog : findChildren<QDialog*>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
    hide();
    ReleaseUnit();
}

TCEditors::TCEditors(TOpenUnits& units, TfrmCEditor::PointChooser choosePoint)
    : FUnits(units), FChoosePoint(std::move(choosePoint))
{
}

TCEditors::~TCEditors()
{
    for (const QPointer<TfrmCEditor>& editor : FEditors)
        delete editor;
}

void TCEditors::OpenEditor()
{
    std::erase(FEditors, nullptr);
    try {
        FEditors.emplace_back(new TfrmCEditor(FUnits, FChoosePoint))->show();
    } catch (const std::exception& exception) {
        AddStatusMessage(1, MessageOf(exception));
        ReportLowResources();
    }
}

void TCEditors::CloseAll()
{
    const std::vector editors(FEditors.rbegin(), FEditors.rend());
    for (const QPointer<TfrmCEditor>& editor : editors) {
        if (editor) {
            editor->Dismiss();
            WaitPumping(ClosePause);
        }
    }
}

} // namespace telvo::manager
