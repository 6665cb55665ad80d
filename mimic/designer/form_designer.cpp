#include "mimic/designer/form_designer.h"

#include "mimic/designer/component_palette.h"
#include "mimic/designer/design_geometry.h"
#include "mimic/designer/design_overlay.h"
#include "mimic/designer/design_rules.h"
#include "mimic/file/filer.h"
#include "mimic/file/stream_codec.h"
#include "mimic/live/telvo_unit.h"
#include "mimic/model/host.h"
#include "platform/core/number_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace telvo::mimic {

namespace {

constexpr const char* ClipboardFormat = "application/x-telvo-mimic-components";
constexpr QPoint PasteStep(2 * GridStep, 2 * GridStep);

int CountUnits(const std::vector<StoredObject>& objects)
{
    int count = 0;
    for (const StoredObject& object : objects)
        count += (FindClass(object.className) == &TTelvo::StaticClass()) + CountUnits(object.children);
    return count;
}

/// Moves pasted components together until they show in their container, and hide none of its others exactly.
void MoveIntoView(const std::vector<TComponent*>& pasted, const TControl& container, const TComponent& screen)
{
    const auto shift = [&](QPoint offset) {
        for (TComponent* component : pasted)
            SetPlace(*component, PlaceOf(*component).translated(offset));
    };
    QRect all;
    for (TComponent* component : pasted)
        all |= PlaceOf(*component);
    if (!all.intersects({QPoint(), container.Bounds().size()}))
        shift(PasteStep - all.topLeft());

    TComponent& first = *pasted.front();
    std::vector<TComponent*> others = screen.Components();
    std::erase_if(others, [&](TComponent* other) {
        return std::ranges::count(pasted, other) || other->ParentComponent() != first.ParentComponent();
    });
    const auto isCovered = [&](TComponent* other) { return PlaceOf(*other).topLeft() == PlaceOf(first).topLeft(); };
    for (std::size_t tries = 0; tries < others.size() && std::ranges::any_of(others, isCovered); ++tries)
        shift(PasteStep);
}

} // namespace

TFD::TFD(TfrmRTForm& screen, TWorkbench& workbench, TComponentPalette& palette)
    : FScreen(screen), FWorkbench(workbench), FPalette(&palette), FOverlay(std::make_unique<TDesignOverlay>(*this))
{
}

TFD::~TFD()
{
    Host().WriteLog(FormatText("<%s> form designer closing", FScreen.ScreenName));
}

void TFD::SetActive(bool active)
{
    FOverlay->setVisible(active);
    if (active)
        FOverlay->setFocus();
    else
        Select({});
}

const TClass* TFD::PendingClass() const
{
    return FPalette ? FPalette->SelectedClass() : nullptr;
}

std::vector<TComponent*> TFD::Selected() const
{
    std::vector<TComponent*> selected;
    std::ranges::copy_if(FSelection, std::back_inserter(selected),
                         [](const TComponent* component) { return component && component->Owner(); });
    return selected;
}

std::vector<TComponent*> TFD::SelectedOutermost() const
{
    std::vector<TComponent*> outermost = Selected();
    std::erase_if(outermost, [this](const TComponent* component) {
        while ((component = component->ParentComponent())) {
            if (IsSelected(*component))
                return true;
        }
        return false;
    });
    return outermost;
}

bool TFD::IsSelected(const TComponent& component) const
{
    return std::ranges::any_of(FSelection, [&](const TComponent* selected) { return selected == &component; });
}

void TFD::Select(const std::vector<TComponent*>& components)
{
    FSelection.clear();
    for (TComponent* component : components) {
        if (component && component != &FScreen)
            FSelection.emplace_back(component);
        for (TComponent* around = component; around; around = around->ParentComponent()) {
            if (auto* pages = dynamic_cast<TPageControl*>(around->ParentComponent()))
                pages->SetActivePage(static_cast<TTabSheet*>(around));
        }
    }
    FOverlay->update();
    emit Changed();
}

void TFD::ToggleSelected(TComponent& component)
{
    std::vector<TComponent*> selected = Selected();
    if (std::erase(selected, &component) == 0)
        selected.push_back(&component);
    Select(selected);
}

void TFD::StepBack()
{
    if (PendingClass())
        FPalette->Select(nullptr);
    else if (HasSelection())
        Select({Selected().front()->ParentComponent()});
}

void TFD::ClearSelection()
{
    if (FPalette)
        FPalette->Select(nullptr);
    Select({});
}

void TFD::NoteChange()
{
    Modified = true;
    FOverlay->update();
    emit Changed();
}

