#pragma once

#include "platform/core/result.h"

#include <QRect>
#include <QString>

namespace telvo::ladder {

inline constexpr int NarrowestInstruction = 9;
inline constexpr int WidestInstruction = 18;
inline constexpr int DefaultInstructionWidth = 12;
inline constexpr int SmallestFontSize = 4;
inline constexpr int LargestFontSize = 12;
inline constexpr int LongestAuthor = 24;
inline constexpr int LongestComment = 240;

struct WindowPlace {
    enum State { Normal, Minimized, Maximized };

    QRect place;
    int state = Normal;
};

/// The section [Ladder] of telvo.ini. The members have the names of its keys.
struct Settings {
    QString DataDir;
    bool LogStatus = false;
    bool DisplayStatus = false;
    bool OffLineMode = false;
    bool UploadSource = false;
    bool DisplayUsage = false;
    /// Off at every start.
    bool ConserveWinResources = false;
    int DebugRunInstrDelay = 250; ///< In milliseconds, as is the next.
    int DebugRunRungDelay = 3000;
    int InstructionWidth = DefaultInstructionWidth; ///< In characters.
    QString FontName = "Terminal";
    int FontSize = 8;
    QString ProgramAuthor;
    QString ProgramComment;
    WindowPlace Main;
    WindowPlace Child;
};

/// Gives every setting a value, even when the file cannot be read.
Result<> ReadSettings(Settings& settings, QSize screen);

/// The place of program windows is written only `withChild`.
Result<> WriteSettings(const Settings& settings, bool withChild);

} // namespace telvo::ladder
