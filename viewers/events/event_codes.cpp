#include "viewers/events/event_codes.h"

namespace telvo::journview {

const std::array<const char*, EventCodeCount> EventNames = {
    "No Event",
    "Start Up Completed",
    "Diagnostic",
    "Data Logger",
    "Login Successful",
    "Login Failure",
    "Unrecognized Username",
    "Alarm Detected",
    "Alarm Not Configured",
    "Alarm Acked By Max Calling Rounds",
    "Alarm Acked By 15 Calls To 1 Destination",
    "Alarm Acked By Inbound Phone Call",
    "Acknowledgement Received",
    "No Ack Received On Outbound Phone Call ",
    "Dialing 'until ack' Destination: ",
    "Dialing 'inform only' Destination: ",
    "Phone Busy",
    "No Answer",
    "Voice Call Answered",
    "Modem Connect",
    "Fax Connect",
    "Email Connect",
    "Numeric Pager Connect",
    "Alpha Numeric Pager Connect",
    "Message Delivered",
    "Hang Up",
    "Inbound Phone Call Received",
    "Giving Voice Report",
    "Inbound Phone Call Terminated",
    "Alarm Detected After Reset Time Expired",
    "Voice Report Given",
    "Dialing Report Destination",
    "Alarm Cleared",
    "No Dial Tone",
    "Alarm Low Detected",
    "Alarm High Detected",
    "Invalid Hardware Config For Dial Out",
    "Fault Condition",
    "Monitoring Switch Enabled",
    "Monitoring Switch Disabled",
    "Control Switch Enabled",
    "Control Switch Disabled",
    "Audit Trail",
};

namespace {

constexpr int CodesSelectedByDefault = 38;

QString TokenOf(int code)
{
    return QString("|%1|").arg(code);
}

template <typename Predicate>
EventCodes CodesThat(Predicate isSelected)
{
    EventCodes codes;
    for (int code = 0; code < EventCodeCount; ++code)
        codes[code] = isSelected(code);
    return codes;
}

} // namespace

EventCodes ParseSelection(const QString& text)
{
    return CodesThat(
        [&](int code) { return text.isEmpty() ? code < CodesSelectedByDefault : text.contains(TokenOf(code)); });
}

QString SelectionText(const EventCodes& codes)
{
    QString text;
    for (int code = 0; code < EventCodeCount; ++code) {
        if (codes[code])
            text += TokenOf(code);
    }
    return text;
}

EventCodes CodesNamed(const QString& word)
{
    return CodesThat([&](int code) { return word == "*" || QString(EventNames[code]).toUpper().contains(word); });
}

} // namespace telvo::journview
