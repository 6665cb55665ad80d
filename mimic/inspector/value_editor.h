#pragma once

#include "mimic/inspector/property_rows.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace telvo::mimic {

/// Stands in the value cell of the inspector's current row: a field or a list, and perhaps a button.
class TValueEditor : public QWidget {
    Q_OBJECT

public:
    explicit TValueEditor(const PropertyRow& row);

    /// Shows the row's present value, unless the operator is typing another.
    void ShowValue(const PropertyRow& row);
    /// Hands over what was typed and not yet entered.
    void Commit();

signals:
    void Entered(const QString& text);
    void DialogRequested();
    /// An arrow key asks for the row above (-1) or below (1).
    void StepRequested(int rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* FList = nullptr;
    /// Null for a list that cannot be typed in.
    QLineEdit* FField = nullptr;
    QString FShown;
    bool FTyping = false;
};

} // namespace telvo::mimic
