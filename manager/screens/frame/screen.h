#pragma once

#include "manager/base/windows/lifetime.h"
#include "manager/screens/frame/binding.h"
#include "manager/screens/frame/polls.h"
#include "platform/messages/message_window.h"

#include <QDialog>
#include <QPointer>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace telvo::manager {

/// What a screen is made from.
struct ScreenContext {
    std::shared_ptr<TOnlineUnit> unit;
    QWidget* owner = nullptr;
    KeptAlive ownerLife;
    /// For a screen that is to stay on one page, else -1.
    int page = -1;
};

/// Where a screen first appears, seen from its owner.
enum class Placement { Own, ClientTop, Below };

/// The frame of every configuration screen. A screen's constructor makes its controls and binds them; the frame fills
/// them, writes edits, polls, keeps the position, and deletes the screen once it has closed.
///
///     Bind(cboDialMethod, reg::DialMethod);
///     Bind(txtName, reg::AlarmName).Needs(Access::Administrator);
///     Show(lblVolts, reg::MainBatteryVoltage).PolledEvery(1s);
class TUnitScreen : public QDialog {
    Q_OBJECT

public:
    /// While one lives, no control writes to the unit.
    class TFilling {
    public:
        explicit TFilling(TUnitScreen& screen) : FScreen(screen) { ++FScreen.FFilling; }
        ~TFilling() { --FScreen.FFilling; }
        TFilling(const TFilling&) = delete;
        TFilling& operator=(const TFilling&) = delete;

    private:
        TUnitScreen& FScreen;
    };

    /// `positionKey` is the screen's section of the unit's settings file.
    TUnitScreen(const ScreenContext& context, const QString& name, QString positionKey);
    ~TUnitScreen() override;

    /// Attaches, fills and shows it. "%1" in `caption` stands for the unit's name. `step` hears each step as it is
    /// done.
    void Open(const QString& caption, Placement placement, const std::function<void(const QString&)>& step = {});
    void UpdateCaption();
    /// Closes it without a question.
    void Dismiss();
    /// For the operator's ways to close it, which `CloseQuery` may refuse.
    void done(int result) override;
    bool IsClosed() const { return FClosed; }

    TOnlineUnit& Unit() const { return *FUnit; }
    TTelvoMap& Map() const { return FUnit->Map(); }
    WindowHandle Handle() const { return FWindow.Handle(); }
    /// By the level that the operator had when the screen was made.
    bool Allows(Access level) const { return FAccess >= level; }
    bool IsFilling() const { return FFilling > 0; }
    /// Hold this across a wait or a dialog, inside which the screen may close. `Command` does so by itself.
    KeptAlive KeepAlive() const { return FLifetime.Keep(); }
    /// For polls that no binding stands for. They too end with the screen.
    TPolls& Polls() { return FPolls; }

    /// The element of every bound register family. It starts as 0.
    int Record() const { return FRecord; }
    /// Commits an open edit to the record that it belongs to, then moves the polls and shows the new one.
    void SetRecord(int record);
    void CommitEdits();

    /// Calls `show` when the screen fills and when the register is read.
    TBinding& Watch(RegisterRef target, TBinding::Shower show);
    TBinding& Bind(QLineEdit* edit, RegisterRef target);
    TBinding& Bind(QSpinBox* spin, RegisterRef target);
    /// By item index; a value outside the list selects nothing.
    TBinding& Bind(QComboBox* combo, RegisterRef target);
    TBinding& Bind(QCheckBox* box, RegisterRef target);
    TBinding& Show(QLabel* label, RegisterRef target,
                   std::function<QString(const TRegClass&)> text = &TRegClass::AsString);

    /// A button that is disabled below `level`. Open edits are committed before `action`, which may wait.
    QPushButton* Command(const QString& name, const QString& caption, Access level, std::function<void()> action);

signals:
    void RecordChanged(int record);
    void Closed();

protected:
    /// Runs once the screen listens, before it first fills: the place to queue reads.
    virtual void AttachUnit() {}
    virtual void ShowAll();
    virtual void ShowRegister(int index);
    /// Every message but WM_REG_READ; the write notices are among them.
    virtual void HandleMessage(const Message&) {}
    /// Whether the operator may close the screen now. `result` is `Accepted` for OK. May ask.
    virtual bool CloseQuery(int /*result*/) { return true; }
    /// However it closes. Open edits are committed, and it can still write. Must not wait.
    virtual void FormClose() {}

    void QueueReads(std::initializer_list<int> indexes) const;
    /// Stops or resumes the listening and all polls, for work that needs the line to itself.
    void SetListening(bool listening);
    /// For a screen that this one opens, and closes with itself.
    ScreenContext ChildContext() { return {FUnit, this, KeepAlive()}; }
    /// The bottom row: `others` at the left, and `btnOK`, which closes the screen.
    QLayout* ButtonRow(std::initializer_list<QWidget*> others = {});

private:
    void Receive(const Message& message);

    const std::shared_ptr<TOnlineUnit> FUnit;
    const Access FAccess;
    const QString FPositionKey;
    QString FCaption;
    TLifetime FLifetime;
    TPolls FPolls;
    std::deque<TBinding> FBindings;
    int FRecord = 0;
    int FFilling = 0;
    bool FOpened = false;
    bool FClosed = false;
    TMessageWindow FWindow;
};

/// Holds at most one open screen.
class TScreenSlot {
public:
    /// Brings the open screen forward, or else opens the one that `make` gives. Null when that throws, which the
    /// operator is told. `step`, when given, hears each step of the opening and how a failed one was cleared away.
    TUnitScreen* Open(const std::function<TUnitScreen*()>& make, const QString& caption,
                      Placement placement = Placement::Own, const std::function<void(const QString&)>& step = {});
    /// Null while none is open.
    TUnitScreen* Screen() const { return FScreen && !FScreen->IsClosed() ? FScreen.data() : nullptr; }

private:
    QPointer<TUnitScreen> FScreen;
};

/// Dismisses the screens that a window owns, and cancels its dialogs.
void CloseWindowsOf(QWidget& owner);

/// Puts a window where the unit's settings file last saw it.
void RestorePosition(QWidget& window, const TOnlineUnit& unit, const QString& key);

} // namespace telvo::manager
