#include "mimic/inspector/value_editor.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace telvo::mimic {

TValueEditor::TValueEditor(const PropertyRow& row)
{
    setAutoFillBackground(true);
    const bool typed = row.editor.accept && !row.editor.readOnlyText;
    QWidget* input = nullptr;
    if (row.editor.choices) {
        input = FList = new QComboBox;
        FList->setEditable(typed);
        if (typed)
            FList->setCompleter(nullptr);
        FList->setInsertPolicy(QComboBox::NoInsert);
        FField = FList->lineEdit();
        connect(FList, &QComboBox::textActivated, this, [this](const QString& text) {
            FTyping = false;
            emit Entered(text);
        });
    } else {
        input = FField = new QLineEdit;
        FField->setReadOnly(!typed);
    }
    if (FField)
        connect(FField, &QLineEdit::textEdited, this, [this] { FTyping = true; });
    input->setObjectName("edtValue");
    input->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    input->installEventFilter(this);
    setFocusProxy(input);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(input, 1);
    if (row.editor.dialog) {
        auto* button = new QToolButton;
        button->setObjectName("btnDialog");
        button->setText("...");
        button->setToolTip("Choose (Ctrl+Return)");
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        connect(button, &QToolButton::clicked, this, &TValueEditor::DialogRequested);
        layout->addWidget(button);
    }
    ShowValue(row);
}

void TValueEditor::ShowValue(const PropertyRow& row)
{
    FShown = row.text;
    if (FTyping)
        return;
    if (FList) {
        FList->clear();
        FList->setPlaceholderText(row.text);
        FList->addItems(row.choices);
        FList->setCurrentIndex(int(row.choices.indexOf(row.text)));
    }
    if (FField) {
        FField->setText(row.text);
        FField->selectAll();
    }
}

void TValueEditor::Commit()
{
    if (std::exchange(FTyping, false))
        emit Entered(FField->text());
}

bool TValueEditor::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        Commit();
    // Scrolling through the rows must not change the value that passes under the pointer.
    if (event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto& press = static_cast<QKeyEvent&>(*event);
    switch (press.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Commit();
        if (press.modifiers() & Qt::ControlModifier)
            emit DialogRequested();
        return true;
    case Qt::Key_Escape:
        if (std::exchange(FTyping, false))
            FField->setText(FShown);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (press.modifiers() & Qt::AltModifier)
            return false;
        emit StepRequested(press.key() == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        return false;
    }
}

} // namespace telvo::mimic
