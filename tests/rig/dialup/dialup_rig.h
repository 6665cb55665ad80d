#pragma once

#include "tests/rig/line/pseudo_terminal.h"
#include "tests/rig/modem/simulated_modem.h"

#include <QString>

namespace telvo::rig {

/// Dial-up networking for this test's program folder: a stand-in for `pppd` that really dials `modem`, a phone book
/// with one entry, and a provider that answers. Name `stand_in_pppd` and `simulated_modem` under RUNS.
///
/// The dial fails while a program holds the modem's port. The modem scripts other failures and drops the link. The
/// network itself is this computer's, up or not.
class TDialupRig {
public:
    static constexpr auto Entry = "Provider";
    static constexpr auto Number = "5550100";
    /// What the provider accepts of a dial by number.
    static constexpr auto UserName = "pump";
    static constexpr auto Password = R"(se"cr\et 1)";

    explicit TDialupRig(TSimulatedModem& modem);

private:
    TPseudoTerminal FProvider;
};

} // namespace telvo::rig
