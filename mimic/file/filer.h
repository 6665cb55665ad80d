#pragma once

#include "mimic/model/component.h"
#include "platform/core/result.h"

// Components to a tree and back, by their class tables alone.

namespace telvo::mimic {

/// A component with the controls inside it and, for a screen, the components that have no parent.
StoredObject Describe(const TComponent& component);

/// Applies a tree to an empty screen. After a failure the screen keeps what came before it.
Result<> Populate(TComponent& screen, const StoredObject& tree);

struct Inserted {
    /// The outermost of the new components; after a failure, those made so far.
    std::vector<TComponent*> components;
    Result<> status;
};

/// Adds copies to a screen, as for pasting: controls go into `parent`, a name that is taken gives way to a free
/// one, and a reference finds its target among the copies first, then on the screen.
Inserted InsertComponents(TComponent& screen, TComponent* parent, const std::vector<StoredObject>& objects);

Result<> ReadScreenFile(const QString& path, TComponent& screen);
/// The old file stays whole unless the new one is.
Result<> WriteScreenFile(const QString& path, const TComponent& screen, const QString& screenName);

} // namespace telvo::mimic
