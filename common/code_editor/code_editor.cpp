#include "common/code_editor/code_editor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

namespace telvo {

namespace {

constexpr int FontPoints = 10;
constexpr int GutterPadding = 5;
constexpr int FewestDigits = 3;

} // namespace

TCodeEditor::TCodeEditor(Syntax syntax, int tabColumns, TabKey tabKey, QWidget* parent)
    : QPlainTextEdit(parent), FGutter(new QWidget(this)), FTabColumns(tabColumns), FTabKey(tabKey)
{
    QFont font("Courier New", FontPoints);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setLineWrapMode(NoWrap);
    setTabStopDistance(QFontMetricsF(font).horizontalAdvance(' ') * tabColumns);
    new THighlighter(document(), std::move(syntax));

    FGutter->installEventFilter(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &TCodeEditor::PlaceGutter);
    connect(this, &QPlainTextEdit::updateRequest, FGutter, [this] { FGutter->update(); });
    PlaceGutter();
}

void TCodeEditor::GoTo(int line, int column)
{
    const QTextBlock block = document()->findBlockByNumber(std::clamp(line, 1, blockCount()) - 1);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::clamp(column, 1, block.length()) - 1);
    setTextCursor(cursor);
}

QString TCodeEditor::FileText() const
{
    return document()->toRawText().replace(QChar::ParagraphSeparator, "\r\n").replace(QChar::LineSeparator, "\r\n");
}

void TCodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    PlaceGutter();
}

void TCodeEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && FTabKey == TabKey::InsertsSpaces && !isReadOnly())
        insertPlainText(QString(FTabColumns - textCursor().positionInBlock() % FTabColumns, ' '));
    else
        QPlainTextEdit::keyPressEvent(event);
}

bool TCodeEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FGutter && event->type() == QEvent::Paint) {
        PaintGutter();
        return true;
    }
    if (watched == FGutter && event->type() == QEvent::MouseButtonPress) {
        QTextCursor cursor = cursorForPosition({0, static_cast<QMouseEvent*>(event)->pos().y()});
        cursor.select(QTextCursor::LineUnderCursor);
        setTextCursor(cursor);
        return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void TCodeEditor::PlaceGutter()
{
    const int digits = std::max<int>(QString::number(blockCount()).size(), FewestDigits);
    const int width = digits * fontMetrics().horizontalAdvance('9') + 2 * GutterPadding;
    setViewportMargins(width, 0, 0, 0);
    FGutter->setGeometry(QRect(contentsRect().topLeft(), QSize(width, contentsRect().height())));
}

void TCodeEditor::PaintGutter()
{
    QPainter painter(FGutter);
    painter.fillRect(FGutter->rect(), palette().window());
    painter.setPen(Qt::darkGray);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
        if (top > FGutter->height())
            break;
        painter.drawText(0, top, FGutter->width() - GutterPadding, fontMetrics().height(), Qt::AlignRight,
                         QString::number(block.blockNumber() + 1));
    }
}

} // namespace telvo
