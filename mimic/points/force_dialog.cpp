#include "mimic/points/force_dialog.h"

#include "datalib/telvo_lib.h"
#include "mimic/model/host.h"
#include "platform/core/number_text.h"
#include "platform/ui/modal.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cfloat>

namespace telvo::mimic {

namespace {

constexpr QSize DialogSize(256, 152);
constexpr int LongestInput = 20;

void Paint(QWidget& widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, color);
    widget.setPalette(palette);
}

QLabel& AddReading(QFormLayout& rows, const QString& caption, const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    Paint(*label, QPalette::Window, Qt::yellow);
    rows.addRow(caption, label);
    return *label;
}

QPushButton* AddButton(QBoxLayout& row, const QString& caption, const QColor& color)
{
    auto* button = new QPushButton(caption);
    button->setObjectName("btn" + caption);
    button->setAutoDefault(true);
    Paint(*button, QPalette::ButtonText, color);
    row.addWidget(button);
    return button;
}

/// Units compute in single precision, where a larger number would be infinity.
std::optional<double> ParseValue(const QString& text)
{
    const std::optional<double> value = ParseFloat(text);
    return value && std::abs(*value) <= FLT_MAX ? value : std::nullopt;
}

} // namespace

bool ShowForceDialog(const TUAF& uaf, Qt::MouseButton button)
{
    if (!uaf.IsForceable()) {
        Host().ShowMessage(FormatText("UAF type %s can't be forced", uaf.UAF()));
        return false;
    }
    if (button != Qt::RightButton || !uaf.Telvo())
        return false;
    return TModal<TfrmDataPtStatus>(uaf, DialogParent(nullptr)).Run();
}

TfrmDataPtStatus::TfrmDataPtStatus(const TUAF& uaf, QWidget* parent)
    : QDialog(parent), FUaf(uaf), edtValue(new QLineEdit)
{
    setObjectName("frmDataPtStatus");
    setWindowTitle("Force Datapoint");

    auto* rows = new QFormLayout;
    QLabel& lblDatapoint = AddReading(*rows, "UAF:", "lblDatapoint");
    QLabel& lblValue = AddReading(*rows, "Current:", "lblValue");
    edtValue->setObjectName("edtValue");
    edtValue->setMaxLength(LongestInput);
    edtValue->installEventFilter(this);
    rows->addRow("New:", edtValue);

    auto* buttons = new QHBoxLayout;
    btnForce = AddButton(*buttons, "Force", Qt::darkGreen);
    btnUnForce = AddButton(*buttons, "UnForce", Qt::red);
    QPushButton* btnCancel = AddButton(*buttons, "Cancel", Qt::black);
    btnForce->setEnabled(false);
    // These two need no value, so a click on them does not count as leaving the field.
    btnUnForce->setFocusPolicy(Qt::TabFocus);
    btnCancel->setFocusPolicy(Qt::TabFocus);
    connect(btnForce, &QPushButton::clicked, this, &TfrmDataPtStatus::btnForceClick);
    connect(btnUnForce, &QPushButton::clicked, this, &TfrmDataPtStatus::btnUnForceClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    ShowPoint(lblDatapoint, lblValue);
    resize(sizeHint().expandedTo(DialogSize));
}

void TfrmDataPtStatus::ShowPoint(QLabel& lblDatapoint, QLabel& lblValue)
{
    const int unit = FUaf.Telvo()->UnitIndex();
    QString name = FUaf.PointName();
    lblDatapoint.setText(GetUAFDescription(unit, name).trimmed());

    int index = 0;
    std::uint8_t status = 0;
    const float value = ReadUAFValue(unit, index, name, status);
    const bool forced = FUaf.Address().source == UafSource::Output && (status & ForcedStatusBit);
    lblValue.setText(index < 0 ? "*****" : FormatText(forced ? "%f*" : "%f", value));
    btnUnForce->setEnabled(forced);
}

bool TfrmDataPtStatus::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return edtValueKeyDown(static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Queued, because a message box must not open in the middle of a change of focus.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, &TfrmDataPtStatus::CheckInput, Qt::QueuedConnection);
    }
    return false;
}

bool TfrmDataPtStatus::edtValueKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CheckInput();
        return true;
    }
    const bool counts = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Delete;
    btnForce->setEnabled(counts);
    if (counts)
        Paint(*edtValue, QPalette::Base, QColor(0x90, 0xEE, 0x90));
    return false;
}

void TfrmDataPtStatus::CheckInput()
{
    if (!isVisible())
        return;
    const bool good = ParseValue(edtValue->text()).has_value();
    btnForce->setEnabled(good);
    if (good) {
        btnForce->setFocus();
        return;
    }
    edtValue->setText("0.0");
    Host().Complain("Bad input");
}

void TfrmDataPtStatus::btnForceClick()
{
    const QPointer<QDialog> self(this);
    const std::optional<double> value = ParseValue(edtValue->text());
    if (!value)
        Host().Complain("Bad input value");
    else if (!FUaf.CanTake(*value))
        Host().ShowMessage(FormatText("UAF type %s can't be forced to %f", FUaf.UAF(), *value));
    else if (!FUaf.ForceOrQueue(*value))
        Host().Complain(FormatText("Could not force %s to %f", FUaf.UAF(), *value));
    if (self)
        accept();
}

void TfrmDataPtStatus::btnUnForceClick()
{
    const QPointer<QDialog> self(this);
    if (!FUaf.IsConnected())
        Host().Complain("Unit not connected");
    else if (!UnforceUAF(FUaf.Telvo()->UnitIndex(), 0, FUaf.PointName()))
        Host().Complain("Could not unforce datapoint");
    if (self)
        accept();
}

} // namespace telvo::mimic
