#pragma once

#include "mimic/model/component.h"
#include "mimic/script/host/variant.h"

namespace telvo::mimic {

/// Shows components and their parts to a script, through their class tables. It must outlast the script's use of them.
class TScreenObjects {
public:
    /// The screen, its components, and every named value of a registered class's properties.
    QHash<QString, script::Variant> NamesOf(TComponent& screen);
    /// `object` is `component` or a part of it, and goes when that does.
    script::ObjectPtr ObjectFor(TComponent& component, TPersistent& object);

private:
    class TPublished;

    QHash<const TPersistent*, std::shared_ptr<TPublished>> FObjects;
};

} // namespace telvo::mimic
