#pragma once

// The modal editors of the variables screen. They write nothing themselves.

#include "manager/screens/variables/ladder_entry.h"

#include <QDialog>
#include <QMap>

#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace telvo::manager {

/// Takes the text of one floating point value.
class TfrmEnterValue : public QDialog {
    Q_OBJECT

public:
    TfrmEnterValue(const QString& name, const QString& currentValue, QWidget* parent);

    QString NewValue() const;

private:
    QLineEdit* txtNewValue;
};

/// What the timer and counter editors share. OK closes it only when both numbers are in range.
class TLadderEntryEditor : public QDialog {
    Q_OBJECT

public:
    LadderEntry Entry() const;
    void accept() override;

protected:
    struct Flag {
        int mask;
        QString name;
        QString caption;
    };

    TLadderEntryEditor(const QString& uaf, const LadderEntry& entry, const QList<Flag>& flags, int lowest,
                       QWidget* parent);

    QCheckBox* BoxOf(int mask) const { return FBoxes[mask]; }

private:
    /// Tells the operator what is wrong with a number that is not.
    bool IsValid(const QLineEdit& edit, const QString& noun) const;

    const std::uint8_t FReserved;
    const int FLowest;
    QMap<int, QCheckBox*> FBoxes;
    QLineEdit* txtPreset;
    QLineEdit* txtValue;
};

class TfrmTelvoVarsTimer : public TLadderEntryEditor {
    Q_OBJECT

public:
    TfrmTelvoVarsTimer(int number, const LadderEntry& entry, QWidget* parent);
};

class TfrmTelvoVarsCounter : public TLadderEntryEditor {
    Q_OBJECT

public:
    TfrmTelvoVarsCounter(int number, const LadderEntry& entry, QWidget* parent);
};

/// One word of ladder bits as check boxes, in decimal and in hexadecimal, each of which follows the others.
class TfrmTelvoVarsBits : public QDialog {
    Q_OBJECT

public:
    TfrmTelvoVarsBits(int number, std::uint16_t word, QWidget* parent);

    std::uint16_t Word() const;

private:
    QLayout* BuildBoxes();
    /// In every view but the edit that it was typed in. Does nothing without a number.
    void ShowWord(std::optional<std::int32_t> number, const QLineEdit* source = nullptr);

    std::array<QCheckBox*, 16> FBoxes{};
    QLineEdit* txtValue;
    QLineEdit* mskHex;
};

} // namespace telvo::manager
