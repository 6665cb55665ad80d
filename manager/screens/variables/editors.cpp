#include "manager/screens/variables/editors.h"

#include "manager/base/core/message_box.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "platform/core/number_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>

#include <limits>

namespace telvo::manager {

namespace {
using WordLimits = std::numeric_limits<std::int16_t>;
}

TfrmEnterValue::TfrmEnterValue(const QString& name, const QString& currentValue, QWidget* parent)
    : QDialog(parent), txtNewValue(Named<QLineEdit>("txtNewValue"))
{
    setObjectName("frmEnterValue");
    setWindowTitle("Enter Value");
    setLayout(FormOf({{{}, ValueLabel("lblName", name)},
                      {"Current Value:", ValueLabel("lblValue", currentValue)},
                      {"&New Value:", txtNewValue},
                      {{}, OkCancelButtons(*this)}}));
    txtNewValue->setFocus();
}

QString TfrmEnterValue::NewValue() const
{
    return txtNewValue->text();
}

TLadderEntryEditor::TLadderEntryEditor(const QString& uaf, const LadderEntry& entry, const QList<Flag>& flags,
                                       int lowest, QWidget* parent)
    : QDialog(parent),
      FReserved(entry.reserved),
      FLowest(lowest),
      txtPreset(Named<QLineEdit>("txtPreset", QString::number(entry.preset))),
      txtValue(Named<QLineEdit>("txtValue", QString::number(entry.value)))
{
    auto* form = new QFormLayout(this);
    form->addRow("UAF:", ValueLabel("lblUAF", uaf));
    for (const Flag& flag : flags) {
        QCheckBox* box = FBoxes[flag.mask] = CheckBox(flag.name, flag.caption);
        box->setChecked(entry.flags & flag.mask);
        form->addRow(QString(), box);
    }
    form->addRow("&Preset:", txtPreset);
    form->addRow("&Value:", txtValue);
    form->addRow(OkCancelButtons(*this));
}

LadderEntry TLadderEntryEditor::Entry() const
{
    LadderEntry entry{.reserved = FReserved,
                      .preset = ParseInteger(txtPreset->text()).value_or(0),
                      .value = ParseInteger(txtValue->text()).value_or(0)};
    for (const int mask : FBoxes.keys())
        entry.flags |= BoxOf(mask)->isChecked() ? mask : 0;
    return entry;
}

void TLadderEntryEditor::accept()
{
    if (IsValid(*txtPreset, "Preset") && IsValid(*txtValue, "Value"))
        QDialog::accept();
}

bool TLadderEntryEditor::IsValid(const QLineEdit& edit, const QString& noun) const
{
    const std::optional<std::int32_t> number = ParseInteger(edit.text());
    if (number && *number >= FLowest && *number <= WordLimits::max())
        return true;
    const QString range = FormatText("between %.0n and %.0n", double(FLowest), double(WordLimits::max()));
    PostMessageBox(QString("Invalid %1. Must be %2.").arg(noun, number ? range : "an integer"), NoTimeout,
                   BoxButton::Ok, BoxType::Error);
    return false;
}

TfrmTelvoVarsTimer::TfrmTelvoVarsTimer(int number, const LadderEntry& entry, QWidget* parent)
    : TLadderEntryEditor(QString("T,%1").arg(number), entry,
                         {{LadderEntry::Enabled, "chkEnabled", "Enabled"},
                          {LadderEntry::Running, "chkRunning", "Running"},
                          {LadderEntry::Done, "chkDone", "Done"}},
                         0, parent)
{
    setObjectName("frmTelvoVarsTimer");
    setWindowTitle(QString("Ladder Timer %1").arg(number));
}

TfrmTelvoVarsCounter::TfrmTelvoVarsCounter(int number, const LadderEntry& entry, QWidget* parent)
    : TLadderEntryEditor(QString("N,%1").arg(number), entry,
                         {{LadderEntry::Up, "chkUp", "Enable Up"},
                          {LadderEntry::Down, "chkDown", "Enable Down"},
                          {LadderEntry::Done, "chkDone", "Done"},
                          {LadderEntry::Overflow, "chkOverflow", "Overflow"},
                          {LadderEntry::Underflow, "chkUnderflow", "Underflow"}},
                         WordLimits::min(), parent)
{
    setObjectName("frmTelvoVarsCounter");
    setWindowTitle(QString("Ladder Counter %1").arg(number));

    QCheckBox* up = BoxOf(LadderEntry::Up);
    QCheckBox* down = BoxOf(LadderEntry::Down);
    const bool both = up->isChecked() && down->isChecked();
    for (const auto& [box, other] : {std::pair{up, down}, {down, up}}) {
        box->setChecked(box->isChecked() && !both);
        connect(box, &QCheckBox::clicked, other, [other](bool on) { other->setChecked(other->isChecked() && !on); });
    }
}

TfrmTelvoVarsBits::TfrmTelvoVarsBits(int number, std::uint16_t word, QWidget* parent)
    : QDialog(parent),
      // The word is 16 bits: a larger number would show bits that it does not have.
      txtValue(NumberBox("txtValue", 0, std::numeric_limits<std::uint16_t>::max())),
      mskHex(Named<QLineEdit>("mskHex"))
{
    setObjectName("frmTelvoVarsBits");
    setWindowTitle(QString("Ladder Bits %1").arg(number));
    mskHex->setInputMask(">NN NN;_");
    auto* column = new QVBoxLayout(this);
    column->addLayout(BuildBoxes());
    column->addLayout(FormOf({{"&Dec", txtValue}, {"&Hex", mskHex}}));
    column->addWidget(OkCancelButtons(*this));
    ShowWord(word);

    // Only the operator's own changes are heard, so that one view never sets off another.
    connect(txtValue, &QLineEdit::textEdited, this,
            [this](const QString& text) { ShowWord(text.isEmpty() ? 0 : ParseInteger(text), txtValue); });
    connect(mskHex, &QLineEdit::textEdited, this, [this](QString text) {
        if (mskHex->hasAcceptableInput())
            ShowWord(ParseInteger(text.remove(' ').prepend('$')), mskHex);
    });
}

QLayout* TfrmTelvoVarsBits::BuildBoxes()
{
    auto* grid = new QGridLayout;
    for (int column = 0; column < std::ssize(FBoxes); ++column) {
        const int bit = static_cast<int>(FBoxes.size()) - 1 - column;
        QCheckBox* box = FBoxes[bit] = CheckBox(QString("chk%1").arg(bit));
        box->setAccessibleName(QString("Bit %1").arg(bit));
        grid->addWidget(new QLabel(QString::number(bit)), 0, column, Qt::AlignCenter);
        grid->addWidget(box, 1, column, Qt::AlignCenter);
        connect(box, &QCheckBox::clicked, this, [this] { ShowWord(Word()); });
    }
    return grid;
}

std::uint16_t TfrmTelvoVarsBits::Word() const
{
    std::uint16_t word = 0;
    for (int bit = 0; const QCheckBox* box : FBoxes)
        word |= box->isChecked() << bit++;
    return word;
}

void TfrmTelvoVarsBits::ShowWord(std::optional<std::int32_t> number, const QLineEdit* source)
{
    if (!number)
        return;
    const auto word = static_cast<std::uint16_t>(*number);
    for (int bit = 0; QCheckBox * box : FBoxes)
        box->setChecked(word >> bit++ & 1);
    if (source != txtValue)
        txtValue->setText(QString::number(word));
    if (source != mskHex)
        mskHex->setText(FormatHex(word, 4).insert(2, ' '));
}

} // namespace telvo::manager
