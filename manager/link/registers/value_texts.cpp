#include "manager/link/registers/value_texts.h"

namespace telvo::manager {

const QStringList& AlarmStateTexts()
{
    static const QStringList texts{"No Alarm", "Waiting", "Not Configured", "Outstanding",
                                   "Cleared",  "Alarm",   "Alarm Low",      "Alarm High"};
    return texts;
}

const QStringList& AlarmStatusTexts()
{
    static const QStringList texts{"Okay", "Not Okay", "Low", "High"};
    return texts;
}

const QStringList& AccessLevelTexts()
{
    static const QStringList texts{"Disabled", "Status Only", "Operator", "Programming", "Administrator"};
    return texts;
}

const QStringList& AlarmRecitalTexts()
{
    static const QStringList texts{"No", "All", "Existing"};
    return texts;
}

const QStringList& PointLabelTexts()
{
    static const QStringList texts{
        "None",   "Open/Closed", "Closed/Open", "On/Off", "Off/On",  "Running/Stopped", "Stopped/Running",
        "Deg. F", "Deg. C",      "Inches",      "Feet",   "Gallons", "Liters",          "PSI",
        "GPM",    "Volts",       "Amps",        "Hours",  "Minutes", "Seconds",         "Custom"};
    return texts;
}

} // namespace telvo::manager
