#pragma once

#include <QDialog>
#include <QPointer>

#include <utility>

namespace telvo {

/// The window that a dialog belongs over: `wanted`, else the modal or active one, if any.
QWidget* DialogParent(QWidget* wanted);

/// Shows a dialog modally. True when it was accepted and still exists; false at once while the program is terminating.
bool RunModal(QDialog& dialog);

/// Owns a dialog whose parent may be deleted, and take the dialog along, while it is open. One on the stack would then
/// be destroyed twice.
///
///     TModal<TfrmOptions> options(this);
///     if (options.Run())
///         Apply(options->Settings());
template <typename Dialog>
class TModal {
public:
    template <typename... Arguments>
    explicit TModal(Arguments&&... arguments) : FDialog(new Dialog(std::forward<Arguments>(arguments)...))
    {
    }
    ~TModal() { delete FDialog; }
    TModal(const TModal&) = delete;
    TModal& operator=(const TModal&) = delete;

    bool Run() { return FDialog && RunModal(*FDialog); }
    bool Exists() const { return FDialog; }
    Dialog* operator->() const { return FDialog; }

private:
    QPointer<Dialog> FDialog;
};

} // namespace telvo
