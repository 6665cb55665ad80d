#pragma once

#include "mimic/model/kind.h"
#include "mimic/model/persistent.h"
#include "mimic/model/stored_value.h"
#include "platform/core/timer.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

namespace telvo::mimic {

/// A screen, or anything on one. The screen *owns* all its components; a control also has a *parent* that it is
/// shown in. A component refers to another through a `QPointer`, which clears itself.
class TComponent : public QObject, public TPersistent {
    TELVO_PUBLISHED

public:
    ~TComponent() override;

    Kind KindCode() const { return FKind; }

    const QString& Name() const { return FName; }
    /// Throws an `Exception` when the owner has another component of that name, in any letter case.
    virtual void SetName(const QString& name);

    TComponent* Owner() const { return FOwner; }
    /// What this one owns, oldest first.
    std::vector<TComponent*> Components() const;
    template <typename T>
    std::vector<T*> ComponentsOf() const
    {
        std::vector<T*> found;
        for (const auto& component : FComponents) {
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        }
        return found;
    }
    /// Whatever the letter case; null when there is none.
    TComponent* FindComponent(const QString& name) const;
    /// The class's name without its T, and the lowest number that makes it new among this one's components.
    QString FreeNameFor(const TClass& type) const;

    /// Creates a component that this one owns. A control is put into `parent`, or else into this one.
    /// Without a name it gets a free one. Throws an `Exception` when the name is taken or the parent unfit.
    TComponent& Add(const TClass& type, TComponent* parent = nullptr, const QString& name = {});
    template <typename T>
    T& Add(TComponent* parent = nullptr)
    {
        return static_cast<T&>(Add(T::StaticClass(), parent));
    }
    /// Discards a component of this one's, and the controls inside it.
    void Remove(TComponent& component);
    /// Tells it and its components that they are `Closing`, and destroys it as soon as no `THold` is on it.
    static void Discard(std::unique_ptr<TComponent> component);

    /// Null for a component that is no control.
    virtual TComponent* ParentComponent() const { return nullptr; }
    /// Only controls take notice.
    virtual void SetParentComponent(TComponent* /*parent*/) {}
    /// The controls directly inside, the rearmost first.
    virtual std::vector<TComponent*> ChildComponents() const { return {}; }

    /// Both flags are the screen's, and hold for all that it owns.
    bool IsLoading() const { return FOwner ? FOwner->IsLoading() : FLoading; }
    bool IsDesigning() const { return FOwner ? FOwner->IsDesigning() : FDesigning; }
    void SetLoading(bool loading) { FLoading = loading; }
    void SetDesigning(bool designing);

    /// Called when reading has ended and references are resolved, also after a damaged file.
    virtual void Loaded() {}
    /// Whether a stored property that the class lacks is to be kept, and written back, rather than refused.
    virtual bool KeepsProperty(const QString& /*name*/) const { return false; }
    std::vector<StoredProperty> KeptProperties;

    /// Where the designer shows a component that is no control.
    QPoint DesignPosition;

protected:
    explicit TComponent(Kind kind = Kind::None) : FKind(kind) {}

    /// For a class whose base has no kind, or another.
    void SetKindCode(Kind kind) { FKind = kind; }
    /// Called after the screen went from design to run, or back.
    virtual void ModeChanged() {}
    /// Called before it is destroyed, perhaps inside a wait of its own: end what runs.
    virtual void Closing() {}

    /// A stopped timer that lives as long as the component. Its handler runs under a `THold`, and what it throws
    /// goes to the program's exception handler.
    Timer& AddTimer(std::chrono::milliseconds interval, std::function<void()> handler);
    /// Runs `work` under a `THold`, and hands what it throws to the program's exception handler.
    void Guarded(const std::function<void()>& work);
    /// Newest first. For the destructor of an owner whose components need it whole.
    void DestroyComponents();

private:
    friend class THold;

    void Close();

    Kind FKind;
    int FTag = 0;
    QString FName;
    TComponent* FOwner = nullptr;
    std::vector<std::unique_ptr<TComponent>> FComponents;
    QHash<QString, TComponent*> FComponentsByName;
    int FHolds = 0;
    bool FLoading = false;
    bool FDesigning = false;
    bool FDiscarded = false;
};

/// Keeps a component and its screen from being destroyed. A screen can be closed inside any wait that pumps
/// messages, so hold it across one. Mouse handlers and timers from `AddTimer` have a hold already.
class THold {
public:
    explicit THold(TComponent& component);
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

private:
    std::vector<TComponent*> FHeld;
};

} // namespace telvo::mimic
