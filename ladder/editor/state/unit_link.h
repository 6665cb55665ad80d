#pragma once

#include "datalib/telvo_lib.h"
#include "platform/core/result.h"
#include "platform/messages/message.h"

#include <optional>
#include <vector>

namespace telvo::ladder {

enum class UnitLinkState { ServerNotRunning, NoUnitSelected, NotConnected, Connected, OffLine };

QString UnitLinkStateText(UnitLinkState state);

/// The rows of the unit table.
Result<std::vector<NamedUnit>> ReadUnitEntries();

/// The editor's link, through the manager, to the one unit that it works on.
class TUnitLink {
public:
    /// `client` is the window that gets the manager's messages.
    explicit TUnitLink(WindowHandle client) : FClient(client) {}
    ~TUnitLink();
    TUnitLink(const TUnitLink&) = delete;
    TUnitLink& operator=(const TUnitLink&) = delete;

    /// Lets go of the unit so far, and seeks the manager and the table of `unit` anew.
    void Choose(const std::optional<NamedUnit>& unit, bool offLine);

    WindowHandle Client() const { return FClient; }
    UnitLinkState State() const { return FState; }
    bool IsConnected() const { return FState == UnitLinkState::Connected; }
    /// Operands can be entered and programs compiled.
    bool IsSettled() const { return IsConnected() || FState == UnitLinkState::OffLine; }
    /// Negative when there is none.
    int SelectedUnit() const { return FUnit ? FUnit->number : -1; }
    QString UnitDesc() const { return FUnit ? FUnit->name : QString(); }

    /// Whether the unit has the operand's data point. Off line it has them all.
    bool CheckUafInUnitSelected(const QString& operand) const;

private:
    WindowHandle FClient;
    std::optional<NamedUnit> FUnit;
    UnitLinkState FState = UnitLinkState::ServerNotRunning;
};

} // namespace telvo::ladder
