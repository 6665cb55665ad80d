// Holds the mapping named by its argument, which begins with a counter, and obeys one command a line.

#include "platform/mappings/named_mapping.h"

#include <iostream>
#include <string>
#include <thread>

namespace {

using telvo::TNamedMapping;

int& CounterOf(const TNamedMapping& mapping)
{
    return *reinterpret_cast<int*>(mapping.Bytes().data());
}

void Count(TNamedMapping& mapping)
{
    const std::scoped_lock lock(mapping);
    const int before = CounterOf(mapping);
    std::this_thread::yield();
    CounterOf(mapping) = before + 1;
}

/// Joins and leaves a second mapping over and over. Two holders of it must always see the same memory.
bool Churn()
{
    for (int round = 0; round < 500; ++round) {
        const auto first = TNamedMapping::OpenOrCreate("churn", sizeof(int)).Value();
        const std::scoped_lock lock(*first);
        const auto second = TNamedMapping::Open("churn");
        if (!second || ++CounterOf(*first) != CounterOf(**second))
            return false;
    }
    return true;
}

} // namespace

int main(int, char** argv)
{
    const auto mapping = TNamedMapping::OpenOrCreate(argv[1], sizeof(int)).Value();
    std::cout << (mapping->WasCreated() ? "created" : "opened") << std::endl;
    for (std::string command; std::getline(std::cin, command);) {
        if (command == "lock") {
            mapping->lock();
        } else if (command == "count") {
            const auto count = [&] {
                for (int round = 0; round < 100; ++round)
                    Count(*mapping);
            };
            const std::jthread other(count);
            count();
        } else if (command == "churn" && !Churn()) {
            return 1;
        }
        std::cout << CounterOf(*mapping) << std::endl;
    }
}
