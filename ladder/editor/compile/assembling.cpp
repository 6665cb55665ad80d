#include "ladder/editor/compile/assembling.h"

#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/programs.h"
#include "platform/core/text.h"
#include "platform/messages/pump.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace telvo::ladder {
namespace {

constexpr std::chrono::seconds PassTimeLimit(26);
constexpr const char* Passes[] = {"rungbuild1", "rungbuild2"};

QString StatusFile(const BuildFiles& files, const QString& pass)
{
    return JoinPath(files.folder, pass + ".STT");
}

/// Removes a file in every spelling: the passes know only one, and the editor would find any.
Result<> RemoveEverySpelling(const QString& path)
{
    while (FileExists(path)) {
        if (auto removed = RemoveFile(path); !removed)
            return removed;
    }
    return {};
}

Result<> RunPass(const BuildFiles& files, const QString& pass)
{
    const auto program = FindProgram(pass);
    TChildProcess process;
    if (!program || !process.Start({*program, {files.name}, files.folder}))
        return Error{FormatText("ERROR: Launching %s returned error <%d>", pass, program ? ENOEXEC : ENOENT)};
    PumpUntil([&] { return !process.IsRunning(); }, PassTimeLimit);

    const auto status = ReadFile(StatusFile(files, pass));
    if (!status)
        return Error{FormatText("ERROR: %s can't read status", pass)};
    const QString line = ReadTextField(*status).section('\n', 0, 0).remove('\r');
    if (line != "Ok")
        return Error{FormatText("ERROR: %s returned status <%s>", pass, line)};
    return {};
}

} // namespace

QString BuildFiles::RungText() const
{
    return JoinPath(folder, name + ".dat");
}

QString BuildFiles::LoadImage() const
{
    return JoinPath(folder, name + ".LOD");
}

Result<> WriteRungText(const BuildFiles& files, const QStringList& lines)
{
    if (auto removed = RemoveEverySpelling(files.RungText()); !removed)
        return removed;
    return SaveFile(files.RungText(), ToWindows1252(lines.join("\r\n") + "\r\n"));
}

Result<> AssembleProgram(const BuildFiles& files, const std::function<void(const QString&)>& log)
{
    log("Start assemble");
    for (const QString& stale : {files.LoadImage(), StatusFile(files, Passes[0]), StatusFile(files, Passes[1])}) {
        if (auto removed = RemoveEverySpelling(stale); !removed)
            return removed;
    }
    for (const QString pass : Passes) {
        log("Start " + pass);
        if (auto ran = RunPass(files, pass); !ran)
            return ran;
    }
    if (!FileExists(files.LoadImage()))
        return Error{"ERROR: rungbuild2 did not create the .LOD file"};
    log("Assemble done");
    return {};
}

Result<QByteArray> ReadLoadImage(const QString& path)
{
    const auto text = ReadFile(path);
    if (!text)
        return text;
    const QString name = FileNameOf(path);
    if (text->isEmpty())
        return Error{FormatText("ERROR: UploadProgram(): <%s> is zero length", name)};
    if (text->size() % 2 != 0)
        return Error{FormatText("ERROR: UploadProgram(): <%s> is odd length", name)};
    const auto stray = std::ranges::find_if_not(*text, [](unsigned char digit) { return std::isxdigit(digit) != 0; });
    if (stray != text->end()) {
        const auto offset = (stray - text->begin()) / 2 * 2;
        return Error{FormatText("ERROR: UploadProgram(): converting <%s> to binary, file offset %d", name, offset)};
    }
    const QByteArray bytes = QByteArray::fromHex(*text);
    if (bytes.size() > MaxUploadBytes)
        return Error{FormatText("The program size is %d bytes, it must be <= %d bytes", bytes.size(), MaxUploadBytes)};
    return bytes;
}

bool IsLoadImageStale(const QString& path)
{
    const QFileInfo source(ResolvePath(WithExtension(path, ".LDR")));
    const QFileInfo rungText(ResolvePath(WithExtension(path, ".DAT")));
    return source.exists() && rungText.exists() &&
           std::max(source.lastModified(), rungText.lastModified()) > QFileInfo(ResolvePath(path)).lastModified();
}

} // namespace telvo::ladder
