// Opens COM1 as a pager line, and obeys one command a line.

#include "platform/serial/device_line.h"

#include <iostream>
#include <string>

int main()
{
    using namespace telvo;

    TDeviceLine line;
    const Result<> opened =
        line.Open(1, {.baudRate = 1200, .dataBits = 7, .parity = Parity::Even, .raiseRtsOnOpen = false});
    std::cout << (opened ? "open" : opened.Message().toStdString()) << std::endl;
    for (std::string command; std::getline(std::cin, command);) {
        if (command == "key") {
            line.SetRts(true);
        } else if (command == "hang up") {
            line.SetDtr(false);
            line.SetDtr(true);
        } else if (command == "error") {
            std::cout << static_cast<int>(line.TakeLineError());
        } else if (command == "signals") {
            const LineSignals now = line.Signals();
            std::cout << (now.cts ? "CTS " : "") << (now.dsr ? "DSR " : "") << (now.dcd ? "DCD " : "")
                      << (now.ring ? "RI " : "");
        }
        std::cout << "ok" << std::endl;
    }
}
