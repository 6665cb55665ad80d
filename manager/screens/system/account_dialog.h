#pragma once

#include "manager/base/core/message_box.h"
#include "manager/screens/operations/accounts.h"
#include "platform/ui/desktop.h"

#include <QDialog>
#include <QLineEdit>

#include <initializer_list>
#include <memory>

namespace telvo::manager {

/// What the three dialogs for a unit's accounts share.
class TAccountDialog : public QDialog {
protected:
    TAccountDialog(TOnlineUnit& unit, const QString& name, const QString& title, QWidget* parent)
        : QDialog(parent), FUnit(unit.shared_from_this())
    {
        setObjectName(name);
        setWindowTitle(title);
        StayAboveOwnWindows(*this);
    }

    /// Tells the operator, and empties the boxes that are to be typed again, starting with the first.
    static void Refuse(const QString& reason, std::initializer_list<QLineEdit*> retyped = {})
    {
        PostMessageBox(reason, NoTimeout, BoxButton::Ok, BoxType::Error);
        for (QLineEdit* box : retyped)
            box->clear();
        if (retyped.size() > 0)
            (*retyped.begin())->setFocus();
    }

    const std::shared_ptr<TOnlineUnit> FUnit;
};

} // namespace telvo::manager
