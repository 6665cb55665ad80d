#include "platform/ui/modal.h"

#include "platform/ui/application.h"
#include "platform/ui/desktop.h"

#include <optional>

namespace telvo {

QWidget* DialogParent(QWidget* wanted)
{
    if (wanted)
        return wanted;
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

bool RunModal(QDialog& dialog)
{
    if (TApplication::IsTerminating())
        return false;
    // A question asked in the middle of long work is not to be answered with the wait cursor.
    std::optional<TWaitCursor> arrow;
    if (QApplication::overrideCursor())
        arrow.emplace(Qt::ArrowCursor);
    const QPointer<QDialog> guard(&dialog);
    return dialog.exec() == QDialog::Accepted && guard;
}

} // namespace telvo
