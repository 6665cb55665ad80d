#pragma once

namespace telvo::manager {

/// Values of `reg::ModuleType`.
enum ModuleTypeCode {
    UniversalInputs = 1,
    ThermocoupleInputs,
    PulseInputs,
    HoneywellInputs,
    RelayOutputs = 16,
    AnalogOutputs,
    Annunciator,
};

/// How the unit window offers an expansion module.
struct ModuleKind {
    int type;
    const char* shortName;
    const char* longName;
    /// For `DrawIcon`; null leaves the button blank.
    const char* picture;
};

/// Null for a type that is not known, or an empty slot.
const ModuleKind* FindModuleKind(int type);
/// The short name, or "Unused".
const char* ModuleTypeName(int type);

/// A terminal block with an arrow into it, and a relay contact.
extern const char* const InputsPicture;
extern const char* const RelaysPicture;

} // namespace telvo::manager
