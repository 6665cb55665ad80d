#include "manager/base/windows/status_memo.h"

#include "manager/base/core/status_log.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QWheelEvent>

#include <cmath>

namespace telvo::manager {

namespace {
constexpr qsizetype MostCharacters = 25000;
constexpr std::chrono::milliseconds RepaintInterval{50};
/// Around the text, as a text document keeps it.
constexpr qreal Margin = 4;
constexpr std::chrono::milliseconds AutoScrollInterval{50};
/// What one step of a mouse wheel turns, in eighths of a degree; Ctrl and a step zoom by a point.
constexpr qreal WheelStep = 120;

/// As an editor gives its plain text: a line separator as a line break, a no-break space as a space.
QString AsPlainText(QString text)
{
    for (QChar& character : text) {
        if (character == QChar::LineSeparator)
            character = u'\n';
        else if (character == QChar::Nbsp)
            character = u' ';
    }
    return text;
}

/// Where a row of a layout begins to show when the rows above it are scrolled away: where the row before it ends,
/// as an editor places it.
qreal RowTop(const QTextLayout& layout, int row)
{
    return row > 0 ? layout.lineAt(row - 1).naturalTextRect().bottom() : 0;
}

/// Tells assistive tools the memo's text, its selection and where its characters are, as for a read-only editor.
class TAccessibleStatusMemo : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TAccessibleStatusMemo(TStatusMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Memo()->toPlainText() : QAccessibleWidget::text(kind);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        const auto [from, to] = Memo()->Selection();
        if (index == 0 && from != to) {
            *start = Memo()->OffsetOf(from);
            *end = Memo()->OffsetOf(to);
        }
    }
    int selectionCount() const override
    {
        const auto [from, to] = Memo()->Selection();
        return from == to ? 0 : 1;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int /*index*/) override
    {
        const TStatusMemo::Place at = Memo()->PlaceAt(cursorPosition());
        Memo()->Select(at, at);
    }
    void setSelection(int /*index*/, int start, int end) override
    {
        Memo()->Select(Memo()->PlaceAt(start), Memo()->PlaceAt(end));
    }
    int cursorPosition() const override { return Memo()->OffsetOf(Memo()->Selection().second); }
    void setCursorPosition(int position) override { setSelection(0, position, position); }
    QString text(int start, int end) const override { return Memo()->toPlainText().mid(start, end - start); }
    int characterCount() const override { return int(Memo()->toPlainText().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect place = Memo()->CharacterRect(Memo()->PlaceAt(offset));
        return place.isEmpty() ? place : place.translated(Memo()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const std::optional<TStatusMemo::Place> place = Memo()->CharacterAt(Memo()->viewport()->mapFromGlobal(point));
        return place ? Memo()->OffsetOf(*place) : -1;
    }
    void scrollToSubstring(int start, int /*end*/) override { Memo()->ShowLine(Memo()->PlaceAt(start).line); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = qMax(offset, characterCount());
        return {};
    }

private:
    TStatusMemo* Memo() const { return static_cast<TStatusMemo*>(widget()); }
};

QAccessibleInterface* AccessibleStatusMemo(const QString& /*key*/, QObject* object)
{
    // The exact class: another widget derived from it would speak for itself.
    if (object && object->metaObject() == &TStatusMemo::staticMetaObject)
        return new TAccessibleStatusMemo(static_cast<TStatusMemo*>(object));
    return nullptr;
}

} // namespace

TStatusMemo::TStatusMemo(QWidget* parent) : QAbstractScrollArea(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleStatusMemo);
        return true;
    }();
    Q_UNUSED(accessible);

    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setCursor(Qt::IBeamCursor);
    FAutoScroll.setInterval(AutoScrollInterval);
    connect(&FAutoScroll, &QTimer::timeout, this, [this] {
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        if (!FSelecting || viewport()->rect().contains(point))
            FAutoScroll.stop();
        else
            ExtendTo(point);
    });
    connect(&ScreenLog(), &TScreenLog::LineAdded, this, &TStatusMemo::AddLine);
}

