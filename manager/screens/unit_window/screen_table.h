#pragma once

#include "manager/screens/frame/screen.h"

#include <functional>

namespace telvo::manager {

enum class ScreenKind {
    System,
    IO,
    Alarms,
    Destinations,
    Datalog,
    Reporting,
    Display,
    Voice,
    Control,
    Variables,
    Pid,
    GasFlow,
    Processors,
    Motherboard,
    ModuleInfo,
    RegisterMap,
    WebStatus,
    Flash,
    NameError,
};

using ScreenFactory = std::function<TUnitScreen*(const ScreenContext&)>;

struct ScreenRow {
    ScreenKind kind;
    /// Follows the unit's name in the caption. Empty for a screen that has a caption of its own.
    QString title;
    Placement placement;
    /// Empty for a screen that the shell supplies, through `TfrmTelvoMain::SetScreenFactory`.
    ScreenFactory make;
};

const ScreenRow& RowOf(ScreenKind kind);

} // namespace telvo::manager
