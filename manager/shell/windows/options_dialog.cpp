#include "manager/shell/windows/options_dialog.h"

#include "common/password/password_file.h"

#include "manager/base/core/status_log.h"
#include "manager/base/windows/prompts.h"
#include "platform/core/file_names.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr int MostRings = 20;
constexpr int MostRetries = 10;
/// Sixty days. The settings file keeps at most a day, so a longer time holds for this run only: the next start
/// resets it and says so.
constexpr int MostMinutes = 86400;
constexpr auto PasswordMask = "********";
constexpr auto GraphicFilter =
    "Graphic Files|*.bmp;*.gif;*.jpg;*.jpeg;*.tga;*.tif;*.tiff;*.pcx;*.png|All Files (*.*)|*.*";

QPushButton* BrowseButton(const QString& name, std::function<void()> browse)
{
    QPushButton* button = Button(name, {}, std::move(browse));
    button->setIcon(IconOf(Icon::Open));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QWidget* Page(std::initializer_list<QWidget*> groups)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QWidget* group : groups)
        layout->addWidget(group);
    layout->addStretch();
    return page;
}

} // namespace

TfrmOptions::TfrmOptions(PhoneBookReader readPhoneBook, QWidget* parent)
    : QDialog(parent), FReadPhoneBook(std::move(readPhoneBook))
{
    setObjectName("frmOptions");
    setWindowTitle("Options");
    FPages->addTab(BuildMainPage(), "Main");
    FPages->addTab(BuildWebStatusPage(), "Web Status");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    layout->addWidget(OkCancelButtons(*this));
}

QCheckBox* TfrmOptions::Bind(QCheckBox* box, bool& setting)
{
    FBindings.push_back(
        {[box, &setting] { box->setChecked(setting); }, [box, &setting] { setting = box->isChecked(); }});
    return box;
}

QSpinBox* TfrmOptions::Bind(QSpinBox* box, int& setting)
{
    FBindings.push_back({[box, &setting] { box->setValue(setting); }, [box, &setting] { setting = box->value(); }});
    return box;
}

QLineEdit* TfrmOptions::Bind(QLineEdit* box, QString& setting)
{
    FBindings.push_back({[box, &setting] { box->setText(setting); }, [box, &setting] { setting = box->text(); }});
    return box;
}

QWidget* TfrmOptions::BuildMainPage()
{
    GeneralOptions& options = Settings().options;
    FDebugLevel = SpinBox("spnDebug", 0, HighestDebugLevel);
    FTimeout = SpinBox("spnTimeout", 1, MostMinutes, " minutes");
    connect(FUseTimeout, &QCheckBox::toggled, FTimeout, &QWidget::setEnabled);
    return Page({
        SideBySide({
            FormGroup("Debug Messages", {{"Debug Level:", FDebugLevel}, {{}, FLogFile}}),
            FormGroup("Call Handling",
                      {{{}, Bind(Named<QCheckBox>("chkDialout", "PC Alarm Dialout"), options.useDialoutServer)},
                       {{}, Bind(Named<QCheckBox>("chkEmailServer", "Act as Email Server"), options.emailServer)},
                       {"Rings:", Bind(SpinBox("spnRings", 1, MostRings), options.rings)}}),
        }),
        BuildInternetGroup(),
        FormGroup("User-Inactivity Timer", {{{}, Bind(FUseTimeout, options.useTimeout)}, {"Timeout:", FTimeout}}),
    });
}

