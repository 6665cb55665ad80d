#pragma once

#include "mimic/controls/control.h"
#include "mimic/instruments/faces.h"
#include "mimic/live/data_component.h"

class QAction;
class QMenu;

namespace telvo::mimic {

/// The base of the strip chart and the gauges: a face above a bottom panel, and a pop-up menu. The face exists only
/// while the screen runs, and has the settings of the moment it was built.
class TCustomActiveX : public TControl, public TDataComponent {
    TELVO_PUBLISHED

protected:
    enum class Command { Print, Copy, Force, UnForce, Pan, Zoom, Pause, Clear };

    TCustomActiveX(QSize size, Kind kind, const QString& hint, const Caption& title);

    void Paint(QPainter& painter) final;
    void MouseDown(Qt::MouseButton button) override;

    virtual int PanelHeight() const = 0;
    /// Both only while the screen runs.
    virtual void PaintFace(QPainter& painter, const QRect& area) const = 0;
    virtual void PaintPanel(QPainter& painter, const QRect& area) const;
    /// Draws the title while the screen is designed.
    virtual void PaintPlaceholder(QPainter& painter) const = 0;
    QString TitleOr(const QString& placeholder) const { return FTitle.text.isEmpty() ? placeholder : FTitle.text; }

    /// For the commands after `Copy`: whether it has them, and doing them.
    virtual bool Offers(Command command) const = 0;
    virtual void Execute(Command command) = 0;
    virtual bool IsPaused() const { return false; }

    Caption FTitle;
    TColor FBackGndColor = clYellow;

private:
    void AddMenuItem(QMenu& menu, Command command, const QString& text);
    void Print();
};

/// Makes the three instruments known by their names.
void RegisterInstruments();

} // namespace telvo::mimic
