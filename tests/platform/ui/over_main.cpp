// A program of several main windows, as the manager is: its main window, shown first, and a dozen unit windows after
// it. Each unit window opens, on its buttons, a wait of its own and a box without an owner, both marked as opening
// over the operator's window, as a request from another program would bring them up.

#include "platform/ui/application.h"
#include "platform/ui/desktop.h"

#include <QtWidgets>

#include <memory>
#include <vector>

namespace {

using namespace telvo;

QPushButton* AddButton(QWidget& window, QLayout& layout, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, &window);
    button->setObjectName(name);
    layout.addWidget(button);
    return button;
}

class TfrmUnit : public QMainWindow {
public:
    explicit TfrmUnit(int number)
    {
        setObjectName(QString("frmUnit%1").arg(number));
        setWindowTitle(QString("Unit %1").arg(number));
        auto* commands = new QWidget;
        auto* layout = new QVBoxLayout(commands);
        setCentralWidget(commands);
        connect(AddButton(*commands, *layout, "btnWait", "Wait"), &QPushButton::clicked, this, [this, number] {
            auto* wait = new QDialog(this);
            wait->setObjectName(QString("dlgWait%1").arg(number));
            wait->setWindowTitle(QString("Wait %1").arg(number));
            wait->setAttribute(Qt::WA_DeleteOnClose);
            wait->setModal(true);
            wait->resize(240, 80);
            OpenOverTheOperatorsWindow(*wait);
            wait->show();
        });
        connect(AddButton(*commands, *layout, "btnBox", "Box"), &QPushButton::clicked, this, [number] {
            auto* box = new QMessageBox(QMessageBox::Information, QString("Box %1").arg(number), "A box of its own.");
            box->setObjectName(QString("dlgBox%1").arg(number));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(true);
            OpenOverTheOperatorsWindow(*box);
            box->show();
        });
    }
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
    return TApplication::exec();
}