void TStatusMemo::ClearLog()
{
    if (QAccessible::isActive() && !FLines.empty()) {
        QAccessibleTextRemoveEvent removed(this, 0, toPlainText());
        QAccessible::updateAccessibility(&removed);
    }
    FLines.clear();
    FRows.clear();
    FHeights.clear();
    FCharacters = 0;
    FAnchor = FCursor = {};
    FWord.reset();
    FFollowNewest = true;
    TellSelection();
    UpdateScrollBar();
    viewport()->update();
}

QString TStatusMemo::toPlainText() const
{
    QString text;
    qsizetype size = 0;
    for (const QString& line : FLines)
        size += line.size() + 1;
    text.reserve(size);
    for (std::size_t line = 0; line < FLines.size(); ++line) {
        if (line > 0)
            text += u'\n';
        text += FLines[line];
    }
    return AsPlainText(text);
}

int TStatusMemo::blockCount() const
{
    return qMax(1, int(FLines.size()));
}

void TStatusMemo::AddLine(const QString& line)
{
    if (FCharacters > MostCharacters)
        ClearLog();
    const bool follow = ShowsNewest();
    const std::size_t first = FLines.size();

    // A line break in the text begins another line, as in an editor.
    qsizetype from = 0;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar character = line[at];
        if (character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator) {
            AddOne(line.sliced(from, at - from));
            if (character == u'\r' && at + 1 < line.size() && line[at + 1] == u'\n')
                ++at;
            from = at + 1;
        }
    }
    AddOne(line.sliced(from));
    FCharacters += line.size();

    UpdateScrollBar();
    if (follow)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (QAccessible::isActive()) {
        // What was inserted as it now reads, its line breaks each one character, whichever they were.
        int offset = 0;
        for (std::size_t before = 0; before < first; ++before)
            offset += int(FLines[before].size()) + 1;
        QString text;
        for (std::size_t added = first; added < FLines.size(); ++added)
            text += (added > 0 ? "\n" : "") + FLines[added];
        QAccessibleTextInsertEvent inserted(this, qMax(0, offset - 1), AsPlainText(text));
        QAccessible::updateAccessibility(&inserted);
    }

    // The caller may be about to block, so the line is painted now; but a burst is not painted line by line.
    if (Clock::HasPassed(FNextRepaint)) {
        viewport()->repaint();
        FNextRepaint = Clock::After(RepaintInterval);
    } else {
        viewport()->update();
    }
}

void TStatusMemo::AddOne(const QString& text)
{
    FLines.push_back(text);
    FRows.push_back(1);
    FHeights.push_back(0);
    Measure(int(FLines.size()) - 1);
}

void TStatusMemo::LayOut(QTextLayout& layout, int line) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setText(FLines[line]);
    layout.setFont(font());
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    const qreal width = qMax<qreal>(viewport()->width() - 2 * Margin, 1);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(width);
        row.setPosition(QPointF(Margin, height));
        height += row.height();
        if (row.leading() < 0)
            height += std::ceil(row.leading());
    }
    layout.endLayout();
}

qreal TStatusMemo::HeightOf(const QTextLayout& layout) const
{
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.isValid() ? last.y() + last.height() : QFontMetricsF(font()).lineSpacing();
}

void TStatusMemo::Measure(int line)
{
    QTextLayout layout;
    LayOut(layout, line);
    FRows[line] = qMax(1, layout.lineCount());
    FHeights[line] = HeightOf(layout);
}

void TStatusMemo::MeasureAll()
{
    const bool follow = ShowsNewest();
    const int top = TopLine();
    for (std::size_t line = 0; line < FLines.size(); ++line)
        Measure(int(line));
    UpdateScrollBar();
    verticalScrollBar()->setValue(follow ? verticalScrollBar()->maximum() : FirstRowOf(top));
}

/// As an editor counts: in rows, the last step showing the last row with as many before it as fit.
void TStatusMemo::UpdateScrollBar()
{
    int rows = 0;
    for (const int count : FRows)
        rows += count;
    const qreal visible = viewport()->height() - Margin - 1;
    qreal height = Margin;
    int shown = 0;
    for (int line = int(FLines.size()) - 1; line >= 0; --line) {
        if (height + FHeights[line] > visible) {
            // Of the line that does not fit whole, the rows at its end that do.
            QTextLayout layout;
            LayOut(layout, line);
            int hidden = 0;
            while (hidden < FRows[line] && height + FHeights[line] - RowTop(layout, hidden) > visible)
                ++hidden;
            shown += FRows[line] - hidden;
            break;
        }
        height += FHeights[line];
        shown += FRows[line];
    }
    verticalScrollBar()->setRange(0, qMax(0, rows - shown));
    verticalScrollBar()->setPageStep(qMax(1, shown));
}

