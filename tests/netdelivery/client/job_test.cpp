#include "common/password/password_file.h"
#include "netdelivery/client/transfer/date_check.h"
#include "netdelivery/client/transfer/job.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace telvo::linkdial {
namespace {

using test::HomePath;
using test::WriteFile;

TEST(DeliveryJob, SaysWhatIsWrong)
{
    ASSERT_TRUE(WritePasswordFile(HomePath("pw"), "secret"));
    ASSERT_TRUE(WritePasswordFile(HomePath("injected"), "x\r\nDELE y"));
    WriteFile("empty", "");
    const auto ftp = [](const QString& passwordFile) -> QByteArray {
        return "[FTP]\nHost=h\nUsername=u\nPassword=" + HomePath(passwordFile).toUtf8();
    };
    const struct {
        QString name;
        QByteArray job;
        QString error;
        QByteArray settings;
    } cases[] = {
        {"x.dat", "", "Input file <" + HomePath("x.dat") + "> extension bad"},
        {"x.ini", "", "Bad PhoneBook entry", "[MAIN]\nConnectType=0\n[RAS]\nEntry=Nowhere"},
        {"x.ini", "", "Bad Phonenumber/Username/Password entry", "[Main]\nConnectType=1\n[RAS]\nNumber=1\nUsername=u"},
        {"x.ini", "", "FTP host not specified"},
        {"x.ini", "[FTP]\nHost=h", "FTP username not specified"},
        {"x.ini", ftp("gone"), "Password file not found"},
        {"x.ini", ftp("empty"), "FTP password not specified"},
        {"x.ini", ftp("pw") + "\n[FILES]\nCount=2000000000", "FTP bad file count specified"},
        {"x.ini", ftp("pw") + "\n[FILES]\nCount=1\n1=/gone", "No local files found"},
        {"x.ini", ftp("injected") + "\n[FILES]\nCount=1\n1=a", "A value of the job holds a line break or a NUL"},
        {"x.Txt", "", "SMTP bad SMTP:"},
        {"x.Txt", "SMTP: h\nUSERID: \nTO:a\n", "SMTP bad TO:"},
        {"x.Txt", "SMTP: h\nUSERID: \nPASS: \nTO: a\n", "SMTP bad Subject:"},
        {"x.Txt", "SMTP: h\nUSERID: \nTO: a\nSUBJECT: s\rBcc: b\n", "A value of the job holds a line break or a NUL"},
        {"x.Txt", "SMTP: h\nUSERID: \nTO: a\nSUBJECT: s\nFROMADDRESS: f\n", "SMTP bad FromName:"},
    };
    for (const auto& each : cases) {
        WriteFile(each.name, each.job);
        WriteFile("Linkdial.ini", each.settings);
        UploadReport report;
        EXPECT_EQ(CheckJobFile({HomePath(each.name)}, report).Message(), each.error);
    }
}

TEST(DeliveryJob, MailValuesCannotAddLinesAndLongBodiesAreCut)
{
    const QString body = QString("x\r\n").repeated(60000);
    ASSERT_TRUE(WriteSmtpJob(HomePath("m.txt"), {"h", "", "", "a@b\r\nSUBJECT: no", "Tank: 1", "f@g",
                                                 "Mill\r\nCreek\nWest\tEnd\x0BPump", body}));
    EXPECT_TRUE(test::ReadFile("m.txt").startsWith("SMTP: h\r\nUSERID: \r\n"));
    const TSMTPEntry job = *ReadSmtpJob(HomePath("m.txt"));
    EXPECT_EQ(job.recipients, "a@b");
    EXPECT_EQ(job.subject, "Tank: 1");
    // A name becomes a header, where a line break or a tab is a space and cuts nothing short.
    EXPECT_EQ(job.fromName, "Mill Creek West End Pump");
    EXPECT_TRUE(job.body == QString("x\r").repeated(56000));
}

TEST(DateCheck, SkipsOnlyWhatTheServerHoldsAsNew)
{
    const DateTime today(2026, 1, 5, 15);
    const DateTime local(2026, 1, 5, 14, 8, 30);
    const struct {
        const char* line;
        bool current;
    } cases[] = {
        {"u g 10 Jan  5 14:08 a.gif", true},   {"u g 10 Jan  5 14:07 a.gif", false},
        {"u g 10 Jan 06 03:00 a.gif", true},   {"u g 10 Dec 30 14:08 a.gif", false},
        {"u g 10 Jan  5  2026 a.gif", true},   {"u g 10 Jun  5  2025 a.gif", false},
        {"u g 10 Jan  5 14:09 aa.gif", false}, {"u g 10 Jan  5 14:09 a.gif.old", false},
        {"Jan g 10 Feb  5 2027 a.gif", true},  {"01-05-26 02:09PM 10 a.gif", false},
    };
    for (const auto& each : cases) {
        UploadReport report;
        EXPECT_EQ(HostFileIsCurrent({each.line}, "a.gif", local, today, report), each.current) << each.line;
    }

    UploadReport report;
    EXPECT_FALSE(HostFileIsCurrent({"u g 10 Jan  5 14:09 s.HTM"}, "s.HTM", local, today, report));
    EXPECT_FALSE(HostFileIsCurrent({cases[1].line}, "a.gif", local, today, report));
    EXPECT_EQ(report.hostDateTime, "Jan  5 2026 14:07 a.gif ");
    EXPECT_EQ(report.localDateTime, "Jan 05 2026 14:08 ");
}

} // namespace
} // namespace telvo::linkdial
