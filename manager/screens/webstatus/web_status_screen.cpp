#include "manager/screens/webstatus/web_status_screen.h"

#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/base/windows/prompts.h"
#include "manager/screens/points/list_picker.h"
#include "platform/core/file_names.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace telvo::manager {
namespace {

constexpr int MinutesPerDay = 1440;
constexpr auto PageFilter = "Web Pages (*.html)|*.html|Web Pages (*.htm)|*.htm|All Files (*.*)|*.*";
constexpr auto GraphicFilter =
    "Graphic Files|*.bmp;*.gif;*.jpg;*.jpeg;*.tga;*.tif;*.tiff;*.pcx;*.png|All Files (*.*)|*.*";

WebStatusSettings& OptionsOf(const std::shared_ptr<TUnitWebStatus>& report)
{
    if (!report)
        throw Exception("A unit without a directory has no web status report.");
    return report->Options();
}

/// Packed to the left.
QWidget* Row(std::initializer_list<QWidget*> widgets)
{
    QWidget* row = SideBySide(widgets);
    static_cast<QBoxLayout*>(row->layout())->addStretch(1);
    return row;
}

QWidget* Page(std::initializer_list<QWidget*> parts)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    for (QWidget* part : parts)
        column->addWidget(part);
    column->addStretch();
    return page;
}

/// Two radio buttons, which must share their parent, each with what stands to its right.
QGroupBox* ChoiceGroup(const QString& title, QWidget* first, QWidget* besideFirst, QWidget* second,
                       QWidget* besideSecond, QLayout* below = nullptr)
{
    auto* group = new QGroupBox(title);
    auto* column = new QVBoxLayout(group);
    for (const auto& [button, beside] : {std::pair(first, besideFirst), std::pair(second, besideSecond)}) {
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        if (beside)
            row->addWidget(beside);
        row->addStretch();
        column->addLayout(row);
    }
    if (below)
        column->addLayout(below);
    return group;
}

void SetCaption(QAbstractButton* button, QString text)
{
    button->setText(text.replace("&", "&&"));
}

QString ReportFileText(const QString& file)
{
    return "'" + file + "'" + (Settings().webStatus.wml ? " + '" + FileNameOf(WmlFileOf(file)) + "'" : QString());
}

} // namespace

TfrmTelvoWebStatus::TfrmTelvoWebStatus(const ScreenContext& context, std::shared_ptr<TUnitWebStatus> report)
    : TUnitScreen(context, "frmTelvoWebStatus", "WebStatus"), FReport(std::move(report)), FOptions(OptionsOf(FReport))
{
    frmPoints = new TfrmUAFSelector(*this, MostReportedPoints, Diagnostics::Offered, "Save the new Web Status list",
                                    [this] { CommitPoints(); });
    frmPoints->setTitle("Select Data Points that will appear in the Web Status Report:");
    auto* pointsPage = new QWidget;
    (new QVBoxLayout(pointsPage))->addWidget(frmPoints);

    auto* pages = Named<QTabWidget>("pgcPages");
    pages->addTab(BuildOptionsPage(), "Options");
    pages->addTab(pointsPage, "UAFs");
    pages->addTab(BuildFormattingPage(), "Formatting");
    btnCreateNow = Button("btnCreateNow", "Create Now", [this] { CreateNow(); });

    auto* column = new QVBoxLayout(this);
    column->addWidget(pages);
    column->addLayout(ButtonRow({btnCreateNow}));
}

QWidget* TfrmTelvoWebStatus::BuildOptionsPage()
{
    chkEnabled = Named<QCheckBox>("chkEnabled", "Enable Web Status Report");
    Tie(chkEnabled, FOptions.enabled);

    auto* alarms = Named<QComboBox>("cboAlarms");
    alarms->addItems({"No", "All", "Existing"});
    alarms->setCurrentIndex(static_cast<int>(FOptions.alarms));
    connect(alarms, &QComboBox::currentIndexChanged, this,
            [this](int index) { FOptions.alarms = static_cast<ListedAlarms>(std::max(index, 0)); });
    pnlAlarms = Row({new QLabel("Always List"), alarms, new QLabel("Alarms")});

    FReportFile = MakeFileChoice("Name", FOptions.defaultName, FOptions.fileName, "Save Web Status Report as...",
                                 PageFilter, ".html");
    FInterval =
        MakeMinutesChoice("Interval", "Every", "According to the Polling Schedule", FOptions.interval, ByScheduleOnly);
    return Page({chkEnabled, pnlAlarms,
                 ChoiceGroup("Web Status Report will be saved locally as:", FReportFile.standard, nullptr,
                             FReportFile.custom, FReportFile.customize),
                 ChoiceGroup("When the unit is online, update the report:", FInterval.every,
                             Row({FInterval.minutes, new QLabel("Minutes")}), FInterval.never, nullptr),
                 BuildDeliveryGroup()});
}