bool TStatusMemo::ShowsNewest() const
{
    return FFollowNewest || verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

int TStatusMemo::TopLine() const
{
    int row = verticalScrollBar()->value();
    int line = 0;
    while (line + 1 < int(FLines.size()) && row >= FRows[line])
        row -= FRows[line++];
    return line;
}

int TStatusMemo::FirstRowOf(int line) const
{
    int first = 0;
    for (int before = 0; before < line && before < int(FRows.size()); ++before)
        first += FRows[before];
    return first;
}

template <typename Take>
void TStatusMemo::ForEachShownLine(Take take) const
{
    int row = verticalScrollBar()->value();
    std::size_t line = 0;
    while (line < FLines.size() && row >= FRows[line])
        row -= FRows[line++];
    qreal top = row == 0 && line == 0 ? Margin : 0;
    for (bool first = true; line < FLines.size(); ++line, first = false) {
        QTextLayout layout;
        LayOut(layout, int(line));
        if (first && row > 0 && row < layout.lineCount())
            top -= RowTop(layout, row);
        const qreal height = HeightOf(layout);
        if (!take(int(line), layout, top, height) || top + height >= viewport()->height())
            return;
        top += height;
    }
}

void TStatusMemo::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const auto [from, to] = Selection();
    QTextCharFormat selected;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    QStyleOption option;
    option.initFrom(this);
    if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this))
        selected.setProperty(QTextFormat::FullWidthSelection, true);

    ForEachShownLine([&](int line, QTextLayout& layout, qreal top, qreal /*height*/) {
        QList<QTextLayout::FormatRange> selections;
        if (from != to && from.line <= line && line <= to.line) {
            // A selection that goes on past the line takes its break too.
            const int start = line == from.line ? from.column : 0;
            const int end = line == to.line ? to.column : int(FLines[line].size()) + 1;
            if (end > start)
                selections.append({start, end - start, selected});
        }
        layout.draw(&painter, QPointF(0, top), selections);
        return true;
    });
}

void TStatusMemo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only the width changes where the lines wrap; the height changes only how many rows fit.
    if (event->size().width() != event->oldSize().width()) {
        MeasureAll();
        return;
    }
    const bool follow = ShowsNewest();
    UpdateScrollBar();
    if (follow)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TStatusMemo::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        MeasureAll();
        viewport()->update();
    }
}

void TStatusMemo::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    FFollowNewest = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    viewport()->update();
}

void TStatusMemo::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (FFollowNewest)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TStatusMemo::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TStatusMemo::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TStatusMemo::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::ShiftModifier)) {
        bar->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                                  : QAbstractSlider::SliderPageStepAdd);
    } else if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) {
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier) {
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TStatusMemo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Place place = PlaceAtPoint(event->position().toPoint());
    const bool thirdClick =
        FSinceDoubleClick.isValid() && FSinceDoubleClick.elapsed() < QApplication::doubleClickInterval() &&
        (event->position().toPoint() - FDoubleClickPoint).manhattanLength() < QApplication::startDragDistance();
    FSinceDoubleClick.invalidate();
    FWord.reset();
    if (thirdClick && !FLines.empty()) {
        // The whole line, and its break.
        FAnchor = {place.line, 0};
        FCursor = place.line + 1 < int(FLines.size()) ? Place{place.line + 1, 0}
                                                      : Place{place.line, int(FLines[place.line].size())};
    } else if (event->modifiers() & Qt::ShiftModifier) {
        FCursor = place;
    } else {
        FAnchor = FCursor = place;
    }
    FSelecting = true;
    TellSelection();
    viewport()->update();
}

void TStatusMemo::mouseMoveEvent(QMouseEvent* event)
{
    if (!FSelecting || !(event->buttons() & Qt::LeftButton))
        return;
    ExtendTo(event->position().toPoint());
    // Held beyond the edge, the view goes on scrolling and the selection with it.
    if (!viewport()->rect().contains(event->position().toPoint()))
        FAutoScroll.start();
}

void TStatusMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !FSelecting)
        return;
    FSelecting = false;
    FAutoScroll.stop();
    OfferSelection();
}

void TStatusMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || FLines.empty())
        return;
    const Place place = PlaceAtPoint(event->position().toPoint());
    FWord = {WordStart(place), WordEnd(place)};
    FAnchor = FWord->first;
    FCursor = FWord->second;
    FSelecting = true;
    FSinceDoubleClick.start();
    FDoubleClickPoint = event->position().toPoint();
    TellSelection();
    viewport()->update();
}

void TStatusMemo::wheelEvent(QWheelEvent* event)
{
    // With the control key the wheel zooms, as in a read-only editor, a step of the wheel a point.
    if (event->modifiers() & Qt::ControlModifier) {
        QFont zoomed = font();
        const qreal size = zoomed.pointSizeF() + event->angleDelta().y() / WheelStep;
        if (size > 0) {
            zoomed.setPointSizeF(size);
            setFont(zoomed);
        }
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TStatusMemo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const auto [from, to] = Selection();
    QAction* copying = menu.addAction(QIcon::fromTheme("edit-copy"),
                                      "&Copy\t" + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText),
                                      this, &TStatusMemo::copy);
    copying->setObjectName("edit-copy");
    copying->setEnabled(from != to);
    menu.addSeparator();
    QAction* all =
        menu.addAction(QIcon::fromTheme("edit-select-all"),
                       "Select All\t" + QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText), this,
                       &TStatusMemo::selectAll);
    all->setObjectName("select-all");
    all->setEnabled(!FLines.empty());
    menu.exec(event->globalPos());
}

void TStatusMemo::ExtendTo(QPoint point)
{
    QScrollBar* bar = verticalScrollBar();
    if (point.y() < 0)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() >= viewport()->height())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const Place place = PlaceAtPoint(point);
    if (FWord) {
        // From a double click the selection grows by whole words, keeping the first one.
        if (place < FWord->first) {
            FAnchor = FWord->second;
            FCursor = WordStart(place);
        } else {
            FAnchor = FWord->first;
            FCursor = qMax(FWord->second, WordEnd(place));
        }
    } else {
        FCursor = place;
    }
    TellSelection();
    viewport()->update();
}

void TStatusMemo::OfferSelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && FAnchor != FCursor)
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

void TStatusMemo::TellSelection()
{
    if (FAnchor == FToldAnchor && FCursor == FToldCursor)
        return;
    // A caret that moves without selecting is a move, not a selection.
    const bool selectionChanged =
        (FAnchor != FCursor || FToldAnchor != FToldCursor) &&
        Selection() != std::pair{qMin(FToldAnchor, FToldCursor), qMax(FToldAnchor, FToldCursor)};
    FToldAnchor = FAnchor;
    FToldCursor = FCursor;
    if (!QAccessible::isActive())
        return;
    const int cursor = OffsetOf(FCursor);
    if (selectionChanged) {
        const auto [from, to] = Selection();
        QAccessibleTextSelectionEvent selection(this, OffsetOf(from), OffsetOf(to));
        selection.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&selection);
    } else {
        QAccessibleTextCursorEvent moved(this, cursor);
        QAccessible::updateAccessibility(&moved);
    }
}

QString TStatusMemo::SelectedText() const
{
    const auto [from, to] = Selection();
    if (from == to)
        return {};
    const int start = OffsetOf(from);
    return toPlainText().mid(start, OffsetOf(to) - start);
}

void TStatusMemo::copy() const
{
    if (FAnchor != FCursor)
        QGuiApplication::clipboard()->setText(SelectedText());
}

void TStatusMemo::selectAll()
{
    if (FLines.empty())
        return;
    Select({0, 0}, {int(FLines.size()) - 1, int(FLines.back().size())});
    OfferSelection();
}

int TStatusMemo::OffsetOf(Place place) const
{
    int offset = 0;
    for (int line = 0; line < place.line && line < int(FLines.size()); ++line)
        offset += int(FLines[line].size()) + 1;
    return offset + place.column;
}

