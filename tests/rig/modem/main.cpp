// simulated_modem <COM number, or 0> <log file>
// Prints its terminal's path, then answers each line of its standard input; see TModemDevice::Control.

#include "tests/rig/modem/modem_device.h"

#include <QCoreApplication>

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
try {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    telvo::rig::TModemDevice modem(arguments.value(1).toInt(), arguments.value(2, "/dev/null"));
    std::cout << modem.Path().toStdString() << std::endl;

    QByteArray pending;
    QSocketNotifier control(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&control, &QSocketNotifier::activated, [&] {
        char bytes[1024];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        control.setEnabled(count > 0);
        QByteArrayList lines = (pending + QByteArray(bytes, std::max<ssize_t>(count, 0))).split('\n');
        pending = lines.takeLast();
        for (const QByteArray& line : lines)
            std::cout << modem.Control(QString::fromUtf8(line).split('\t')).toStdString() << std::endl;
    });
    return QCoreApplication::exec();
} catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
}
