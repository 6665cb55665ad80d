#pragma once

#include <QDialog>

#include <initializer_list>

namespace telvo::datalib {

/// The frame of both choosers: a tool window that stays on top, with OK and Cancel at its foot.
/// It has no parent, since the caller's window may be closed while it shows.
class TChooserDialog : public QDialog {
protected:
    TChooserDialog(const QString& name, const QString& caption);

    /// Stacks the controls above the buttons.
    void Arrange(std::initializer_list<QWidget*> controls);
};

} // namespace telvo::datalib
