#pragma once

// TelvoUtl: the general routines that the companion programs share.

#include <QString>

#include <chrono>

class QCoreApplication;
class QImage;
class QPainter;
class QRect;

namespace telvo {

/// Called first thing by a program; true when the library is ready. It needs the application object,
/// and must be called on that object's thread.
bool IniTelvoUtlDLL(const QCoreApplication* application);

enum class DelayMode {
    Block = 0,        ///< Nothing else runs on the thread.
    PumpMessages = 2, ///< Timers, painting, operator input and messages are served inside the wait.
};

/// Returns after about `time`.
void Delay(std::chrono::milliseconds time, DelayMode mode);

/// The version of a program or library file, such as "1.0.0.17", read without running it.
/// Throws an `Exception` when the file is missing or carries none.
QString GetAppVersion(const QString& path);

/// The name without its last extension. Folders before it, with either separator, are kept.
QString RemoveFileExt(const QString& fileName);

/// Makes `folder` the current one. A failure changes nothing.
bool ChangeDir(const QString& folder);

/// Makes this user's desktop open files that end in `extension` (no dot, any letter case) with `program`.
bool RegExtension(const QString& extension, const QString& program);

/// Whether the component that a registry key stands for is there. The script host and the three
/// instruments are built into the suite; no other key exists.
bool RegKeyExists(const QString& key);

/// Whether the units accept this data point address.
bool IsUAFValid(const QString& uaf);

/// The number in a comma-separated field of a data point, counted from 1: field 3 of "T,0,3,60" is 3
/// and field 4 is 60. A field that is missing or holds no number gives 0.
int GetUAFParam(const QString& uaf, int field);

/// A live value as short text: a whole number in full, any other to seven significant digits.
QString FormatNumber(double value);

/// Draws `bitmap` stretched over `target`. The caller begins and ends the print job.
void PrintBitmap(QPainter& canvas, const QRect& target, const QImage& bitmap);

} // namespace telvo
