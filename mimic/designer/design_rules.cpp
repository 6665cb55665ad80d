#include "mimic/designer/design_rules.h"

#include "mimic/controls/containers.h"
#include "mimic/dynamic/dyn_property.h"
#include "mimic/editors/design_registry.h"
#include "mimic/live/data_component.h"
#include "mimic/model/host.h"
#include "platform/core/number_text.h"

namespace telvo::mimic {

namespace {

constexpr int MostUnits = 16;

void Rebind(TDataComponent& component, const TTelvo* from, TTelvo* to)
{
    for (TUAF* point : component.AllDataPoints()) {
        if (point->Telvo() == from)
            point->SetTelvo(to);
    }
}

void ClearReferences(const TComponent& screen, TComponent& removed)
{
    for (TComponent* child : removed.ChildComponents())
        ClearReferences(screen, *child);
    ClearDynReferences(screen, removed);
    if (const auto* unit = dynamic_cast<const TTelvo*>(&removed)) {
        for (TDataComponent* component : screen.ComponentsOf<TDataComponent>())
            Rebind(*component, unit, nullptr);
    }
}

void AddPage(TComponent& pages)
{
    static_cast<TPageControl&>(pages).SetActivePage(&pages.Owner()->Add<TTabSheet>(&pages));
}

void TurnPage(TComponent& component)
{
    // Unlike the running screen, the designer also turns to the pages that have no tab.
    auto& control = static_cast<TPageControl&>(component);
    const std::vector<TTabSheet*> pages = control.Pages();
    if (!pages.empty())
        control.SetActivePage(
            pages[(std::ranges::find(pages, control.ActivePage()) - pages.begin() + 1) % pages.size()]);
}

void DeletePage(TComponent& pages)
{
    if (TTabSheet* page = static_cast<TPageControl&>(pages).ActivePage())
        DeleteComponent(*page);
}

} // namespace

bool HasRoomForUnits(const TComponent& screen, int count)
{
    if (count == 0 || std::ssize(screen.ComponentsOf<TTelvo>()) + count <= MostUnits)
        return true;
    Host().Complain(FormatText("The max Telvo component(s),<%d>, already on form", MostUnits));
    return false;
}

void BindToLastUnit(TComponent& component)
{
    const std::vector<TTelvo*> units = component.Owner()->ComponentsOf<TTelvo>();
    if (auto* data = dynamic_cast<TDataComponent*>(&component); data && !units.empty())
        Rebind(*data, nullptr, units.back());
    for (TComponent* child : component.ChildComponents())
        BindToLastUnit(*child);
}

void AfterInsert(TComponent& component)
{
    BindToLastUnit(component);
    if (dynamic_cast<TImage*>(&component))
        component.Set("Stretch", true);
    if (dynamic_cast<TPageControl*>(&component))
        AddPage(component);
}

void DeleteComponent(TComponent& component)
{
    TComponent& screen = *component.Owner();
    ClearReferences(screen, component);
    screen.Remove(component);
}

void RegisterPageVerbs()
{
    const TClass& type = TPageControl::StaticClass();
    RegisterComponentVerb(type, {"&New Page", AddPage});
    RegisterComponentVerb(type, {"Ne&xt Page", TurnPage});
    RegisterComponentVerb(type, {"De&lete Page", DeletePage});
}

} // namespace telvo::mimic
