#include "tests/support/pdf.h"

#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace telvo::test {
namespace {

QString RunPoppler(const QString& tool, const QStringList& arguments)
{
    const RunResult result = RunProgram(tool, arguments);
    if (result.exitCode != 0)
        throw Exception(tool + ": " + result.errors);
    return result.output;
}

} // namespace

void PrintToPdf()
{
    UpdateIni(SettingsPath(), [](TIniDocument& ini) {
        ini.WriteString("Devices", "PrintFolder", ScratchPath("printed"));
    }).OrThrow();
}

QStringList PrintedFiles()
{
    return FindFiles(ScratchPath("printed/*.pdf"));
}

QStringList PdfPages(const QString& path)
{
    QStringList pages = RunPoppler("pdftotext", {"-layout", HomePath(path), "-"}).split('\f');
    pages.removeLast();
    return pages;
}

QString PdfText(const QString& path)
{
    return PdfPages(path).join('\n');
}

QImage PdfPicture(const QString& path, int page)
{
    const QString picture = UniqueScratchPath("pictures", "page");
    RunPoppler("pdftoppm", {"-r", "96", "-f", QString::number(page), "-singlefile", HomePath(path), picture});
    return QImage(picture + ".ppm");
}

} // namespace telvo::test