void TFD::InsertPending(const QRect& frame)
{
    const TClass* type = PendingClass();
    if (!type)
        return;
    FPalette->Select(nullptr);
    if (!HasRoomForUnits(FScreen, type == &TTelvo::StaticClass()))
        return;
    TComponent& component = FScreen.Add(*type, ContainerFor(*type, ControlAt(FScreen, frame.topLeft())));
    const TControl* parent = AsControl(component.ParentComponent());
    const QPoint corner = frame.topLeft() - (parent ? OriginOf(*parent) : QPoint());
    const QPoint size = Snapped({frame.width(), frame.height()});
    const bool sized = size.x() > 0 && size.y() > 0;
    SetPlace(component, {Snapped(corner), sized ? QSize(size.x(), size.y()) : PlaceOf(component).size()});
    AfterInsert(component);
    Select({&component});
    NoteChange();
}

void TFD::Nudge(QPoint offset, QSize growth)
{
    for (TComponent* component : SelectedOutermost()) {
        const QRect place = PlaceOf(*component);
        SetPlace(*component, {place.topLeft() + offset, (place.size() + growth).expandedTo({1, 1})});
        if (PlaceOf(*component) != place)
            NoteChange();
    }
}

void TFD::DropSelectionAt(QPoint point)
{
    const std::vector<TComponent*> dropped = SelectedOutermost();
    TControl& under = ControlAt(FScreen, point, dropped);
    for (TComponent* component : dropped) {
        TControl* container = ContainerFor(component->Class(), under);
        if (!AsControl(component) || !IsMovable(*component) || !container || container == component->ParentComponent())
            continue;
        const QRect frame = FrameOf(*component);
        component->SetParentComponent(container);
        SetPlace(*component, {Snapped(frame.topLeft() - OriginOf(*container)), frame.size()});
    }
    NoteChange();
}

bool TFD::MayDeleteSelection()
{
    const auto isUnit = [](const TComponent* component) { return component->KindCode() == Kind::Telvo; };
    if (!FWorkbench.RunningScreen() || std::ranges::none_of(Selected(), isUnit))
        return true;
    Host().Complain("Can't delete a Telvo component while Running a Form");
    return false;
}

void TFD::DeleteSelection()
{
    const THold hold(FScreen);
    if (!HasSelection() || !MayDeleteSelection())
        return;
    const std::vector<TComponent*> outermost = SelectedOutermost();
    Select({});
    for (TComponent* component : Selection(outermost.begin(), outermost.end())) {
        if (component && component->Owner())
            DeleteComponent(*component);
    }
    NoteChange();
}

void TFD::Cut()
{
    const THold hold(FScreen);
    if (MayDeleteSelection()) {
        Copy();
        DeleteSelection();
    }
}

void TFD::Copy()
{
    StoredObject copied{FScreen.Class().Name(), FScreen.Name()};
    const std::vector<TComponent*> outermost = SelectedOutermost();
    // In the screen's order, so that what lay behind stays behind.
    for (TComponent* component : FScreen.Components()) {
        if (std::ranges::count(outermost, component))
            copied.children.push_back(Describe(*component));
    }
    if (copied.children.empty())
        return;
    auto* data = new QMimeData;
    data->setData(ClipboardFormat, EncodeStream(copied));
    QGuiApplication::clipboard()->setMimeData(data);
}

TControl* TFD::PasteTarget(const std::vector<StoredObject>& objects) const
{
    TControl* selected = HasSelection() ? AsControl(Selected().front()) : nullptr;
    // The copy of a panel belongs beside it, not inside.
    if (selected && std::ranges::count(objects, selected->Name(), &StoredObject::name))
        selected = selected->Parent();
    const TClass* type = FindClass(objects.front().className);
    if (auto* pages = dynamic_cast<TPageControl*>(selected); pages && pages->ActivePage())
        selected = pages->ActivePage();
    return type ? ContainerFor(*type, selected ? *selected : FScreen) : nullptr;
}

void TFD::Paste()
{
    const THold hold(FScreen);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const DecodedStream decoded = DecodeStream(data ? data->data(ClipboardFormat) : QByteArray());
    const std::vector<StoredObject>& objects = decoded.root.children;
    TControl* container = decoded.status && !objects.empty() ? PasteTarget(objects) : nullptr;
    if (!container) {
        Host().Beep();
        return;
    }
    if (!HasRoomForUnits(FScreen, CountUnits(objects)))
        return;
    const Inserted inserted = InsertComponents(FScreen, container, objects);
    if (!inserted.status) {
        for (TComponent* component : inserted.components)
            DeleteComponent(*component);
        Host().Complain("Can't paste: " + inserted.status.Message());
        return;
    }
    for (TComponent* component : inserted.components)
        BindToLastUnit(*component);
    MoveIntoView(inserted.components, *container, FScreen);
    Select(inserted.components);
    NoteChange();
}

} // namespace telvo::mimic
