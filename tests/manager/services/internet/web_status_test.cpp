#include "common/password/password_file.h"
#include "common/uaf/uaf_code.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/screens/webstatus/web_status_screen.h"
#include "manager/services/delivery/internet_control.h"
#include "platform/core/ini_file.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;
using test::HomePath;

class WebStatus : public testing::Test {
protected:
    WebStatus()
    {
        Settings().webStatus = {
            .dir = HomePath("web/"), .logo1 = "a/top.jpg", .link1 = "http://a.test/?x&y", .wml = true};
        Settings().internet.connectType = ConnectType::AlwaysOn;
    }

    QString Directory() const { return site.database.FindUnit(site.unitNumber)->dir; }
    QString SettingsFile() const { return WebSettingsPath(Directory()); }
    QString Stored(const QString& section, const QString& key) const
    {
        return ReadIni(SettingsFile()).ReadString(section, key);
    }
    QString Html() const { return test::ReadFile(DefaultWebStatusFile(Directory())); }
    QString Wml() const { return test::ReadFile(WmlFileOf(DefaultWebStatusFile(Directory()))); }

    test::TControl OpenScreen()
    {
        site.OpenWindow();
        site.window->SetScreenFactory(ScreenKind::WebStatus, [this](const ScreenContext& context) {
            return new TfrmTelvoWebStatus(context, web.Of(context.unit->Entry()));
        });
        return site.Open(ScreenKind::WebStatus);
    }

    test::TScreenFixture site;
    TdmInternetControl delivery{site.lines};
    TWebStatus web{site.units, delivery};
};

void ExpectParts(const QString& page, const QStringList& parts)
{
    for (const QString& part : parts)
        EXPECT_TRUE(page.contains(part)) << part.toStdString() << " is not in\n" << page.toStdString();
}

TEST_F(WebStatus, PagesShowFreshValuesEscaped)
{
    test::WriteFile(SettingsFile(), "[Options]\nEnabled=1\nRefreshRate=5\nAlarms=7\n");
    test::WriteFile(Directory() + "/cvar.dat", "first\r\n$um <of> all \xB0 flows\r\n");
    WriteReportedPoints(Directory(), {InvalidUafCode, UafCodeOf({UafSource::CVariable, 1})}).OrThrow();
    site.SetText(reg::AlarmName(3), "A&B <West>");
    site.Set(reg::AlarmEnable(3), 1);
    site.Set(reg::AlarmEnable(4), 1);
    site.SetPoint(reg::AlarmSourceUaf(3), "I,0,0");
    site.Set(reg::PointType(0), 5);
    const auto unit = site.Connect();

    ASSERT_TRUE(web.UpdateWebStatus(unit->Entry()));
    ExpectParts(Html(),
                {"No Existing Alarms", R"(content="300")",
                 R"(<a href="http://a.test/?x&amp;y"><img src="top.jpg" align="left" hspace="0" border="0"></a>)",
                 "<td>$um &lt;of&gt; all &#176; flows&nbsp;</td>", "<p align=\"center\"></p>\r\n</body>"});

    site.remote.Measure(0, 12.5);
    site.remote.SetAlarm(3, rig::AlarmState::High, rig::AlarmStatus::High);
    site.remote.SetAlarm(5, rig::AlarmState::Alarm, rig::AlarmStatus::NotOkay);
    ASSERT_TRUE(web.UpdateWebStatus(unit->Entry()));
    ExpectParts(Html(), {"<td>A,3&nbsp;</td>\r\n  <td>A&amp;B &lt;West&gt;&nbsp;</td>", "<td>12.5",
                         "<td bgcolor=red><center>&nbsp;<font color=yellow>Alarm High</font>"});
    EXPECT_EQ(Html().count("<td>A,"), 1);
    ExpectParts(Wml(), {R"(<timer value="3000"/>)", "  $$um &lt;of&gt; all &#176; f<br/>"});
    QXmlStreamReader xml(Wml());
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    web.Of(unit->Entry())->Options().alarms = ListedAlarms::All;
    ASSERT_TRUE(web.UpdateWebStatus(unit->Entry()));
    EXPECT_EQ(Html().count("<td>A,"), 2);
    EXPECT_EQ(site.CountLogged("for delivery."), 0);
}

TEST_F(WebStatus, TheTimerLeavesTheOldPageWholeAndSurvivesTheUnit)
{
    test::WriteFile(SettingsFile(), "[Options]\nEnabled=1\nInterval=2\n");
    test::WriteFile(DefaultWebStatusFile(Directory()), "old");
    const POnlineUnit unit = site.Connect()->Entry();
    SetLogOptions({.debugLevel = 9});
    site.remote.SetSilent();
    Timer meanwhile(10ms, [&] {
        if (site.CountLogged("Updating web status report") == 0)
            return;
        meanwhile.Stop();
        EXPECT_EQ(Html(), "old");
        EXPECT_FALSE(web.UpdateWebStatus(unit));
        site.remote.SetSilent(false);
        site.units.DisconnectUnit(unit);
    });
    meanwhile.Start();
    site.clock.Advance(2min);
    ASSERT_TRUE(test::WaitFor([&] { return site.CountLogged("Web status report updated.") == 1; }));
    ExpectParts(Html(), {"No data points defined for this report!", "</html>"});
    EXPECT_FALSE(web.Of(unit));
}

