#include "mimic/controls/control.h"

#include "mimic/model/published.h"
#include "platform/core/result.h"

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace telvo::mimic {

namespace {

constexpr const char* AlignNames[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
constexpr const char* AnchorNames[] = {"akLeft", "akTop", "akRight", "akBottom"};
/// Keeps sums of coordinates far from overflowing.
constexpr int FarthestPosition = 1'000'000;

/// What stored screens may carry, and no control here acts on.
const QStringList KeptNames =
    QString(
        "Action ActiveControl AutoScroll AutoSize BiDiMode BorderIcons BorderStyle BorderWidth ClientHeight "
        "ClientWidth Ctl3D Cursor DefaultMonitor Description DockSite DragCursor DragKind DragMode FocusControl "
        "FormStyle FullRePaint HelpContext HelpFile HorzScrollBar HotTrack Icon ImageIndex Images KeyPreview Locked "
        "Menu ObjectMenuItem OldCreateOrder OwnerDraw ParentBiDiMode ParentCtl3D ParentShowHint PixelsPerInch "
        "PointerStyle PointerWidth PopUpMenu Position PrintScale Scaled ScrollOposite ShowAccelChar TabOrder "
        "TabPosition TabStop TextHeight TicAuto TicAutoCount UnitIndex UseDockManager VertScrollBar WindowMenu "
        "WindowState")
        .split(' ');

int Near(int coordinate)
{
    return std::clamp(coordinate, -FarthestPosition, FarthestPosition);
}

/// Cuts the place of an aligned control off `free`.
QRect TakeEdge(QRect& free, TAlign align, QSize size)
{
    const QRect area = free;
    switch (align) {
    case TAlign::alTop:
        free.setTop(area.top() + size.height());
        return {area.left(), area.top(), area.width(), size.height()};
    case TAlign::alBottom:
        free.setBottom(area.bottom() - size.height());
        return {area.left(), free.bottom() + 1, area.width(), size.height()};
    case TAlign::alLeft:
        free.setLeft(area.left() + size.width());
        return {area.left(), area.top(), size.width(), area.height()};
    case TAlign::alRight:
        free.setRight(area.right() - size.width());
        return {free.right() + 1, area.top(), size.width(), area.height()};
    default:
        return area;
    }
}

/// Controls of one alignment keep their order, counted from their edge.
int DistanceFromEdge(TAlign align, const QRect& bounds)
{
    switch (align) {
    case TAlign::alTop:
        return bounds.top();
    case TAlign::alBottom:
        return -bounds.bottom();
    case TAlign::alLeft:
        return bounds.left();
    default:
        return -bounds.right();
    }
}

} // namespace

class TControl::TWidget : public QWidget {
public:
    explicit TWidget(TControl& control) : FControl(control) {}

protected:
    bool event(QEvent* event) override
    {
        // The control is half gone while it destroys its widget.
        if (FControl.FWidget.get() == this && FControl.HandleEvent(*event))
            return true;
        if (event->type() == QEvent::ToolTip && FControl.FShowHint && !FControl.FHint.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), FControl.FHint, this);
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        {
            QPainter painter(this);
            painter.setFont(FControl.Font.ToQFont());
            painter.setPen(ToQColor(FControl.Font.Color));
            FControl.Paint(painter);
        }
        TellPaintedValue();
    }

    void mousePressEvent(QMouseEvent* event) override { Click(&TControl::MouseDown, event->button()); }
    void mouseReleaseEvent(QMouseEvent* event) override { Click(&TControl::MouseUp, event->button()); }

private:
    /// A screen reader hears a value when it is painted anew, not when it is first shown. Qt passes the event on only
    /// while an assistive tool is attached.
    void TellPaintedValue()
    {
        if (FControl.FWidget.get() != this)
            return;
        const QString value = FControl.AccessibleValue();
        if (std::exchange(FControl.FPaintedValue, value).value_or(value) == value)
            return;
        QAccessibleValueChangeEvent change(this, value);
        QAccessible::updateAccessibility(&change);
    }

    void Click(void (TControl::*handler)(Qt::MouseButton), Qt::MouseButton button)
    {
        if (!FControl.IsDesigning())
            FControl.Guarded([&] { (FControl.*handler)(button); });
    }

    TControl& FControl;

    friend class TAccessibleWidget;
};

/// Tells assistive tools, and the tests' driver, what the control paints: its name, and the value it shows.
class TControl::TAccessibleWidget : public QAccessibleWidget {
public:
    explicit TAccessibleWidget(TWidget* widget) : QAccessibleWidget(widget), FWidget(widget) {}

    QString text(QAccessible::Text kind) const override
    {
        TControl& control = FWidget->FControl;
        // The control is half gone while it destroys its widget.
        const bool whole = control.FWidget.get() == FWidget;
        if (kind == QAccessible::Value)
            return whole ? control.AccessibleValue() : QString();
        if (kind == QAccessible::Name) {
            const QString title = whole ? control.AccessibleName() : QString();
            if (!title.isEmpty())
                return title;
            if (FWidget->accessibleName().isEmpty())
                return FWidget->objectName();
        }
        return QAccessibleWidget::text(kind);
    }

private:
    TWidget* FWidget;
};

QAccessibleInterface* TControl::AccessibleInterfaceOf(const QString& /*className*/, QObject* object)
{
    auto* widget = dynamic_cast<TWidget*>(object);
    return widget ? new TAccessibleWidget(widget) : nullptr;
}

const TClass& TControl::StaticClass()
{
    using P = Published<TControl>;
    const auto side = [](const char* name, int (QRect::*get)() const, void (QRect::*set)(int)) {
        return P::Access(
            name, [get](const TControl& self) { return (self.FBounds.*get)(); },
            [set](TControl& self, int value) {
                QRect bounds = self.FBounds;
                (bounds.*set)(Near(value));
                self.SetBounds(bounds);
            });
    };
    const auto assignFont = [](TControl& self, const TFont& font) {
        self.Font.CopyFrom(font);
        self.Font.Changed();
    };
    // What a derived class's constructor may change has no default, and so is always stored.
    static const TClass type = P::Class(
        "TControl", &TComponent::StaticClass(),
        {
            side("Left", &QRect::left, &QRect::moveLeft),
            side("Top", &QRect::top, &QRect::moveTop),
            side("Width", &QRect::width, &QRect::setWidth),
            side("Height", &QRect::height, &QRect::setHeight),
            P::Access("Align", &TControl::FAlign, &TControl::SetAlign).Names(AlignNames).Default(TAlign::alNone),
            P::Field("Anchors", &TControl::FAnchors).SetOf(AnchorNames).Default(akLeft | akTop),
            P::Part("Constraints", &TControl::Constraints),
            P::Access("Color", &TControl::Color, &TControl::SetColor).StoredIf<TControl>([](const TControl& self) {
                return !self.FParentColor;
            }),
            P::Part("Font", &TControl::Font, assignFont).StoredIf<TControl>([](const TControl& self) {
                return !self.FParentFont;
            }),
            P::Access("Visible", &TControl::FVisible, &TControl::SetVisible).Default(true),
            P::Access(
                "Enabled", [](const TControl& self) { return !self.FWidget->testAttribute(Qt::WA_ForceDisabled); },
                [](TControl& self, bool enabled) { self.FWidget->setEnabled(enabled); })
                .Default(true),
            P::Field("Hint", &TControl::FHint),
            P::Field("ShowHint", &TControl::FShowHint),
            P::Access("ParentColor", &TControl::FParentColor, &TControl::SetParentColor),
            P::Access("ParentFont", &TControl::FParentFont, &TControl::SetParentFont),
        });
    return type;
}

TControl::TControl(QSize size, Kind kind) : TComponent(kind), FBounds(QPoint(), size)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(&TControl::AccessibleInterfaceOf);
        return true;
    }();
    FWidget = std::make_unique<TWidget>(*this);
    FWidget->resize(size);
    Constraints.OnChange = [this] { Changed(); };
    Font.OnChange = [this] { SetParentFont(false); };
}

