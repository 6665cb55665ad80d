#include "viewers/events/file_services.h"

#include "platform/core/clock.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/tables/table_files.h"

#include <QFileInfo>

#include <algorithm>

namespace telvo::journview {
namespace {

constexpr int MostCounts = 101;
constexpr std::chrono::milliseconds BetweenCounts(100);

template <typename Action>
int CountWhile(const char* service, const QString& pattern, TJob& job, Action succeeds)
{
    const QStringList files = FindFiles(pattern);
    const int count = static_cast<int>(std::ranges::find_if_not(files, succeeds) - files.begin());
    job.LogStatusLine(FormatText("%s() Result=%d", service, count));
    return count;
}

bool Succeeded(const TableResult<>& result, TJob& job)
{
    if (!result)
        job.LogStatusLine(result.Message());
    return static_cast<bool>(result);
}

} // namespace

int CopyFiles(const QString& pattern, const QString& targetFolder, TJob& job)
{
    return CountWhile("CopyFiles", pattern, job, [&](const QString& file) {
        return Succeeded(CopyTable(file, JoinPath(targetFolder, FileNameOf(file))), job);
    });
}

int RenameFiles(const QString& pattern, const QString& suffix, TJob& job)
{
    return CountWhile("RenameFiles", pattern, job, [&](const QString& file) {
        const QString name = FileNameOf(file).section('.', 0, 0) + suffix + ExtensionOf(file);
        return Succeeded(RenameTable(file, FolderOf(file) + name), job);
    });
}

int DeleteFiles(const QString& pattern, TJob& job)
{
    return CountWhile("DeleteFiles", pattern, job,
                      [&](const QString& file) { return Succeeded(DeleteTable(file), job); });
}

bool WaitForFiles(const QString& pattern, int expected, TJob& job)
{
    const auto isFilled = [](const QString& file) { return QFileInfo(file).size() > 0; };
    for (int count = 0; count < MostCounts && !job.IsAborted(); ++count) {
        if (CountWhile("WaitForFiles", pattern, job, isFilled) == expected)
            return true;
        Clock::Sleep(BetweenCounts);
    }
    job.LogStatusLine(FormatText("WaitForFiles() sF=%s, iFiles=%d timed out", pattern, expected), LogTo::File);
    return false;
}

} // namespace telvo::journview
