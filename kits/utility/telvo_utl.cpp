#include "kits/utility/telvo_utl.h"

#include "common/uaf/uaf_limits.h"
#include "platform/core/clock.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/core/version_info.h"
#include "platform/messages/pump.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <cmath>

namespace telvo {

bool IniTelvoUtlDLL(const QCoreApplication* application)
{
    return application && application->thread() == QThread::currentThread();
}

void Delay(std::chrono::milliseconds time, DelayMode mode)
{
    if (mode == DelayMode::PumpMessages)
        PumpDuring(time);
    else
        Clock::Sleep(time);
}

QString GetAppVersion(const QString& path)
{
    return ReadVersionInfo(path)->version.Text();
}

QString RemoveFileExt(const QString& fileName)
{
    return WithExtension(fileName, {});
}

bool ChangeDir(const QString& folder)
{
    return QDir::setCurrent(ResolvePath(folder, EntryKind::Folder));
}

bool RegKeyExists(const QString& key)
{
    static const QStringList builtIn = {
        R"(SOFTWARE\Microsoft\Windows Script Host)",
        R"(SOFTWARE\CLASSES\AGAUGE.AGaugeCtrl.1)",
        R"(SOFTWARE\CLASSES\LGAUGE.LGaugeCtrl.1)",
        R"(SOFTWARE\CLASSES\STRIP.STRIPCtrl.1)",
    };
    return builtIn.contains(key, Qt::CaseInsensitive);
}

bool IsUAFValid(const QString& uaf)
{
    return ValidateUaf(uaf);
}

int GetUAFParam(const QString& uaf, int field)
{
    return ParseInteger(QString(uaf).remove(' ').split(',').value(qsizetype(field) - 1)).value_or(0);
}

QString FormatNumber(double value)
{
    // Units compute in single precision: further decimals would only show its rounding.
    constexpr int SingleDigits = 7;
    constexpr double BeyondCounts = 1e10;
    const bool isCount = value == std::trunc(value) && std::abs(value) < BeyondCounts;
    return FormatGeneral(value, isCount ? GeneralDigits : SingleDigits);
}

void PrintBitmap(QPainter& canvas, const QRect& target, const QImage& bitmap)
{
    canvas.drawImage(target, bitmap);
}

} // namespace telvo