TControl::~TControl()
{
    DestroyComponents();
    while (!FControls.empty())
        FControls.back()->SetParentComponent(nullptr);
    Unlink();
    FWidget.reset();
}

void TControl::Unlink()
{
    if (TControl* parent = std::exchange(FParent, nullptr))
        std::erase(parent->FControls, this);
}

void TControl::SetParentComponent(TComponent* component)
{
    auto* parent = dynamic_cast<TControl*>(component);
    if (component && !(parent && parent->Accepts(Class()) && !FWidget->isAncestorOf(&parent->Widget())))
        throw Exception(component->Name() + " cannot hold a " + Class().Name());
    TControl* const former = FParent;
    Unlink();
    FParent = parent;
    FWidget->setParent(parent ? &parent->Widget() : nullptr);
    if (parent) {
        parent->FControls.push_back(this);
        FWidget->setGeometry(FBounds);
        InheritLook();
        UpdateVisibility();
    }
    for (TControl* affected : {former, parent}) {
        if (affected && (affected == former || FAlign != TAlign::alNone))
            affected->AlignControls();
        if (affected)
            affected->ControlsChanged();
    }
}

void TControl::SetName(const QString& name)
{
    const bool captionFollows = !IsLoading() && FCaption == Name();
    TComponent::SetName(name);
    FWidget->setObjectName(name);
    if (captionFollows) {
        FCaption = name;
        Changed();
    }
}