QGroupBox* TfrmTelvoWebStatus::BuildDeliveryGroup()
{
    rbDeliveryDefault = Named<QRadioButton>("rbDeliveryDefault");
    Tie(rbDeliveryDefault, FOptions.defaultDelivery);
    auto* custom = Named<QRadioButton>("rbDeliveryCustom", "Custom:");
    custom->setChecked(!FOptions.defaultDelivery);
    chkDelivery = Named<QCheckBox>("chkDelivery", "Enable FTP to host:");
    Tie(chkDelivery, FOptions.deliveryEnabled);

    txtHost = MakeEdit("txtHost", FOptions.server.host);
    txtUsername = MakeEdit("txtUsername", FOptions.server.userName);
    txtPassword = MakePasswordEdit();
    txtRemoteDir = MakeEdit("txtRemoteDir", FOptions.server.remoteDir);
    QFormLayout* form = FormOf({{"Username:", txtUsername}, {"Password:", txtPassword}, {"Remote Dir:", txtRemoteDir}});
    form->insertRow(0, chkDelivery, txtHost);
    return ChoiceGroup("Web Status Delivery Options:", rbDeliveryDefault, nullptr, custom, nullptr, form);
}

QWidget* TfrmTelvoWebStatus::BuildFormattingPage()
{
    FRefresh = MakeMinutesChoice("Refresh", "Web Browser will automatically refresh the page every",
                                 "Never, page must be reloaded manually.", FOptions.refreshRate, 0);
    return Page({BuildLogoGroup(TopLogo, "Settings for Top Left Corner Logo:", "Select a graphic for the top left:"),
                 BuildLogoGroup(BottomLogo, "Settings for Bottom Logo:", "Select a graphic for the bottom:"),
                 ChoiceGroup("Browser Refresh:", FRefresh.every, Row({FRefresh.minutes, new QLabel("Minutes")}),
                             FRefresh.never, nullptr)});
}

QGroupBox* TfrmTelvoWebStatus::BuildLogoGroup(LogoPlace place, const QString& title, const QString& dialogTitle)
{
    const QString name = QString("Logo%1").arg(place + 1);
    LogoChoice& logo = FOptions.logos[place];
    const FileChoice file = MakeFileChoice(name, logo.isDefault, logo.custom.file, dialogTitle, GraphicFilter);
    QLineEdit* link = MakeEdit("txt" + name + "Link", logo.custom.link);
    connect(file.standard, &QRadioButton::toggled, link, [link, place](bool chosen) {
        if (chosen)
            link->setText(DefaultLogo(place).link);
    });
    FLogos[place] = {file, link};
    return ChoiceGroup(title, file.standard, nullptr, file.custom, file.customize, FormOf({{"Links to:", link}}));
}

TfrmTelvoWebStatus::FileChoice TfrmTelvoWebStatus::MakeFileChoice(const QString& name, bool& isDefault, QString& file,
                                                                  const QString& dialogTitle, const QString& filter,
                                                                  const QString& extension)
{
    const auto customize = [=, this, &file] {
        const KeptAlive alive = KeepAlive();
        file = PromptOpenFile(file, dialogTitle, filter, extension);
        ShowCaptions();
    };
    const FileChoice choice{Named<QRadioButton>("rb" + name + "Default"), Named<QRadioButton>("rb" + name + "Custom"),
                            Button("btn" + name, "Customize...", customize)};
    choice.custom->setChecked(!isDefault);
    Tie(choice.standard, isDefault);
    return choice;
}

TfrmTelvoWebStatus::MinutesChoice TfrmTelvoWebStatus::MakeMinutesChoice(const QString& name, const QString& every,
                                                                        const QString& never, int& setting,
                                                                        int neverValue)
{
    const MinutesChoice choice{Named<QRadioButton>("rb" + name + "Every", every),
                               SpinBox("spin" + name, 1, MinutesPerDay),
                               Named<QRadioButton>("rb" + name + "Never", never)};
    if (setting <= 0)
        setting = neverValue;
    (setting > 0 ? choice.every : choice.never)->setChecked(true);
    choice.minutes->setValue(setting);

    const auto take = [=, this, &setting] {
        setting = choice.every->isChecked() ? choice.minutes->value() : neverValue;
        EnableControls();
    };
    connect(choice.every, &QRadioButton::toggled, this, take);
    connect(choice.minutes, &QSpinBox::valueChanged, this, take);
    return choice;
}

QLineEdit* TfrmTelvoWebStatus::MakeEdit(const QString& name, QString& setting)
{
    auto* edit = Named<QLineEdit>(name, setting);
    connect(edit, &QLineEdit::textChanged, this, [&setting](const QString& text) { setting = text; });
    return edit;
}

