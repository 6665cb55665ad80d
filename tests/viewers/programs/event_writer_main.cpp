// event_writer <unit folder> <code>: for each number on its input, appends that many events one by one.

#include "common/schemas/event_schema.h"
#include "platform/tables/table.h"

#include <iostream>

int main(int, char** argv)
{
    using namespace telvo;
    TTable events = *TTable::Open(EventTablePath(argv[1]), TableAccess::Shared, std::chrono::minutes(2));
    EventRow event{.time = DateTime(2024, 3, 2), .code = QString(argv[2]).toInt()};
    for (int count = 0; std::cin >> count;) {
        for (; count > 0; --count, ++event.subCode)
            events.Insert(ValuesOf(event)).OrThrow();
    }
}
