#include "dialer/queue/event_codes.h"

#include "platform/core/number_text.h"

#include <array>

namespace telvo::dialer {
namespace {

constexpr std::array EventTexts = {"No Event",
                                   "Start up completed",
                                   "Diagnostic",
                                   "Histview",
                                   "Status password successful",
                                   "Programming password successful",
                                   "Password attempt failed",
                                   "Alarm detected",
                                   "Alarm not configed",
                                   "Alarm acked by max calling rounds",
                                   "Alarm acked by 15 calls to 1 destination",
                                   "Alarm acked by inbound phone call",
                                   "Acknowledgement received",
                                   "No ack received on outbound phone call ",
                                   "Dialing 'until ack' destination: ",
                                   "Dialing 'inform only' destination: ",
                                   "Phone busy",
                                   "No answer",
                                   "Voice call answered",
                                   "Modem connect",
                                   "Fax connect",
                                   "Email connect",
                                   "Numeric pager connect",
                                   "Alpha Numeric pager connect",
                                   "Message delivered",
                                   "Hang up",
                                   "Inbound phone call received",
                                   "Giving voice report",
                                   "Inbound phone call terminated",
                                   "Alarm detected after reset time expired",
                                   "Voice report given",
                                   "Dialing report destination",
                                   "Alarm cleared",
                                   "No dial tone",
                                   "Alarm low detected",
                                   "Alarm high detected",
                                   "Invalid hardware config for dial out",
                                   "Fault condition",
                                   "Trap connect"};
static_assert(EventTexts.size() == 39);

} // namespace

QString EventDescription(EventCode code, const TAlarmInfo& alarm)
{
    const char* text = EventTexts.at(static_cast<std::size_t>(code));
    if (code == EventCode::OutOfCalls)
        return FormatText("%s (%d)", text, alarm.maxCalls);
    if (code == EventCode::DialingUntilAck || code == EventCode::DialingInformOnly)
        return FormatText(R"(%s%d, "%s" ("%s"))", text, alarm.Current().id, alarm.Current().name,
                          alarm.Current().number);
    return text;
}

} // namespace telvo::dialer
