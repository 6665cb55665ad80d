#pragma once

#include "manager/screens/frame/screen.h"

#include <QWidget>

#include <functional>

namespace telvo::manager {

/// Polls the value of one data point at a time, for as long as its screen is open.
class TPointWatch {
public:
    /// `show` gets the watched code at each reading of its point's register, and nothing when there is no reading
    /// yet or no point is watched.
    TPointWatch(TUnitScreen& screen, std::function<void(std::optional<std::int32_t> code)> show);
    TPointWatch(const TPointWatch&) = delete;
    TPointWatch& operator=(const TPointWatch&) = delete;

    /// The point that the unit's table has for `code` now, and its code; a null point stops the watch.
    ///
    /// The code is kept, not the point's place in the table: a change of the unit's modules may give that place
    /// to another point, whose value is not this one's. Its holder then looks the code up anew.
    void Follow(const TUAF* point, std::int32_t code);

private:
    TUnitScreen& FScreen;
    const std::function<void(std::optional<std::int32_t>)> FShow;
    std::optional<std::int32_t> FCode;
    int FRegister = reg::None;
    TBinding& FBinding;
};

/// A register that holds a data point's code: an edit `txt<name>`, whose every valid text is written, a "Select UAF"
/// button `btn<name>`, and a remark `lblInvalid<name>` while the text is no address.
class TPointField : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString invalidText = "Inv.";
        /// Shown, with the remark, for a code that no point has. When null, the code's own text is shown instead.
        QString unknownText;
    };

    TPointField(TUnitScreen& screen, const QString& name, RegisterRef target, const Options& options);

    /// Disables the edit and hides the button, as a level below `Programming` does.
    void SetEditable(bool editable);
    TBinding& Binding() const { return FBinding; }

signals:
    /// The register was shown, or a valid text written: its code, and the point of the unit's table that has it now,
    /// which is null for a code that no point has.
    void PointChanged(const telvo::manager::TUAF* point, std::int32_t code);
    /// The text is no address, or the picker was cancelled.
    void Abandoned();

private:
    void ShowCode(std::int32_t code);
    void WriteText(TRegClass& item);
    void Pick();

    TUnitScreen& FScreen;
    const QString FUnknownText;
    QLineEdit* FEdit;
    QPushButton* FButton;
    QLabel* FInvalid;
    TBinding& FBinding;
};

} // namespace telvo::manager
