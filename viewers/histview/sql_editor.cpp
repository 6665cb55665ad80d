#include "viewers/histview/sql_editor.h"

#include "common/status/windows/window_style.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/choosers.h"
#include "platform/ui/message_boxes.h"
#include "viewers/shell/controls.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace telvo::histview {

using namespace viewers;

namespace {
constexpr int MostCharacters = 1024;
constexpr QSize InitialSize(560, 320);
constexpr auto SqlFiles = "SQL files (*.sql)|*.SQL";
} // namespace

TfrmSqlEdit::TfrmSqlEdit(QWidget* parent)
    : QDialog(parent), reSql(Named<QPlainTextEdit>("reSql")), lblFailure(Named<QLabel>("lblFailure"))
{
    setObjectName("frmSqlEdit");
    setWindowTitle("Telvo 7000 Histview - SQL Editor");
    PaintGrey(*this);
    resize(InitialSize);
    lblFailure->setTextFormat(Qt::PlainText);
    lblFailure->setWordWrap(true);
    connect(reSql, &QPlainTextEdit::textChanged, this, &TfrmSqlEdit::KeepToLimit);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addWidget(reSql);
    layout->addWidget(lblFailure);
    layout->addLayout(row);
    FCommands = {
        AddButton(*row, "btnLoad", "&LoadFromDisk", [this] { LoadFromDisk(); }),
        AddButton(*row, "btnSave", "&SaveToDisk", [this] { SaveToDisk(); }),
        AddButton(*row, "btnExecute", "E&xecute Sql", [this] { emit ExecuteWanted(reSql->toPlainText()); }),
    };
    AddButton(*row, "btnClose", "&Close", [this] { close(); });
    ShowFailure({});
}

void TfrmSqlEdit::SetRunning(bool running)
{
    for (QWidget* command : FCommands)
        command->setEnabled(!running);
}

void TfrmSqlEdit::ShowFailure(const QString& text)
{
    lblFailure->setText(text);
    lblFailure->setVisible(!text.isEmpty());
}

void TfrmSqlEdit::KeepToLimit()
{
    const int excess = static_cast<int>(reSql->toPlainText().size()) - MostCharacters;
    if (excess <= 0)
        return;
    // What has just been typed or pasted ends at the cursor.
    QTextCursor cursor = reSql->textCursor();
    const int end = std::max(cursor.position(), excess);
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.joinPreviousEditBlock();
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

void TfrmSqlEdit::LoadFromDisk()
{
    const auto path = ChooseFileToOpen(this, {.filter = SqlFiles});
    if (!path)
        return;
    const Result<QByteArray> bytes = ReadFile(*path);
    const QString text = FromWindows1252(bytes.ValueOr({})).replace("\r\n", "\n");
    if (!bytes)
        ShowError(this, bytes.Message());
    else if (text.size() > MostCharacters) // Cut short, it might still run, and mean something else.
        ShowError(this, FormatText("%s has more than %d characters", *path, MostCharacters));
    else
        reSql->setPlainText(text);
}

void TfrmSqlEdit::SaveToDisk()
{
    const auto path = ChooseFileToSave(this, {.filter = SqlFiles});
    if (!path)
        return;
    if (const Result<> saved = SaveFile(*path, ToWindows1252(reSql->toPlainText().replace("\n", "\r\n"))); !saved)
        ShowError(this, saved.Message());
}

} // namespace telvo::histview
