#include "dialer/base/dialer_log.h"

#include "platform/core/number_text.h"

namespace telvo::dialer {
namespace {

QString OfPort(const QString& text)
{
    return FormatText("P%d: %s", PortNumber, text);
}

} // namespace

void TDialerLog::LogPortMessage(const QString& text)
{
    Write(OfPort(text));
}

void TDialerLog::ShowPortStatus(const QString& text, Logged logged)
{
    emit PortStatusChanged(OfPort(text));
    if (logged == Logged::Yes)
        LogPortMessage(text);
}

} // namespace telvo::dialer