void TControl::SetBounds(const QRect& bounds)
{
    Place(bounds);
    if (FParent && FAlign != TAlign::alNone)
        FParent->AlignControls();
}

void TControl::Place(const QRect& wanted)
{
    const QRect fitted = IsLoading() || FAlign != TAlign::alNone ? wanted : FitSize(wanted);
    const QRect bounds(QPoint(Near(fitted.left()), Near(fitted.top())), Constraints.Limit(fitted.size()));
    const QRect former = std::exchange(FBounds, bounds);
    if (bounds == former)
        return;
    PlaceWidget(bounds);
    if (bounds.size() == former.size())
        return;
    if (!IsLoading()) {
        for (TControl* control : FControls)
            control->FollowAnchors(bounds.size() - former.size());
    }
    AlignControls();
    Resized();
}

void TControl::FollowAnchors(QSize growth)
{
    if (FAlign != TAlign::alNone)
        return;
    // How far the two edges of one direction move. Without either anchor the control stays centred.
    const auto shifts = [this](Anchor nearSide, Anchor farSide, int grown) {
        if (FAnchors & farSide)
            return std::pair(FAnchors & nearSide ? 0 : grown, grown);
        return FAnchors & nearSide ? std::pair(0, 0) : std::pair(grown / 2, grown / 2);
    };
    const auto [left, right] = shifts(akLeft, akRight, growth.width());
    const auto [top, bottom] = shifts(akTop, akBottom, growth.height());
    Place(FBounds.adjusted(left, top, right, bottom));
}

void TControl::AlignControls()
{
    if (IsLoading())
        return;
    std::vector<TControl*> aligned;
    std::ranges::copy_if(FControls, std::back_inserter(aligned), [](const TControl* control) {
        return control->FAlign != TAlign::alNone && control->IsShown();
    });
    std::ranges::stable_sort(aligned, {}, [](const TControl* control) {
        return std::pair(control->FAlign, DistanceFromEdge(control->FAlign, control->FBounds));
    });
    QRect free = ClientRect();
    for (TControl* control : aligned)
        control->Place(TakeEdge(free, control->FAlign, control->FBounds.size()));
}

void TControl::SetAlign(TAlign align)
{
    FAlign = align;
    if (FParent)
        FParent->AlignControls();
}

void TControl::SetColor(TColor color)
{
    FColor = color;
    FParentColor = false;
    Changed();
}

void TControl::SetParentColor(bool inherit)
{
    FColor = Color();
    FParentColor = inherit;
    Changed();
}

void TControl::SetParentFont(bool inherit)
{
    FParentFont = inherit;
    InheritLook();
}

void TControl::InheritLook()
{
    if (FParentFont && FParent)
        Font.CopyFrom(FParent->Font);
    Changed();
    for (TControl* control : FControls)
        control->InheritLook();
}

void TControl::SetVisible(bool visible)
{
    FVisible = visible;
    UpdateVisibility();
    if (FParent && FAlign != TAlign::alNone)
        FParent->AlignControls();
}

void TControl::UpdateVisibility()
{
    if (FParent)
        FWidget->setVisible(IsShown());
}

void TControl::SetHint(const QString& hint, bool show)
{
    FHint = hint;
    FShowHint = show;
}

void TControl::Changed()
{
    SetBounds(FBounds);
    FWidget->update();
    if (FParent)
        FParent->ControlsChanged();
}

void TControl::Loaded()
{
    Changed();
    AlignControls();
}

void TControl::ModeChanged()
{
    UpdateVisibility();
    AlignControls();
    // Undoes what staying on top did to the order.
    for (TControl* control : FControls)
        control->FWidget->raise();
    FWidget->update();
}

bool TControl::KeepsProperty(const QString& name) const
{
    return KeptNames.contains(name.section('.', 0, 0), Qt::CaseInsensitive);
}

} // namespace telvo::mimic