TEST_F(WebStatus, TheScreenSavesItsSettingsAndCreatesTheReport)
{
    test::WriteFile(SettingsFile(), "[Options]\nInterval=0\nLogo1Default=0\nLogo1Link=mine\n");
    WritePasswordFile(Directory() + "/pw", "stored").OrThrow();
    const test::TControl screen = OpenScreen();
    EXPECT_FALSE(screen["btnCreateNow"].IsEnabled());
    screen["chkEnabled"].SetChecked();
    screen["rbDeliveryCustom"].Click();
    EXPECT_FALSE(screen["txtHost"].IsEnabled());
    screen["chkDelivery"].SetChecked();
    screen["txtHost"].SetText("ftp.a.test");
    screen.Screenshot("web-options");
    screen["rbLogo1Default"].Click();
    screen["rbRefreshEvery"].Click();
    screen["spinRefresh"].SetText("15\t");
    screen.Screenshot("web-formatting");
    screen["btnCreateNow"].Click();
    ExpectParts(Html(), {R"(content="900")"});
    EXPECT_EQ(site.CountLogged("Added 'Pump 1' for delivery."), 1);
    EXPECT_EQ(Stored("Options", "Interval"), "-1");
    EXPECT_EQ(Stored("Options", "Logo1Link"), "http://a.test/?x&y");
    const QString page = DefaultWebStatusFile(Directory());
    EXPECT_EQ(QStringList({Stored("Files", "1"), Stored("Files", "2"), Stored("Files", "3"), Stored("Files", "Count")}),
              QStringList({page, WmlFileOf(page), "a/top.jpg", "3"}));
    EXPECT_EQ(ReadPasswordFile(Stored("FTP", "Password")).Value(), "stored");

    screen["rbNameCustom"].Click();
    site.gui.Answer("Web Status Update Failed.");
    screen["btnCreateNow"].Click();
    site.gui.AnswerFile(HomePath("new.html"));
    screen["btnName"].Click();
    screen["rbNameCustom"].WaitForText("Custom: '*/new.html' + 'wapnew.wml'");

    screen["txtPassword"].Type("x");
    screen["lstAvailable"].ClickItem(screen["lstAvailable"].Items().at(2));
    screen["btnAdd"].Click();
    screen.Screenshot("web-points");
    site.gui.Answer("The UAF List has changed", "Cancel");
    screen["btnOK"].Click();
    EXPECT_EQ(ReadPasswordFile(Stored("FTP", "Password")).Value(), "x");
    EXPECT_TRUE(ReadReportedPoints(Directory()).empty());
    site.gui.Answer("The UAF List has changed", "Yes");
    screen["btnOK"].Click();
    screen.WaitUntilGone();
    EXPECT_EQ(ReadReportedPoints(Directory()), std::vector{StrToUafCode(u"I,0,2")});
}

using AcceptanceWebStatus = WebStatus;

TEST_F(AcceptanceWebStatus, APasswordThatCannotBeStoredLeavesEveryFileAsItWas)
{
    test::WriteFile(SettingsFile(), "[Options]\nEnabled=1\nDefaultDelivery=0\nDeliveryEnabled=1\n"
                                    "[FTP]\nHost=ftp.a.test\nUsername=old\n");
    const QString passwordFile = Directory() + "/pw";
    WritePasswordFile(passwordFile, "stored").OrThrow();
    const QString before = test::ReadFile(SettingsFile());
    const test::TControl screen = OpenScreen();
    screen["txtUsername"].SetText("new");
    screen["txtPassword"].Type(QStringLiteral(u"\u0150\u03a9"));
    site.gui.Answer("The password holds a character that cannot be stored.");
    screen["btnOK"].Click();
    EXPECT_EQ(test::ReadFile(SettingsFile()), before);
    EXPECT_EQ(ReadPasswordFile(passwordFile).Value(), "stored");

    // The screen stays open to mend it.
    screen["txtPassword"].SetText("good");
    screen["btnOK"].Click();
    screen.WaitUntilGone();
    EXPECT_EQ(Stored("FTP", "Username"), "new");
    EXPECT_EQ(ReadPasswordFile(Stored("FTP", "Password")).Value(), "good");

    // Nor does one whose file cannot be written.
    const QString stored = test::ReadFile(SettingsFile());
    RemoveFile(passwordFile).OrThrow();
    test::WriteFile(passwordFile + "/in the way", "");
    const test::TControl again = OpenScreen();
    again["txtUsername"].SetText("newer");
    again["txtPassword"].SetText("better");
    site.gui.Answer("Cannot save */pw: It is not a file");
    again["btnOK"].Click();
    EXPECT_EQ(test::ReadFile(SettingsFile()), stored);
    EXPECT_TRUE(again.IsShown());
}

} // namespace
} // namespace telvo::manager
