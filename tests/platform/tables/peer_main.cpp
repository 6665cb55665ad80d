// Another program that uses a table:
//   append <table> <first code> <count>    adds rows one by one, once a line arrives on its input
//   move <table> <target> <disk changes>   moves the codes below 30, and is killed after that many changes
//   hold <table>                           keeps the table open until its input ends

#include "tests/platform/tables/sample_table.h"

#include <csignal>
#include <iostream>

using namespace telvo;

namespace {

void AwaitOrder()
{
    std::cout << "ready" << std::endl;
    std::cin.get();
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments(argv + 1, argv + argc);
    const QString& command = arguments.at(0);
    const auto open = [&] { return *TTable::Open(arguments.at(1), TableAccess::Shared, std::chrono::minutes(2)); };
    if (command == "append") {
        AwaitOrder();
        TTable::OpenOrCreate(arguments.at(1), test::SampleSchema()).OrThrow();
        TTable table = open();
        for (int row = 0; row < arguments.at(3).toInt(); ++row)
            table.Insert({{"Time", test::SampleStart}, {"Code", arguments.at(2).toInt() + row}}).OrThrow();
    } else if (command == "move") {
        TTable table = open();
        const QString target = *table.Attach(arguments.at(2));
        const test::TDiskFault death(
            arguments.at(3).toInt(), [] { return std::raise(SIGKILL); }, true);
        table.MoveRows({"Code < ?", {30}}, target).OrThrow();
    } else {
        const TTable table = open();
        AwaitOrder();
    }
}
