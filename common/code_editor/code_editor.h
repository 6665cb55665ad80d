#pragma once

#include "common/code_editor/highlighter.h"

#include <QPlainTextEdit>

namespace telvo {

/// A plain text editor for programs: fixed pitch, coloured syntax, and line numbers, a click on which selects the line.
class TCodeEditor : public QPlainTextEdit {
public:
    enum class TabKey { InsertsTab, InsertsSpaces };

    TCodeEditor(Syntax syntax, int tabColumns, TabKey tabKey, QWidget* parent = nullptr);

    /// Both count from 1.
    void GoTo(int line, int column);
    /// Exactly as typed or loaded, but with CR LF between the lines.
    QString FileText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceGutter();
    void PaintGutter();

    QWidget* FGutter;
    int FTabColumns;
    TabKey FTabKey;
};

} // namespace telvo
