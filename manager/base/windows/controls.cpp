#include "manager/base/windows/controls.h"

#include "platform/core/number_text.h"
#include "platform/ui/refused_keys.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QValidator>

#include <optional>

namespace telvo::manager {
namespace {

QWidget* CaptionOf(QWidget* field)
{
    for (const QFormLayout* form : field->parentWidget()->findChildren<QFormLayout*>()) {
        if (QWidget* caption = form->labelForField(field))
            return caption;
    }
    return nullptr;
}

/// Unlike `QIntValidator`, which lets a number with as many digits as the highest be typed whatever its value.
class TRangeValidator : public QValidator {
public:
    TRangeValidator(std::int64_t lowest, std::int64_t highest, QObject* parent)
        : QValidator(parent), FLowest(lowest), FHighest(highest)
    {
    }

    State validate(QString& input, int& /*position*/) const override
    {
        const QString text = input.trimmed();
        if (text.isEmpty() || (text == "-" && FLowest < 0))
            return Intermediate;
        const std::optional<std::int64_t> number = ParseInteger64(text);
        if (!number || *number > FHighest || (*number < FLowest && *number < 0))
            return Invalid;
        // A number below a positive lowest may grow into the range as the operator goes on typing.
        return *number < FLowest ? Intermediate : Acceptable;
    }

private:
    std::int64_t FLowest;
    std::int64_t FHighest;
};

} // namespace

QLineEdit* NumberBox(const QString& name, std::int64_t lowest, std::int64_t highest)
{
    auto* box = Named<QLineEdit>(name);
    box->setValidator(new TRangeValidator(lowest, highest, box));
    SayWhyKeysAreRefused(*box, [lowest, highest] { return RangeText(lowest, highest); });
    return box;
}

QLabel* ValueLabel(const QString& name, const QString& text)
{
    auto* label = Named<QLabel>(name, text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QSpinBox* SpinBox(const QString& name, int lowest, int highest, const QString& suffix)
{
    auto* box = Named<QSpinBox>(name);
    box->setRange(lowest, highest);
    box->setSuffix(suffix);
    SayWhyKeysAreRefused(*box);
    return box;
}

QLineEdit* PasswordBox(const QString& name)
{
    auto* box = Named<QLineEdit>(name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

QPushButton* Button(const QString& name, const QString& caption, std::function<void()> onClick)
{
    auto* button = Named<QPushButton>(name, caption);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, std::move(onClick));
    return button;
}

QDialogButtonBox* OkCancelButtons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void FillWith(QWidget& panel, const QColor& colour)
{
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, colour);
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
}

QColor WindowColour(const QWidget& window)
{
    constexpr int PaletteDepth = 8;
    return window.screen()->depth() > PaletteDepth ? QColor(255, 128, 0) : QColor(Qt::lightGray);
}

QWidget* SideBySide(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return row;
}

QFormLayout* FormOf(std::initializer_list<FormRow> rows)
{
    auto* form = new QFormLayout;
    for (const FormRow& row : rows) {
        if (row.caption.isEmpty())
            form->addRow(row.field);
        else
            form->addRow(row.caption, row.field);
    }
    return form;
}

QGroupBox* FormGroup(const QString& title, std::initializer_list<FormRow> rows)
{
    auto* group = new QGroupBox(title);
    group->setLayout(FormOf(rows));
    return group;
}

void SetFieldEnabled(QWidget* field, bool enabled)
{
    field->setEnabled(enabled);
    if (QWidget* caption = CaptionOf(field))
        caption->setEnabled(enabled);
}

void SetFieldVisible(QWidget* field, bool visible)
{
    field->setVisible(visible);
    if (QWidget* caption = CaptionOf(field))
        caption->setVisible(visible);
}

} // namespace telvo::manager
