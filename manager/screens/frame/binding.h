#pragma once

#include "manager/link/session/online_unit.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

namespace telvo::manager {

class TUnitScreen;

/// The register that a binding stands for, which may depend on the screen's current record.
class RegisterRef {
public:
    RegisterRef(int index);
    /// That of the current record, or of one further on for a screen that shows several.
    RegisterRef(reg::Family family, int offset = 0);
    /// Whatever `index` gives, `reg::None` included. Call `TBinding::Retarget` when that changes between pages.
    explicit RegisterRef(std::function<int()> index);

    int At(int record) const { return FIndex(record); }

private:
    std::function<int(int record)> FIndex;
};

/// Ties one register to the controls that show and edit it. A screen makes it, with `Bind`, `Show` or `Watch`.
///
/// Edits are written at once, unless the screen is filling its controls or the operator's level is too low.
class TBinding {
public:
    using Shower = std::function<void(const TRegClass&)>;
    using Writer = std::function<void(TRegClass&)>;
    /// False for a text that is no value, which has the register shown again.
    using TextWriter = std::function<bool(TRegClass&, const QString&)>;

    TBinding(TUnitScreen& screen, RegisterRef target, Shower show);
    TBinding(const TBinding&) = delete;
    TBinding& operator=(const TBinding&) = delete;

    /// Writes at every change of an edit, spin, combo or check box or a date or time edit, be it the operator's or the
    /// program's. A radio button writes when it is chosen.
    TBinding& EditedBy(QWidget* control, Writer write);
    /// Writes a changed text when the operator leaves the edit, turns the page or closes the screen.
    TBinding& CommittedBy(QLineEdit* edit, TextWriter write);
    /// The level below which the controls are disabled and nothing is written. It is `Programming` unless given.
    TBinding& Needs(Access level);
    /// While the screen is open; the poll moves with the current record.
    TBinding& PolledEvery(std::chrono::milliseconds period);
    /// For a live value that must not be shown from the map, where it may be old.
    TBinding& OnReadsOnly();
    /// Runs after every showing, during which nothing is written, and after every write.
    TBinding& Then(std::function<void()> rule);

    /// `reg::None` while it stands for no register.
    int Index() const;
    TRegClass& Register() const;
    bool IsEditable() const;

    /// Copies the register into the controls.
    void Show();
    /// Writes as an edit does, for what `EditedBy` does not cover.
    void Write(const Writer& write);
    /// Moves the poll to the register that the binding stands for now.
    void Retarget();

private:
    friend class TUnitScreen;

    void AddControl(QWidget* control);
    void Commit();
    void ShowRead();
    void ShowWritten();
    void RunRules() const;

    TUnitScreen& FScreen;
    const RegisterRef FTarget;
    const Shower FShow;
    std::vector<QWidget*> FControls;
    std::vector<std::function<void()>> FRules;
    std::function<void()> FUncommitted;
    Access FLevel = Access::Programming;
    std::optional<std::chrono::milliseconds> FPeriod;
    int FPolled = reg::None;
    bool FOnReadsOnly = false;
    /// The controls hold what the operator entered.
    bool FEdited = false;
    /// The controls hold a value that a pending write is about to replace.
    bool FBehind = false;
};

} // namespace telvo::manager