QLineEdit* TfrmTelvoWebStatus::MakePasswordEdit()
{
    // The stars stand for the stored password, which holds whenever they show.
    QLineEdit* edit = PasswordBox("txtPassword");
    edit->setPlaceholderText("********");
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, stored = FOptions.server.password](const QString& text) {
        FOptions.server.password = text.isEmpty() ? stored : text;
    });
    return edit;
}

void TfrmTelvoWebStatus::Tie(QAbstractButton* button, bool& setting)
{
    button->setChecked(setting);
    connect(button, &QAbstractButton::toggled, this, [this, &setting](bool checked) {
        setting = checked;
        EnableControls();
    });
}

bool TfrmTelvoWebStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword && event->type() == QEvent::MouseButtonRelease)
        txtPassword->selectAll();
    return TUnitScreen::eventFilter(watched, event);
}

void TfrmTelvoWebStatus::AttachUnit()
{
    frmPoints->SetCodes(ReadReportedPoints(Unit().Directory()));
    ShowCaptions();
    EnableControls();
}

void TfrmTelvoWebStatus::ShowCaptions()
{
    const auto showCustom = [](const FileChoice& choice, const QString& file, const QString& text) {
        SetCaption(choice.custom, "Custom: " + (file.isEmpty() ? "<undefined>" : text));
    };
    SetCaption(FReportFile.standard, "Default: " + ReportFileText(DefaultWebStatusFile(Unit().Directory())));
    showCustom(FReportFile, FOptions.fileName, ReportFileText(FOptions.fileName));

    const WebStatusDefaults& defaults = Settings().webStatus;
    SetCaption(rbDeliveryDefault,
               defaults.ftpEnabled ? "Default: " + defaults.ftpHost + ":" + defaults.ftpDir : "Default: *disabled*");

    for (const LogoPlace place : {TopLogo, BottomLogo}) {
        const Logo standard = DefaultLogo(place);
        const QString link = standard.link.isEmpty() ? QString() : " -> " + standard.link;
        SetCaption(FLogos[place].file.standard, "Default: '" + FileNameOf(standard.file) + "'" + link);
        const QString& custom = FOptions.logos[place].custom.file;
        showCustom(FLogos[place].file, custom, "'" + custom + "'");
    }
}

void TfrmTelvoWebStatus::EnableControls()
{
    const std::initializer_list<QWidget*> parts{pnlAlarms,
                                                FReportFile.standard->parentWidget(),
                                                FInterval.every->parentWidget(),
                                                rbDeliveryDefault->parentWidget(),
                                                frmPoints,
                                                FRefresh.every->parentWidget()->parentWidget(),
                                                btnCreateNow};
    for (QWidget* part : parts)
        part->setEnabled(FOptions.enabled);

    FReportFile.customize->setEnabled(!FOptions.defaultName);
    for (const MinutesChoice& choice : {FInterval, FRefresh})
        choice.minutes->setEnabled(choice.every->isChecked());

    const bool ownServer = !FOptions.defaultDelivery && FOptions.deliveryEnabled;
    chkDelivery->setEnabled(!FOptions.defaultDelivery);
    txtHost->setEnabled(ownServer);
    for (QLineEdit* edit : {txtUsername, txtPassword, txtRemoteDir})
        SetFieldEnabled(edit, ownServer);

    for (const LogoPlace place : {TopLogo, BottomLogo}) {
        FLogos[place].file.customize->setEnabled(!FOptions.logos[place].isDefault);
        SetFieldEnabled(FLogos[place].link, !FOptions.logos[place].isDefault);
    }
}

bool TfrmTelvoWebStatus::CloseQuery(int result)
{
    return result != Accepted || Apply();
}

bool TfrmTelvoWebStatus::Apply()
{
    FReport->SetWebStatusTimer(true);
    if (const Result<> saved = FReport->SaveWebStatusSettings(); !saved) {
        ShowError(this, saved.Message());
        return false;
    }
    return frmPoints->ConfirmClose("The UAF List has changed and not been saved. Would like to do so now?");
}

void TfrmTelvoWebStatus::CommitPoints()
{
    if (const Result<> saved = WriteReportedPoints(Unit().Directory(), frmPoints->Codes()))
        frmPoints->ClearChanged();
    else
        ShowError(this, saved.Message());
}

void TfrmTelvoWebStatus::CreateNow()
{
    const KeptAlive alive = KeepAlive();
    if (!Apply() || IsClosed())
        return;
    std::optional<TWaitCursor> waiting(std::in_place);
    const bool written = FReport->UpdateWebStatus();
    waiting.reset();
    if (!written && !IsClosed())
        ShowMessage(this, "Web Status Update Failed.");
}

} // namespace telvo::manager
