// A program of several main windows, as the manager is: its main window, shown first, and a dozen unit windows after
// it. Each unit window opens, on its buttons, a wait of its own and a box without an owner, both marked as opening
// over the operator's window, as a request from another program would bring them up; the wait tells a notice in a box
// of its own.

#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"

#include <QtWidgets>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace telvo;

class TfrmUnit : public QMainWindow {
public:
    explicit TfrmUnit(int number) : FNumber(number)
    {
        setObjectName(QString("frmUnit%1").arg(number));
        setWindowTitle(QString("Unit %1").arg(number));
    }

    void OpenWait()
    {
        auto* wait = new QDialog(this);
        wait->setObjectName(QString("dlgWait%1").arg(FNumber));
        wait->setWindowTitle(QString("Wait %1").arg(FNumber));
        wait->setAttribute(Qt::WA_DeleteOnClose);
        wait->setModal(true);
        wait->resize(240, 80);
        OpenOverTheOperatorsWindow(*wait);
        wait->show();
        FWait = wait;
    }

    void OpenBox()
    {
        auto* box = new QMessageBox(QMessageBox::Information, QString("Box %1").arg(FNumber), "A box of its own.");
        box->setObjectName(QString("dlgBox%1").arg(FNumber));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(true);
        OpenOverTheOperatorsWindow(*box);
        box->show();
    }

    /// As the upload tells how it failed.
    void TellNotice()
    {
        if (FWait)
            ShowMessage(FWait, "A notice.", QString("Notice %1").arg(FNumber));
    }

private:
    int FNumber;
    QPointer<QDialog> FWait;
};

} // namespace

int main(int argc, char** argv)
{
    TApplication application(argc, argv, "Over");
    QMainWindow main;
    main.setObjectName("frmMain");
    main.setWindowTitle("Over Main");
    main.setGeometry(20, 40, 900, 650);
    main.show();
    std::vector<std::unique_ptr<TfrmUnit>> units;
    constexpr int Units = 12;
    for (int number = 1; number <= Units; ++number) {
        units.push_back(std::make_unique<TfrmUnit>(number));
        units.back()->setGeometry(60 + 20 * number, 80 + 20 * number, 300, 200);
        units.back()->show();
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line))
            return input.setEnabled(false);
        const QStringList words = QString::fromStdString(line).split(' ');
        const int number = words.value(1).toInt();
        if (number < 1 || number > Units)
            return;
        TfrmUnit& unit = *units[number - 1];
        // Out of the notifier, since a box runs a loop of its own.
        QTimer::singleShot(0, &unit, [&unit, command = words.front()] {
            if (command == "wait")
                unit.OpenWait();
            else if (command == "box")
                unit.OpenBox();
            else if (command == "notice")
                unit.TellNotice();
        });
    });
    return TApplication::exec();
}
