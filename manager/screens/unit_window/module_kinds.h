#pragma once

namespace telvo::manager {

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

/// A terminal block with an arrow into it, and a relay contact.
extern const char* const InputsPicture;
extern const char* const RelaysPicture;

} // namespace telvo::manager
