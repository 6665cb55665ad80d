#include "manager/link/registers/unit_entry.h"
#include "manager/services/printing/printout/column_layout.h"
#include "manager/services/printing/printout/programming_printout.h"
#include "platform/core/bytes.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace manager;

/// On pages that take three lines and 30 characters, gaps of 5 included.
QStringList Pages(const ColumnTable& table)
{
    QStringList pages;
    for (const PrintedPage& page :
         LayOutColumns(table, {{33, 50}, 10, [](const QString& text) { return int(text.size()); }})) {
        QStringList texts;
        for (const auto& [place, text] : page)
            texts << QString("%1@%2").arg(text).arg(place.x());
        pages << texts.join(' ');
    }
    return pages;
}

TEST(Columns, AWideTableIsCarriedOverAndANarrowOnePrintedInPanels)
{
    const QStringList wide = QString("T AAAAAAAAAA BBBBBBBBBB 1 a b 2 c d 3 e f").split(' ');
    EXPECT_EQ(Pages({.cells = wide, .columns = 3, .repeatHeaderRow = true, .keyColumn = true}),
              (QStringList{"T@4 AAAAAAAAAA@10 1@4 a@10 2@4 c@10", "T@4 BBBBBBBBBB@10 1@4 b@10 2@4 d@10",
                           "T@4 AAAAAAAAAA@10 3@4 e@10", "T@4 BBBBBBBBBB@10 3@4 f@10"}));

    const QStringList narrow = QString("1 a 2 b 3 c").split(' ');
    EXPECT_EQ(Pages({.heading = "H", .cells = narrow, .columns = 2}),
              QStringList{"H@4 1@4 a@10 2@4 b@10 H@16 3@16 c@22"});
    EXPECT_EQ(Pages({.heading = "H", .cells = narrow, .columns = 2, .separatePages = true}).size(), 2);
    EXPECT_THROW(Pages({.cells = narrow, .columns = 4}), Exception);
}

TEST(Printout, ValuesReadAsTheScreensShowThem)
{
    const POnlineUnit unit = TUnitEntry::Create(1, {});
    const auto set = [&](int index, const char* hex) {
        const QByteArray bytes = QByteArray::fromHex(hex).leftJustified(unit->Map()[index].Length(), 0);
        unit->Map()[index].ReadAnswered(Bytes(bytes.begin(), bytes.end()), ReadKind::Normal);
    };
    for (const int loop : reg::Pids.Elements())
        set(reg::PidMaxOutput(loop), "42C80000");
    set(reg::PidReloadTime(1), "0019");
    set(reg::PidDataType(1), "0001");
    set(reg::PidKpFactor(1), "10000030");
    set(reg::PointForcedStatus(0), "0100");
    set(reg::PointForcedStatus(16), "0100");
    set(reg::PointRealValue(16), "00000000");
    set(reg::PointForcedStatus(1), "0005");
    set(reg::AlarmSourceUaf(5), "10000000");
    set(reg::AlarmCallList(5), "8040");
    set(reg::DestinationName(9), "416E6E");
    set(reg::VoiceReportBitmap, "0400");

    const QStringList cells = ProgrammingPrintout(unit->Map());
    QStringList rows;
    for (qsizetype cell = 0; cell < cells.size(); cell += 2)
        rows << cells[cell] + '|' + cells[cell + 1];
    for (const char* row : {"PID 1: Reload Time (sec)|2.5", "PID 1: kp factor|I,0,3", "PID 1:Use Output Limits|No",
                            "   MOD 0 CH0: Forced Status|Forced", "   MOD 0 OUT0: Forced Status|Off",
                            "   MOD 0 CH1: Forced Status|Not Forced", "   MOD 0 CH1: Units|None",
                            "    Destination 9|Ann", "C Program Status|Yes", "Ladder Enable|No", "Dial Method|Pulse"})
        EXPECT_TRUE(rows.contains(row)) << row;
    for (const char* absent : {"PID 0", "MOD 1", "Alarm 4:", "Destination 0", "User 0", "Current Password"})
        EXPECT_EQ(rows.filter(absent), QStringList());
    unit->Close();
}

} // namespace
} // namespace telvo::test
