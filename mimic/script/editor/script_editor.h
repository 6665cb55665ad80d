#pragma once

#include "common/code_editor/code_editor.h"
#include "mimic/script/editor/languages.h"
#include "platform/ui/choosers.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace telvo::mimic {

/// Edits one script file.
class TfrmScriptEdit : public QDialog {
public:
    TfrmScriptEdit(TLanguage language, const QString& fileName, QWidget* parent);
    ~TfrmScriptEdit() override;

    /// While one is, scripts take no requests.
    static bool IsOpen();
    /// The file that was last loaded or saved.
    const QString& FileName() const { return FFileName; }

    /// Offers to save first, and stays open if that is wanted and does not happen.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnLoadClick();
    void btnSaveClick();
    void btnSyntaxCheckClick();
    void btnHelpClick();
    void Load(const QString& path);
    void TakeFile(const QString& path);
    FileChoice Choice(const QString& title) const;

    const LanguageTraits& FLanguage;
    QString FFileName;
    TCodeEditor* DCMemo;
    QLabel* lblError;
    QPushButton* btnHelp;
};

} // namespace telvo::mimic
