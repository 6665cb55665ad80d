#include "mimic/model/component.h"

#include "mimic/model/host.h"
#include "mimic/model/published.h"
#include "platform/core/result.h"

namespace telvo::mimic {

const TClass& TComponent::StaticClass()
{
    using P = Published<TComponent>;
    const auto isPlain = [](const TComponent& self) { return self.FKind == Kind::None; };
    const auto tag = [isPlain](const TComponent& self) { return isPlain(self) ? self.FTag : int(self.FKind); };
    static const TClass type =
        P::Class("TComponent", nullptr,
                 {
                     P::Access("Name", &TComponent::FName, &TComponent::SetName).NotStored(),
                     P::Access("Tag", tag, [](TComponent& self, int value) { self.FTag = value; })
                         .Default(0)
                         .StoredIf<TComponent>(isPlain),
                     P::Access(
                         "Left", [](const TComponent& self) { return self.DesignPosition.x(); },
                         [](TComponent& self, int left) { self.DesignPosition.setX(left); })
                         .Default(0),
                     P::Access(
                         "Top", [](const TComponent& self) { return self.DesignPosition.y(); },
                         [](TComponent& self, int top) { self.DesignPosition.setY(top); })
                         .Default(0),
                 });
    return type;
}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    FComponentsByName.clear();
    while (!FComponents.empty()) {
        const std::unique_ptr<TComponent> last = std::move(FComponents.back());
        FComponents.pop_back();
    }
}

void TComponent::SetName(const QString& name)
{
    if (FOwner) {
        if (const TComponent* other = FOwner->FindComponent(name); other && other != this)
            throw Exception("A component named " + name + " already exists");
        if (name.isEmpty())
            throw Exception("A component needs a name");
        FOwner->FComponentsByName.remove(FName.toUpper());
        FOwner->FComponentsByName.insert(name.toUpper(), this);
    }
    FName = name;
}

std::vector<TComponent*> TComponent::Components() const
{
    return ComponentsOf<TComponent>();
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    return FComponentsByName.value(name.toUpper());
}

QString TComponent::FreeNameFor(const TClass& type) const
{
    for (int number = 1;; ++number) {
        QString name = type.Name().mid(1) + QString::number(number);
        if (!FindComponent(name))
            return name;
    }
}

TComponent& TComponent::Add(const TClass& type, TComponent* parent, const QString& name)
{
    std::unique_ptr<TComponent> component = type.Create();
    component->FOwner = this;
    component->SetParentComponent(parent ? parent : this);
    component->SetName(name.isEmpty() ? FreeNameFor(type) : name);
    return *FComponents.emplace_back(std::move(component));
}

void TComponent::Remove(TComponent& component)
{
    for (TComponent* child : component.ChildComponents())
        Remove(*child);
    const auto place = std::ranges::find(FComponents, &component, &std::unique_ptr<TComponent>::get);
    if (place == FComponents.end())
        return;
    std::unique_ptr<TComponent> removed = std::move(*place);
    FComponents.erase(place);
    FComponentsByName.remove(component.FName.toUpper());
    component.SetParentComponent(nullptr);
    component.FOwner = nullptr;
    Discard(std::move(removed));
}

void TComponent::Discard(std::unique_ptr<TComponent> component)
{
    component->Close();
    if (component->FHolds > 0)
        component.release()->FDiscarded = true;
}

void TComponent::Close()
{
    for (TComponent* component : Components())
        component->Close();
    Closing();
    for (Timer* timer : findChildren<Timer*>())
        timer->Stop();
}

void TComponent::SetDesigning(bool designing)
{
    if (std::exchange(FDesigning, designing) == designing)
        return;
    ModeChanged();
    for (TComponent* component : Components())
        component->ModeChanged();
}

Timer& TComponent::AddTimer(std::chrono::milliseconds interval, std::function<void()> handler)
{
    return *new Timer(
        interval, [this, handler = std::move(handler)] { Guarded(handler); }, this);
}

void TComponent::Guarded(const std::function<void()>& work)
{
    const THold hold(*this);
    try {
        work();
    } catch (const std::exception& exception) {
        Host().HandleException(Class().Name(), MessageOf(exception));
    }
}

THold::THold(TComponent& component)
{
    for (TComponent* held = &component; held; held = held->FOwner) {
        ++held->FHolds;
        FHeld.push_back(held);
    }
}

THold::~THold()
{
    for (TComponent* held : FHeld) {
        // Later, because the holder is as a rule one of its own methods.
        if (--held->FHolds == 0 && held->FDiscarded)
            held->deleteLater();
    }
}

} // namespace telvo::mimic
