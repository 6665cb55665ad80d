#include "netdelivery/upgrader/windows/options_dialog.h"

#include "common/password/password_file.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

namespace telvo::upgrader {
namespace {

/// Adds a check box or radio button that keeps `value` up to date.
template <typename Button = QCheckBox>
Button* AddChoice(QFormLayout* form, const QString& caption, bool& value)
{
    auto* button = new Button(caption);
    form->addRow(button);
    button->setChecked(value);
    QObject::connect(button, &Button::toggled, button, [&value](bool checked) { value = checked; });
    return button;
}

QLineEdit* AddField(QFormLayout* form, const QString& name, const QString& label, QString& value)
{
    auto* edit = new QLineEdit(value);
    edit->setObjectName(name);
    form->addRow(label, edit);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [&value](const QString& text) { value = text; });
    return edit;
}

void AddButtons(QFormLayout* form, std::initializer_list<std::pair<QString, std::function<void()>>> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const auto& [caption, handler] : buttons) {
        auto* button = new QPushButton(caption);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, button, handler);
        row->addWidget(button);
    }
    form->addRow(row);
}

void EnableWith(QAbstractButton* choice, QWidget* widget)
{
    widget->setEnabled(choice->isChecked());
    QObject::connect(choice, &QAbstractButton::toggled, widget, &QWidget::setEnabled);
}

} // namespace

TfrmOptions::TfrmOptions(QWidget* parent, const UpgradeSettings& settings) : QDialog(parent), FSettings(settings)
{
    setObjectName("frmOptions");
    setWindowTitle("Options");
    setMinimumWidth(480);
    auto* column = new QVBoxLayout(this);
    auto* pages = new QTabWidget;
    column->addWidget(pages);
    pages->addTab(LocalPage(), "Local");
    pages->addTab(FilesPage(), "Files");
    pages->addTab(ServerPage(), "Server");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmOptions::accept()
{
    if (const Result<QByteArray> storable = PasswordFileContents(FSettings.customServer.password); !storable)
        return ShowError(this, storable.Message());
    QDialog::accept();
}

QWidget* TfrmOptions::LocalPage()
{
    struct Mode {
        const char* caption;
        bool download;
        bool install;
    };
    auto* form = new QFormLayout(new QWidget);
    for (const Mode mode :
         {Mode{"Manual Operation", false, false}, Mode{"Automatically Download after Verification", true, false},
          Mode{"Automatically Download and Install", true, true}}) {
        auto* button = new QRadioButton(mode.caption);
        form->addRow(button);
        button->setChecked(mode.download == FSettings.autoDownload && mode.install == FSettings.autoInstall);
        connect(button, &QRadioButton::clicked, this, [this, mode] {
            FSettings.autoDownload = mode.download;
            FSettings.autoInstall = mode.install;
        });
    }
    AddChoice(form, "Auto-Close after Install", FSettings.autoClose);
    AddChoice(form, "Auto-Launch 'telvo.exe' after closing", FSettings.autoLaunch);
    AddChoice(form, "Show FTP session log", FSettings.debug);
    return form->parentWidget();
}

QWidget* TfrmOptions::FilesPage()
{
    auto* form = new QFormLayout(new QWidget);
    auto* programs = new QCheckBox("Program Files");
    programs->setChecked(true);
    programs->setEnabled(false);
    form->addRow(programs);
    AddChoice(form, "Supporting Files", FSettings.supportingFiles);
    AddChoice(form, "Help Files", FSettings.helpFiles);
    AddChoice(form, "Other Misc. Files and Documentation", FSettings.otherFiles);
    AddChoice(form, "Sample Files", FSettings.sampleFiles);

    QLineEdit* newFolder = AddField(form, "edtNew", "New:", FSettings.newFolder);
    QCheckBox* maintainBackup = AddChoice(form, "Maintain Backup Copy", FSettings.maintainBackup);
    QLineEdit* backupFolder = AddField(form, "edtBackup", "Backup:", FSettings.backupFolder);
    EnableWith(maintainBackup, backupFolder);
    const auto resetTo = [=](const UpgradeSettings& settings) {
        return [=] {
            newFolder->setText(settings.newFolder);
            backupFolder->setText(settings.backupFolder);
        };
    };
    AddButtons(form, {{"Reset to Default", resetTo({})}, {"Reset to Previous", resetTo(FSettings)}});
    return form->parentWidget();
}

QWidget* TfrmOptions::ServerPage()
{
    auto* page = new QFormLayout(new QWidget);
    auto* useDefault = new QRadioButton("Use Default Settings");
    page->addRow(useDefault);
    useDefault->setChecked(true);
    auto* useCustom = AddChoice<QRadioButton>(page, "Use Custom Settings:", FSettings.useCustomServer);

    auto* form = new QFormLayout(new QWidget);
    page->addRow(form->parentWidget());
    EnableWith(useCustom, form->parentWidget());
    ServerSettings& server = FSettings.customServer;
    QLineEdit* host = AddField(form, "edtServer", "Server:", server.host);
    QLineEdit* folder = AddField(form, "edtDirectory", "Directory:", server.remoteDir);
    QLineEdit* userName = AddField(form, "edtUsername", "User name:", server.userName);
    QLineEdit* password = AddField(form, "edtPassword", "Password:", server.password);
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QString("lineedit-password-character: %1").arg(int{'*'}));
    const auto resetTo = [=](const ServerSettings& settings) {
        return [=] {
            host->setText(settings.host);
            folder->setText(settings.remoteDir);
            userName->setText(settings.userName);
            password->setText(settings.password);
        };
    };
    AddButtons(form, {{"Reset", resetTo(server)}, {"Clear All", resetTo({})}});
    return page->parentWidget();
}

} // namespace telvo::upgrader
