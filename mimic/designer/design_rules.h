#pragma once

#include "mimic/model/component.h"

// What inserting and deleting mean for the rest of a screen.

namespace telvo::mimic {

/// Whether the screen can take that many more unit components. Tells the operator when it cannot.
bool HasRoomForUnits(const TComponent& screen, int count);
/// Binds every data point of the component that has no unit to the screen's newest unit component.
void BindToLastUnit(TComponent& component);
/// Prepares a component that came from the palette.
void AfterInsert(TComponent& component);
/// Removes a component and the controls inside it, and empties all references to them.
void DeleteComponent(TComponent& component);

/// Gives the page control its commands to add, turn and delete pages.
void RegisterPageVerbs();

} // namespace telvo::mimic
