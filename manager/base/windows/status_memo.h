#pragma once

#include "platform/core/clock.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>

#include <optional>
#include <vector>

class QTextLayout;

namespace telvo::manager {

/// Shows the status log's lines from its creation on, and starts afresh after 25,000 characters.
///
/// It looks and reads as a read-only plain text editor: the lines wrap at the width, the newest one is kept in view
/// unless the operator has scrolled away from it, and text can be selected with the mouse, copied, and read by
/// assistive tools. It keeps only the lines' text, though, and lays a line out just while it paints or finds a place
/// in it, since the laid-out glyphs of a whole log cost many times its text.
class TStatusMemo : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QString plainText READ toPlainText)
    Q_PROPERTY(bool readOnly READ isReadOnly CONSTANT)

public:
    /// A place between two characters: the line, and how many of its characters come before the place.
    struct Place {
        int line = 0;
        int column = 0;

        auto operator<=>(const Place&) const = default;
    };

    explicit TStatusMemo(QWidget* parent = nullptr);

    void ClearLog();

    /// The lines, each ended by a line break but the last.
    QString toPlainText() const;
    /// Lines held, and 1 when there is none, as an empty document has one empty block.
    int blockCount() const;
    bool isReadOnly() const { return true; }

    QString SelectedText() const;
    void copy() const;
    void selectAll();

    /// Places counted as characters of `toPlainText`, for assistive tools.
    int OffsetOf(Place place) const;
    Place PlaceAt(int offset) const;
    std::pair<Place, Place> Selection() const;
    void Select(Place anchor, Place cursor);
    /// Where a character is shown, in the viewport's coordinates; empty when it is out of view.
    QRect CharacterRect(Place place) const;
    /// The place nearest a point of the viewport.
    Place PlaceAtPoint(QPoint point) const;
    /// The character under a point of the viewport, if the point is on one.
    std::optional<Place> CharacterAt(QPoint point) const;
    /// Scrolls so that the line shows.
    void ShowLine(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AddLine(const QString& line);
    void AddOne(const QString& text);

    /// Lays a line out at the viewport's width, its first row at the top of the layout.
    void LayOut(QTextLayout& layout, int line) const;
    /// Where a line's rows end, from the top of its first row.
    qreal HeightOf(const QTextLayout& layout) const;
    /// Keeps the rows and the height that a line takes at the viewport's width.
    void Measure(int line);
    /// Measures every line again, keeping the newest line in view or else the line at the top.
    void MeasureAll();
    void UpdateScrollBar();
    bool ShowsNewest() const;
    /// The line of the top row shown.
    int TopLine() const;
    /// The first row of a line, counted over all lines.
    int FirstRowOf(int line) const;
    /// The shown lines from the top, with their layouts placed where they show, until `take` returns false.
    template <typename Take>
    void ForEachShownLine(Take take) const;

    Place WordStart(Place place) const;
    Place WordEnd(Place place) const;
    void ExtendTo(QPoint point);
    void OfferSelection() const;
    /// Tells assistive tools of a new selection or caret.
    void TellSelection();

    std::vector<QString> FLines;
    std::vector<int> FRows;
    /// In pixels, from the same layout that paints: a fallback font can make a row taller than the font's own.
    std::vector<qreal> FHeights;
    qsizetype FCharacters = 0;
    Instant FNextRepaint;
    bool FFollowNewest = true;

    Place FAnchor;
    Place FCursor;
    /// What assistive tools were last told, so that a drag over the same place tells them nothing new.
    Place FToldAnchor;
    Place FToldCursor;
    bool FSelecting = false;
    /// The word chosen by a double click, which a drag then extends word by word.
    std::optional<std::pair<Place, Place>> FWord;
    QElapsedTimer FSinceDoubleClick;
    QPoint FDoubleClickPoint;
    QTimer FAutoScroll;
};

} // namespace telvo::manager
