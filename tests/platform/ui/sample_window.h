#pragma once

#include "platform/core/result.h"
#include "platform/ui/application.h"
#include "platform/ui/choosers.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QtWidgets>

#include <iostream>

namespace telvo {

/// One of each kind of control. The label `lblLast` tells what was done last.
class TfrmSample : public QMainWindow {
public:
    TfrmSample()
    {
        setObjectName("frmSample");
        setWindowTitle("Sample");
        auto* tabs = new QTabWidget;
        setCentralWidget(tabs);
        tabs->addTab(MakeForm(), "&Form");
        tabs->addTab(MakeList(), "&List");
        FLast->setObjectName("lblLast");
        statusBar()->addWidget(FLast, 1);
        MakeCommands();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        std::cout << "closing" << std::endl;
        event->setAccepted(Confirm(this, "Really close?"));
    }

private:
    QWidget* MakeForm()
    {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        auto* name = new QLineEdit("old");
        connect(name, &QLineEdit::editingFinished, this, [this, name] { FLast->setText(name->text()); });
        form->addRow("&Name:", name);
        auto* speed = new QComboBox;
        for (int baud = 300; baud <= 30000; baud += 300)
            speed->addItem(QString::number(baud));
        connect(speed, &QComboBox::textActivated, FLast, &QLabel::setText);
        form->addRow("&Speed:", speed);
        form->addRow(new QCheckBox("&On"));
        auto* level = new QSlider(Qt::Horizontal);
        form->addRow("Level:", level);
        auto* fail = new QPushButton("Fail");
        connect(fail, &QPushButton::clicked, [] { throw Exception("tank on fire"); });
        form->addRow(fail);
        return page;
    }

    QWidget* MakeList()
    {
        auto* list = new QListWidget;
        list->setObjectName("lstUnits");
        list->addItems({"North", "South"});
        connect(list, &QListWidget::itemDoubleClicked, this, [this](auto* item) { FLast->setText(item->text()); });
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        list->addAction("&Remove", [this, list] {
            if (Confirm(this, "Remove the unit?") && Confirm(this, "Are you sure?"))
                delete list->currentItem();
        });
        return list;
    }

    void MakeCommands()
    {
        QMenu* file = menuBar()->addMenu("&File");
        file->addAction("&Save As...", QKeySequence("Ctrl+S"), [this] {
            const auto path = ChooseFileToSave(this, {.filter = "Text (*.txt)|*.TXT", .defaultExtension = "*.txt"});
            FLast->setText(path.value_or("cancelled"));
        });
        QMenu* more = file->addMenu("&More");
        more->addAction("&Rename", [this] { FLast->setText(AskText(this, "Rename", "New name").value_or("")); });
        more->addAction("&Log On...", this, &TfrmSample::LogOn);
        file->addAction("E&xit", this, &QWidget::close);
        QToolBar* tools = addToolBar("Icons");
        for (int icon = 0; icon <= static_cast<int>(Icon::Help); ++icon)
            tools->addAction(IconOf(Icon(icon)), QString::number(icon));
    }

    /// A box whose Return starts a logon that serves events until its Finish button is clicked.
    void LogOn()
    {
        QDialog box(this);
        box.setWindowTitle("Log On");
        auto* user = new QLineEdit;
        user->setObjectName("edtUser");
        auto* status = new QLabel("Who?");
        status->setObjectName("lblStatus");
        auto* finish = new QPushButton("Finish");
        finish->setAutoDefault(false);
        auto* layout = new QVBoxLayout(&box);
        for (QWidget* control : std::initializer_list<QWidget*>{user, status, finish})
            layout->addWidget(control);
        bool finished = false;
        connect(finish, &QPushButton::clicked, &box, [&] { finished = true; });
        connect(user, &QLineEdit::returnPressed, &box, [&] {
            status->setText("Logging on " + user->text());
            while (!finished)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            FLast->setText("Logged on " + user->text());
            box.accept();
        });
        box.exec();
    }

    QLabel* FLast = new QLabel;
};

} // namespace telvo
