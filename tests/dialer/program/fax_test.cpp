#include "tests/dialer/program/ringhost_fixture.h"

#include <tiffio.h>

namespace telvo::dialer {
namespace {

using test::WaitFor;
using testing::ElementsAre;

constexpr auto FaxNumber = "555-0123";

QImage ReadPage(const QString& path)
{
    const std::unique_ptr<TIFF, decltype(&TIFFClose)> file(TIFFOpen(qPrintable(path), "r"), TIFFClose);
    if (!file)
        throw Exception("Cannot read " + path);
    int width = 0;
    int height = 0;
    TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height);
    QImage page(width, height, QImage::Format_RGBA8888);
    TIFFReadRGBAImageOriented(file.get(), width, height, reinterpret_cast<std::uint32_t*>(page.bits()),
                              ORIENTATION_TOPLEFT);
    return page;
}

struct Rates {
    const char* name;
    int machine;
    int line;
    int agreed;
};

class FaxCall : public RinghostWithModem {
protected:
    FaxCall() { modem.AddNumber(FaxNumber, rig::TSimulatedModem::FaxMachine); }
};

class FaxRates : public FaxCall, public testing::WithParamInterface<Rates> {};

TEST_P(FaxRates, TheMachineReceivesThePageAsRendered)
{
    test::WriteFile("Faxs/F_1.apf", "another alarm's image");
    modem.LimitFaxRates(GetParam().machine, GetParam().line);
    Connect();
    const int id = Add(test::Inform(dt_Fax, FaxNumber));
    ASSERT_TRUE(WaitFor([&] { return modem.IsOffHook(); }));
    const QImage rendered = ReadPage(test::HomePath("Faxs/F_1.apf"));
    EXPECT_TRUE(test::ReadFile("Faxs/F_1.txt").contains("Wet well level\r\n"));
    test::SaveScreenshot(rendered, "fax");

    EXPECT_THAT(EventsAtEnd(id, as_SelfAcked), ElementsAre(15, 20, 24, 9)) << qPrintable(modem.Log().join('\n'));
    EXPECT_THAT(modem.FaxReports(), ElementsAre(QString("OK, 1 page, %1 bit/s, 0 bad rows").arg(GetParam().agreed)));
    EXPECT_TRUE(ReadPage(modem.FaxFile()) == rendered);
    EXPECT_EQ(rendered.width(), 1728);
    const auto black = std::count(rendered.constBits(), rendered.constBits() + rendered.sizeInBytes(), 0) / 3;
    EXPECT_TRUE(black > 2000 && black < 100000) << black;
    EXPECT_FALSE(modem.IsOffHook());
    EXPECT_TRUE(test::ListFolder("Faxs").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, FaxRates,
                         testing::Values(Rates{"Fast", 14400, 14400, 9600}, Rates{"SlowMachine", 4800, 14400, 4800},
                                         Rates{"PoorLine", 9600, 7200, 7200}),
                         [](const auto& test) { return test.param.name; });

TEST_F(FaxCall, EachFailureHasItsEventAndATimeOutLeavesTheFiles)
{
    modem.ScriptDials({"BUSY", "NO DIALTONE", "NO CARRIER", "ERROR", rig::TSimulatedModem::NoAnswer});
    Set("ConnectTimeout", "10");
    Start(2);
    EXPECT_THAT(CallOut(test::Inform(dt_Fax, "555;^M0123"), test::SampleAlarm(5)),
                ElementsAre(15, 16, 15, 33, 15, 17, 15, 37, 15, 9));
    EXPECT_TRUE(Logs("P1: Fax failed - The line is busy") && Logs("P1: Canceled fax") && Logs("Connecting timeout"));
    EXPECT_EQ(modem.Dialled(), QStringList(5, "5550123"));
    EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
    EXPECT_THAT(test::ListFolder("Faxs"), ElementsAre("F_1.apf", "F_1.txt"));
}

} // namespace
} // namespace telvo::dialer
