#include "manager/screens/inspector/force_change.h"

#include "manager/base/windows/controls.h"
#include "manager/screens/inspector/raw_bytes.h"
#include "platform/ui/message_boxes.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLineEdit>

#include <algorithm>

namespace telvo::manager {

TfrmForceChange::TfrmForceChange(TRegClass& item, QWidget* parent)
    : QDialog(parent), FRegister(item), mskData(Named<QLineEdit>("mskData"))
{
    setObjectName("frmForceChange");
    setWindowTitle("Force Change");
    mskData->setInputMask(">" + QStringList(item.Length(), "NN").join(' ') + ";_");
    if (!IsSecretRegister(item.Index()))
        mskData->setText(RawBytesText(item, item.GetBytes()).trimmed());
    mskData->setCursorPosition(0);
    FFirstText = mskData->text();

    constexpr int MostBytesInView = 24;
    mskData->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mskData->setMinimumWidth(mskData->fontMetrics().horizontalAdvance("00 ") *
                             (std::min(item.Length(), MostBytesInView) + 1));
    setLayout(FormOf({{{}, ValueLabel("lblName", item.Name())}, {{}, mskData}, {{}, OkCancelButtons(*this)}}));
}

void TfrmForceChange::accept()
{
    if (mskData->text() != FFirstText) {
        const std::optional<Bytes> bytes = ParseRawBytes(mskData->text(), FRegister.Length());
        if (!bytes)
            return ShowError(this, "Every byte must be two hexadecimal digits. Nothing was written.");
        FRegister.SetBytes(*bytes);
    }
    QDialog::accept();
}

} // namespace telvo::manager
