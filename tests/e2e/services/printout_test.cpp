#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/support/pdf.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

TEST(ProgrammingPrintout, OfAFullUnitHasEveryNameRealYearsAndNoPassword)
{
    using namespace rig;
    constexpr int FirstDestination = 0x1000;
    constexpr int DestinationSize = 128;
    constexpr int Secrets[] = {0x085A, 0x0B30, 0x0B36};
    constexpr int LastSeeded = 0xE926;
    PrintToPdf();
    // A line fast enough for the connect to read the whole unit soon.
    TSite site({.baudRate = 115200});
    QStringList names;
    const auto name = [&](int address, const QString& kind, int number) {
        names << QString("%1-%2-x").arg(kind).arg(number);
        site.unit.SetText(address, at::NameSize, names.last());
    };
    for (int number = 0; number < AlarmCount; ++number) {
        name(at::Alarm(number).name, "alarm", number);
        site.unit.SetLong(at::Alarm(number).source, PointCode("V,3,0"));
        name(FirstDestination + DestinationSize * number, "callee", number);
    }
    for (int point = 0; point < PointCount; ++point)
        name(at::Point(point).name, "point", point);
    for (int module = 1; module <= 15; ++module)
        site.unit.SetWord(at::ModuleType(module), 1);
    for (const int address : Secrets)
        site.unit.SetText(address, 6, "hush7");
    site.unit.SetText(at::User(0).password, at::LogonTextSize, "hush7");
    site.unit.SetLong(at::User(0).lastLogin, 800'000'000);

    TManagerProgram manager;
    manager.Connect("Unit 1");
    site.unit.WaitForFrames(1, {.address = LastSeeded});
    manager["frmTelvoMain"].Menu({"File", "miPrintProgramming"});
    manager["QPrintDialog"]["Print"].Click();
    ASSERT_TRUE(WaitFor([] { return !PrintedFiles().isEmpty(); }));

    const QString text = PdfText(PrintedFiles().front());
    SaveScreenshot(PdfPicture(PrintedFiles().front()), "printed_programming");
    for (const QString& expected : names + QStringList{"Programming Printout for Unit 1", "5/9/2023"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(text.contains("hush7"));
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test
