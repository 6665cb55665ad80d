#pragma once

#include <QGroupBox>

class QFormLayout;
class QLabel;

namespace telvo {

/// A titled group of captions, each with a value beside it.
class TValueGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TValueGroup(const QString& title, QWidget* parent = nullptr);

    /// Adds a row, and returns the label of its value, whose object name is `name`.
    QLabel* AddValue(const QString& caption, const QString& name, const QString& value = {});
    /// Adds a control as wide as the group, and takes it over.
    void AddControl(QWidget* control);

private:
    QFormLayout* FRows;
};

/// The machine's total and available memory, and its load.
class TMemoryGroup : public TValueGroup {
    Q_OBJECT

public:
    explicit TMemoryGroup(const QString& title, QWidget* parent = nullptr);

    void Refresh();

private:
    QLabel* lblMemTotal;
    QLabel* lblMemAvail;
    QLabel* lblLoadFactor;
};

} // namespace telvo