TStatusMemo::Place TStatusMemo::PlaceAt(int offset) const
{
    offset = qMax(0, offset);
    for (int line = 0; line < int(FLines.size()); ++line) {
        const int size = int(FLines[line].size());
        if (offset <= size)
            return {line, offset};
        offset -= size + 1;
    }
    return FLines.empty() ? Place{} : Place{int(FLines.size()) - 1, int(FLines.back().size())};
}

std::pair<TStatusMemo::Place, TStatusMemo::Place> TStatusMemo::Selection() const
{
    return {qMin(FAnchor, FCursor), qMax(FAnchor, FCursor)};
}

void TStatusMemo::Select(Place anchor, Place cursor)
{
    const auto valid = [&](Place place) {
        const Place end = PlaceAt(INT_MAX);
        return place > end ? end : Place{place.line, qBound(0, place.column, int(FLines[place.line].size()))};
    };
    FWord.reset();
    FAnchor = FLines.empty() ? Place{} : valid(anchor);
    FCursor = FLines.empty() ? Place{} : valid(cursor);
    TellSelection();
    viewport()->update();
}

QRect TStatusMemo::CharacterRect(Place place) const
{
    QRect found;
    ForEachShownLine([&](int line, QTextLayout& layout, qreal top, qreal /*height*/) {
        if (line < place.line)
            return true;
        if (line == place.line) {
            const QTextLine row = layout.lineForTextPosition(place.column);
            if (row.isValid()) {
                const qreal left = row.cursorToX(place.column);
                const qreal right = place.column < int(FLines[line].size()) ? row.cursorToX(place.column + 1) : left;
                found = QRectF(left, top + row.y(), qMax<qreal>(right - left, 1), row.height()).toAlignedRect();
            }
        }
        return false;
    });
    return found;
}

TStatusMemo::Place TStatusMemo::PlaceAtPoint(QPoint point) const
{
    Place found = PlaceAt(INT_MAX);
    bool any = false;
    ForEachShownLine([&](int line, QTextLayout& layout, qreal top, qreal height) {
        if (!any && point.y() < top) {
            // Above the first line shown: its beginning.
            found = {line, 0};
            return false;
        }
        any = true;
        found = {line, int(FLines[line].size())};
        if (point.y() >= top + height)
            return true;
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine row = layout.lineAt(index);
            if (point.y() < top + row.y() + row.height() || index + 1 == layout.lineCount()) {
                found.column = row.xToCursor(point.x());
                break;
            }
        }
        return false;
    });
    return found;
}

std::optional<TStatusMemo::Place> TStatusMemo::CharacterAt(QPoint point) const
{
    std::optional<Place> found;
    if (!viewport()->rect().contains(point))
        return found;
    ForEachShownLine([&](int line, QTextLayout& layout, qreal top, qreal height) {
        if (point.y() < top)
            return false;
        if (point.y() >= top + height)
            return true;
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine row = layout.lineAt(index);
            const QRectF text = row.naturalTextRect().translated(0, top);
            if (point.y() >= top + row.y() && point.y() < top + row.y() + row.height() && point.x() >= text.left() &&
                point.x() < text.right()) {
                found = Place{line, row.xToCursor(point.x(), QTextLine::CursorOnCharacter)};
                break;
            }
        }
        return false;
    });
    return found;
}

void TStatusMemo::ShowLine(int line)
{
    const int first = FirstRowOf(line);
    QScrollBar* bar = verticalScrollBar();
    const int rows = line < int(FRows.size()) ? FRows[line] : 1;
    if (first < bar->value())
        bar->setValue(first);
    else if (first + rows > bar->value() + bar->pageStep())
        bar->setValue(first + rows - bar->pageStep());
}

TStatusMemo::Place TStatusMemo::WordStart(Place place) const
{
    const QString& text = FLines[place.line];
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(place.column);
    if (!(finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)))
        finder.toPreviousBoundary();
    return {place.line, int(qMax<qsizetype>(0, finder.position()))};
}

TStatusMemo::Place TStatusMemo::WordEnd(Place place) const
{
    const QString& text = FLines[place.line];
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(place.column);
    if (!(finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem)))
        finder.toNextBoundary();
    const qsizetype end = finder.position();
    return {place.line, int(end < 0 ? text.size() : end)};
}

} // namespace telvo::manager
