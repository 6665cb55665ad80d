#pragma once

#include "mimic/controls/graphics.h"
#include "mimic/model/component.h"

#include <QRect>
#include <QWidget>

#include <optional>

class QAccessibleInterface;
class QPainter;

namespace telvo::mimic {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

/// A component that shows. It owns a plain widget, which hands painting and the mouse back to it.
class TControl : public TComponent {
    TELVO_PUBLISHED

public:
    enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

    ~TControl() override;

    QWidget& Widget() const { return *FWidget; }

    /// In the parent's coordinates.
    QRect Bounds() const { return FBounds; }
    int Width() const { return FBounds.width(); }
    int Height() const { return FBounds.height(); }
    /// Constraints, automatic sizes and alignment may overrule it.
    void SetBounds(const QRect& bounds);
    void SetSize(int width, int height) { SetBounds({FBounds.topLeft(), QSize(width, height)}); }

    void SetAlign(TAlign align);
    TColor Color() const { return FParentColor && FParent ? FParent->Color() : FColor; }
    void SetColor(TColor color);
    bool IsVisible() const { return FVisible; }
    void SetVisible(bool visible);
    void SetHint(const QString& hint, bool show = true);

    TFont Font;
    TSizeConstraints Constraints;

    TControl* Parent() const { return FParent; }
    /// The rearmost first.
    const std::vector<TControl*>& Controls() const { return FControls; }
    /// Whether a control of that class can be put inside this one.
    virtual bool Accepts(const TClass& /*type*/) const { return false; }
    TComponent* ParentComponent() const override { return FParent; }
    /// Throws an `Exception` for a parent that does not accept this control.
    void SetParentComponent(TComponent* parent) override;
    std::vector<TComponent*> ChildComponents() const override { return {FControls.begin(), FControls.end()}; }

    /// Whether a running screen keeps it in front of the others.
    virtual bool StaysOnTop() const { return false; }
    /// An instrument builds what it needs for the screen's present mode.
    virtual void RebuildControl() {}
    /// The value that it paints, as assistive tools read it beside its name; none where it paints no value.
    virtual QString AccessibleValue() const { return {}; }
    /// What assistive tools call it where it paints a title of its own; else the widget's accessible name, or the
    /// component's name.
    virtual QString AccessibleName() const { return {}; }

    void SetName(const QString& name) override;
    /// Repaints, and applies `FitSize`.
    void Changed() override;
    void Loaded() override;
    bool KeepsProperty(const QString& name) const override;

protected:
    explicit TControl(QSize size, Kind kind = Kind::None);

    /// The painter comes with the control's font, and a pen in the font's colour.
    virtual void Paint(QPainter& /*painter*/) {}
    /// Never called while designing. Both run under a `THold`.
    virtual void MouseDown(Qt::MouseButton /*button*/) {}
    virtual void MouseUp(Qt::MouseButton /*button*/) {}
    /// Sees every event of the widget first; true when it has dealt with it.
    virtual bool HandleEvent(QEvent& /*event*/) { return false; }
    /// The bounds to take when `wanted` are asked for. Not called while loading.
    virtual QRect FitSize(const QRect& wanted) const { return wanted; }
    /// Gives the widget its bounds.
    virtual void PlaceWidget(const QRect& bounds) { FWidget->setGeometry(bounds); }
    virtual void Resized() {}
    /// A control came into this one, left it, or changed.
    virtual void ControlsChanged() {}
    /// The area that aligned controls share.
    virtual QRect ClientRect() const { return {QPoint(), FBounds.size()}; }
    /// The designer shows hidden controls too.
    virtual bool IsShown() const { return FVisible || IsDesigning(); }
    void ModeChanged() override;

    void UpdateVisibility();
    void AlignControls();

    /// For the classes that publish one. It follows the name until it is given a text of its own.
    QString FCaption;

private:
    class TWidget;
    class TAccessibleWidget;

    static QAccessibleInterface* AccessibleInterfaceOf(const QString& className, QObject* object);

    void Place(const QRect& bounds);
    void FollowAnchors(QSize growth);
    void InheritLook();
    void SetParentColor(bool inherit);
    void SetParentFont(bool inherit);
    void Unlink();

    std::unique_ptr<QWidget> FWidget;
    /// The value last painted, once it has been painted, so that a change is told to assistive tools.
    std::optional<QString> FPaintedValue;
    TControl* FParent = nullptr;
    std::vector<TControl*> FControls;
    QRect FBounds;
    TAlign FAlign = TAlign::alNone;
    int FAnchors = akLeft | akTop;
    TColor FColor = clBtnFace;
    QString FHint;
    bool FShowHint = false;
    bool FVisible = true;
    bool FParentColor = true;
    bool FParentFont = true;
};

} // namespace telvo::mimic
