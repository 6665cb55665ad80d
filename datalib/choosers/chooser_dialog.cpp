#include "datalib/choosers/chooser_dialog.h"
#include "platform/ui/desktop.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace telvo::datalib {

TChooserDialog::TChooserDialog(const QString& name, const QString& caption) : QDialog(nullptr, Qt::Tool)
{
    StayAboveOwnWindows(*this);
    setObjectName(name);
    setWindowTitle(caption);
}

void TChooserDialog::Arrange(std::initializer_list<QWidget*> controls)
{
    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* const layout = new QVBoxLayout(this);
    for (QWidget* const control : controls)
        layout->addWidget(control);
    layout->addWidget(buttons);
}

} // namespace telvo::datalib
