#include "tests/rig/unit/program/pump_station.h"
#include "tests/rig/unit/program/server.h"
#include "tests/rig/unit/program/station.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <iostream>
#include <optional>
#include <stdexcept>

using namespace telvo::rig;

namespace {

int NumberOf(const QCommandLineParser& options, const QString& name, int lowest, int highest)
{
    bool valid = false;
    const int number = options.value(name).toInt(&valid);
    if (!valid || number < lowest || number > highest)
        throw std::invalid_argument(QString("--%1 takes %2 to %3").arg(name).arg(lowest).arg(highest).toStdString());
    return number;
}

[[noreturn]] void Run(const QCommandLineParser& options)
{
    using Wiring = TPseudoTerminal::Wiring;
    TStation station(options.isSet("signals") ? Wiring::WithSignals : Wiring::DataOnly);
    station.tracing = options.isSet("trace");
    station.units.emplace_back(NumberOf(options, "slave", 1, NewUnitAddress));

    std::optional<TPumpStation> demo;
    if (options.isSet("demo")) {
        demo.emplace(station.units.front());
        station.onTick = [&](std::chrono::milliseconds elapsed) { demo->Tick(elapsed); };
    }
    if (const int com = NumberOf(options, "com", 0, 255))
        station.wire.Terminal().InstallAs(com);
    if (options.isSet("device"))
        station.wire.Attach(options.value("device").toLocal8Bit());

    TStationServer server(station);
    if (options.isSet("control"))
        server.Listen(options.value("control").toUtf8());
    std::cout << station.wire.Terminal().Path().toStdString() << std::endl;
    server.Run();
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription("Plays a unit on a pseudo-terminal, whose path it prints when it is ready.");
    options.addHelpOption();
    options.addOptions({{"slave", "The unit's address; 255 for a new unit.", "address", "1"},
                        {"com", "Enters the terminal in telvo.ini as this port.", "number", "0"},
                        {"device", "Serves this device instead of the terminal.", "path"},
                        {"control", "Also takes commands on this abstract Unix socket.", "name"},
                        {"signals", "Gives the terminal control signals."},
                        {"demo", "Plays a pump station at work."},
                        {"trace", "Prints each frame to standard error."}});
    options.process(application);
    try {
        Run(options);
    } catch (const std::exception& error) {
        std::cerr << "simulated_unit: " << error.what() << '\n';
        return 1;
    }
}
