#pragma once

#include "mimic/designer/design_geometry.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <map>

namespace telvo::mimic {

class TFD;

/// Covers a screen while it is designed, so that no click or key reaches a control. It paints the grid, the icons and
/// the selection, and turns the mouse and the keys into the designer's commands.
class TDesignOverlay : public QWidget {
    Q_OBJECT

public:
    explicit TDesignOverlay(TFD& designer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Gesture { None, Insert, Band, Move, Resize };

    /// What the left button does while it is down.
    struct Drag {
        Gesture gesture = Gesture::None;
        QPoint start;
        QPoint end;
        /// Whether the pointer has gone far enough for this to be more than a click.
        bool moved = false;
        /// What was under the pointer, or whose handle was.
        QPointer<TComponent> grabbed;
        const Handle* handle = nullptr;
        /// What is moved or resized, and where it was. The grid is for the first.
        std::vector<std::pair<QPointer<TComponent>, QRect>> places;

        QRect Band() const;
    };

    /// Null unless one control is selected and has a handle there.
    const Handle* HandleAt(QPoint point) const;
    void PressOn(TComponent& component, Qt::KeyboardModifiers modifiers);
    void DragBy(QPoint offset);
    void FinishBand(const Drag& drag, bool adding);
    bool RunKey(const QKeyEvent& key);

    void PaintGrid(QPainter& painter) const;
    void PaintIcon(QPainter& painter, TComponent& component);
    void PaintSelection(QPainter& painter) const;

    TFD& FDesigner;
    Drag FDrag;
    std::map<const TClass*, QIcon> FIcons;
};

} // namespace telvo::mimic