QWidget* TfrmOptions::BuildInternetGroup()
{
    if (FReadPhoneBook)
        FAccessType->addItem("Dialup Networking Phone Book Entry", static_cast<int>(ConnectType::PhoneBook));
    FAccessType->addItem("Always On (LAN, DSL, Cable Modem, etc.)", static_cast<int>(ConnectType::AlwaysOn));
    FAccessType->addItem("None", static_cast<int>(ConnectType::None));
    connect(FAccessType, &QComboBox::activated, this, [this] {
        FConnectType = static_cast<ConnectType>(FAccessType->currentData().toInt());
        EnableInternetFields();
    });
    FRasPort->addItem("None");
    for (int number = 1; number <= PortCount; ++number)
        FRasPort->addItem(QString::number(number));

    InternetSettings& internet = Settings().internet;
    const auto mailField = [this](const char* name, QString& setting) {
        return FMailFields.emplace_back(Bind(Named<QLineEdit>(name), setting));
    };
    return FormGroup("Internet Settings:",
                     {{"Access Type:", FAccessType},
                      {"Phone Book Entry:", FPhoneBook},
                      {"On Comm:", FRasPort},
                      {"SMTP Server:", mailField("txtSMTP", internet.smtp)},
                      {"User ID:", mailField("txtSMTPID", internet.smtpId)},
                      {"Email Address:", mailField("txtEmail", internet.email)},
                      {"Password:", Bind(PasswordBox("txtSMTPPassword"), internet.smtpPassword)}});
}

QWidget* TfrmOptions::BuildWebStatusPage()
{
    WebStatusDefaults& web = Settings().webStatus;
    QPushButton* chooseFolder = BrowseButton("btnLocalName", [this] {
        FWebFolder = PromptDirectory(JoinPath(FWebFolder, {}));
        ShowLocalFileName();
    });
    return Page({
        FormGroup("By Default, Web Status Reports are saved locally as:",
                  {{{}, SideBySide({FLocalName, chooseFolder})}}),
        BuildFtpGroup(),
        FormGroup("Default Logo Settings:", {{"Top Left Logo:", LogoField(1, web.logo1, "top left")},
                                             {"Links to:", Bind(Named<QLineEdit>("txtLink1"), web.link1)},
                                             {"Bottom Logo:", LogoField(2, web.logo2, "bottom")},
                                             {"Links to:", Bind(Named<QLineEdit>("txtLink2"), web.link2)}}),
    });
}

QWidget* TfrmOptions::BuildFtpGroup()
{
    WebStatusDefaults& web = Settings().webStatus;
    const auto ftpField = [this](QWidget* field) { return FFtpFields.emplace_back(field); };
    QCheckBox* wml = Bind(Named<QCheckBox>("chkWML", ".wml"), web.wml);
    wml->setToolTip("Also generate .wml file for Wireless Applications");
    connect(FEnableFtp, &QCheckBox::toggled, this, &TfrmOptions::EnableFtpFields);
    connect(FFtpPasswordBox, &QLineEdit::textEdited, this, [this](const QString& text) { FFtpPassword = text; });
    FFtpPasswordBox->installEventFilter(this);

    return FormGroup(
        "Default FTP Delivery Settings:",
        {{{},
          SideBySide({Bind(FEnableFtp, web.ftpEnabled), ftpField(Bind(Named<QLineEdit>("txtFTPHost"), web.ftpHost))})},
         {"Retries:", ftpField(Bind(SpinBox("spnRetries", 0, MostRetries), web.retries))},
         {"Remote Dir:", ftpField(Bind(Named<QLineEdit>("txtFTPDir"), web.ftpDir))},
         {"Username:", ftpField(Bind(Named<QLineEdit>("txtFTPLogin"), web.login))},
         {"Password:", ftpField(FFtpPasswordBox)},
         {{}, wml}});
}

QWidget* TfrmOptions::LogoField(int number, QString& setting, const QString& place)
{
    QLineEdit* box = Bind(Named<QLineEdit>(QString("txtLogo%1").arg(number)), setting);
    const auto browse = [box, place] {
        box->setText(
            PromptOpenFile(box->text(), "Default graphic for " + place + " of Web Status Reports:", GraphicFilter));
    };
    return SideBySide({box, BrowseButton(QString("btnLogo%1").arg(number), browse)});
}

bool TfrmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Typing then replaces the mask, rather than making it a part of the password.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease)
        FFtpPasswordBox->selectAll();
    return QDialog::eventFilter(watched, event);
}

void TfrmOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;

    for (const Binding& binding : FBindings)
        binding.load();
    FDebugLevel->setValue(CurrentLogOptions().debugLevel);
    FLogFile->setChecked(CurrentLogOptions().toFile);
    FTimeout->setValue(static_cast<int>(Settings().options.timeout / 1min));
    FTimeout->setEnabled(FUseTimeout->isChecked());
    FWebFolder = Settings().webStatus.dir;
    FFtpPassword = Settings().webStatus.password;
    FFtpPasswordBox->setText(PasswordMask);
    ShowLocalFileName();
    EnableFtpFields();
    LoadInternet();
    FPages->setCurrentIndex(0);
}

void TfrmOptions::LoadInternet()
{
    const InternetSettings& internet = Settings().internet;
    FConnectType = internet.connectType;
    const int item = FAccessType->findData(static_cast<int>(FConnectType));
    FAccessType->setCurrentIndex(item >= 0 ? item : FAccessType->count() - 1);
    LoadPhoneBook();
    FRasPort->setCurrentIndex(IsPortIndex(internet.rasPort) ? internet.rasPort + 1 : 0);
    EnableInternetFields();
}

void TfrmOptions::LoadPhoneBook()
{
    const Result<QStringList> entries = FReadPhoneBook ? FReadPhoneBook() : Error{"RAS Not Installed"};
    FHasEntries = entries && !entries->isEmpty();
    FPhoneBook->clear();
    if (FHasEntries) {
        FPhoneBook->addItems(*entries);
        FPhoneBook->setCurrentIndex(entries->indexOf(Settings().internet.phoneBookEntry));
    } else if (entries) {
        FPhoneBook->addItem("None Defined");
    } else {
        FPhoneBook->addItem("RAS Not Installed");
        FReadPhoneBook = nullptr;
    }
}

void TfrmOptions::ShowLocalFileName()
{
    FLocalName->setText(JoinPath(FWebFolder, "<unit directory name>.html"));
}

void TfrmOptions::EnableFtpFields()
{
    for (QWidget* field : FFtpFields)
        SetFieldEnabled(field, FEnableFtp->isChecked());
}

void TfrmOptions::EnableInternetFields()
{
    const bool dialsUp = FReadPhoneBook && FConnectType == ConnectType::PhoneBook;
    for (QComboBox* list : {FPhoneBook, FRasPort}) {
        SetFieldEnabled(list, dialsUp);
        list->setEnabled(dialsUp && FHasEntries);
    }
    for (QWidget* field : FMailFields)
        SetFieldEnabled(field, FConnectType != ConnectType::None);
}

void TfrmOptions::accept()
{
    // Refused before anything is taken, so that the operator can mend it here and nothing is half saved.
    for (const QString& password : {findChild<QLineEdit*>("txtSMTPPassword")->text(), FFtpPassword}) {
        if (const Result<QByteArray> storable = PasswordFileContents(password); !storable) {
            ShowError(this, storable.Message());
            return;
        }
    }
    LogOptions log = CurrentLogOptions();
    const bool startsLogFile = FLogFile->isChecked() && !log.toFile;
    log.debugLevel = FDebugLevel->value();
    log.toFile = FLogFile->isChecked();
    SetLogOptions(log);
    if (startsLogFile)
        StartLogFile();

    ManagerSettings& settings = Settings();
    const int ringsBefore = settings.options.rings;
    for (const Binding& binding : FBindings)
        binding.store();
    settings.options.timeout = FTimeout->value() * 1min;
    settings.webStatus.dir = FWebFolder;
    settings.webStatus.password = FFtpPassword;
    settings.internet.connectType = FConnectType;
    settings.internet.phoneBookEntry = FHasEntries ? FPhoneBook->currentText() : QString();
    settings.internet.rasPort = FRasPort->currentIndex() - 1;

    if (const Result<> saved = SaveSettings(); !saved)
        ShowError(this, saved.Message());
    if (settings.options.rings != ringsBefore)
        emit RingsChanged();
    QDialog::accept();
}

} // namespace telvo::manager
