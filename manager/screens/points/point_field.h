#pragma once

#include "manager/screens/frame/screen.h"

#include <QWidget>

#include <functional>

namespace telvo::manager {

/// Polls the value of one data point at a time, for as long as its screen is open.
class TPointWatch {
public:
    /// `show` gets the point at each reading of its value, and null when there is none yet or no point is watched.
    /// The point is looked up anew each time, so it shows what the unit's modules have since made of it.
    TPointWatch(TUnitScreen& screen, std::function<void(const TUAF*)> show);
    TPointWatch(const TPointWatch&) = delete;
    TPointWatch& operator=(const TPointWatch&) = delete;

    /// A point of the unit's table as it is now. Null stops it.
    void Follow(const TUAF* point);

private:
    const TUAF* Point() const;

    TUnitScreen& FScreen;
    const std::function<void(const TUAF*)> FShow;
    // The table's index, not the point's address: a unit's first module change gives it a table of its own.
    int FIndex = -1;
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
    /// The register was shown, or a valid text written. Null for a code that no point has. The point is one of the
    /// unit's table as it is now; a holder keeps its index, which outlasts a change of the unit's modules.
    void PointChanged(const telvo::manager::TUAF* point);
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
