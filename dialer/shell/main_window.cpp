#include "dialer/shell/main_window.h"

#include "common/status/windows/status_list.h"
#include "common/status/windows/window_style.h"
#include "platform/core/file_names.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace telvo::dialer {
namespace {

constexpr int StatusLines = 256;
constexpr QSize InitialSize{640, 280};
constexpr auto HelpFile = "Docs\\PC_ALARM_DIALOUT.HLP";
/// Where the frame's top left goes.
constexpr QPoint InitialPlace(5, 5);

} // namespace

TfrmMain::TfrmMain()
    : lbStatus(new TStatusList(this)), FMessages([this](const Message& message) { TakeMessage(message); })
{
    setObjectName("frmMain");
    setWindowTitle(MainCaption);
    PaintGrey(*this);
    resize(InitialSize);
    MoveFrameTo(*this, InitialPlace);
    CreateStatusViews();
    CreateMenus();
    FMessages.Publish(MainWindowClass, MainCaption);
    connect(&FServer.Clients(), &TClientList::LastClientLeft, this, &TfrmMain::CloseIfUnused, Qt::QueuedConnection);

    TApplication::SetExceptionHandler([this](const UnhandledException& exception) {
        FServer.Log().WriteUnstamped(exception.Text());
        if (AskToTerminateAfter(exception))
            BeginClosing();
    });
}

TfrmMain::~TfrmMain()
{
    // They refer to the server, which goes before the window's children do.
    delete FSetups;
    delete FAbout;
    TApplication::SetExceptionHandler(
        [](const UnhandledException& exception) { ShowError(nullptr, exception.Text()); });
}

void TfrmMain::CreateStatusViews()
{
    lbStatus->setObjectName("lbStatus");
    lbStatus->SetCapacity(StatusLines);
    lbStatus->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbStatus, &QWidget::customContextMenuRequested, this,
            [this] { lbStatus->SetFollow(!lbStatus->Follows()); });
    connect(&FServer.Log(), &TDialerLog::LineForWindow, lbStatus, &TStatusList::AddLine);
    setCentralWidget(lbStatus);

    auto* lblPortStatus = new QLabel;
    lblPortStatus->setObjectName("lblPortStatus");
    lblPortStatus->setTextFormat(Qt::PlainText);
    lblPortStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(lblPortStatus, 1);
    connect(&FServer.Log(), &TDialerLog::PortStatusChanged, lblPortStatus, &QLabel::setText);
    for (QWidget* bar : std::initializer_list<QWidget*>{menuBar(), statusBar()}) {
        bar->setPalette(QApplication::palette());
        bar->setAutoFillBackground(true);
    }
}

void TfrmMain::CreateMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Setup", this, &TfrmMain::ShowSetup);
    file->addAction("S&tatus", this, [this] { ShowAbout(TFrmAbout::StatusPage); });
    file->addSeparator();
    const auto addSwitch = [&](const QString& caption, bool& setting, const std::function<void()>& apply) {
        QAction* item = file->addAction(caption, this, [&setting, apply] {
            setting = !setting;
            apply();
        });
        item->setCheckable(true);
        connect(file, &QMenu::aboutToShow, item, [item, &setting] { item->setChecked(setting); });
        return item;
    };
    DialerSettings& settings = FServer.Settings();
    const auto applyRecording = [this] { FServer.Engine().Port().ApplyRecording(); };
    // These two are for service staff, who set them in the settings file.
    addSwitch("ComPort  tracing", settings.comTracing, applyRecording)->setEnabled(false);
    addSwitch("ComPort logging", settings.comLogging, applyRecording)->setEnabled(false);
    addSwitch("Log", settings.log, [this] { FServer.SetLogFile(FServer.Settings().log, LogFileName); });
    file->addSeparator();
    file->addAction("E&xit", this, &QWidget::close);

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("A&bout", this, [this] { ShowAbout(TFrmAbout::VersionPage); });
    help->addAction("Help", this, [this] {
        if (!OpenHelp(HelpFile))
            ShowInformation(this, "Cannot open the help file " + ProgramFile(HelpFile));
    });
}

void TfrmMain::ShowSetup()
{
    // One that is hidden has been closed, and only waits to be freed.
    if (!FSetups || FSetups->isHidden())
        FSetups = new TfrmSetups(FServer, this);
    BringToFront(*FSetups);
}

void TfrmMain::ShowAbout(const QString& page)
{
    if (!FAbout || FAbout->isHidden())
        FAbout = new TFrmAbout(FServer, *this);
    FAbout->ShowPage(page);
}

int TfrmMain::Run()
{
    show();
    try {
        FServer.Start();
    } catch (const Exception& exception) {
        ShowError(this, MessageOf(exception));
        return 1;
    }
    if (FState == State::Starting) {
        FState = State::Running;
        TApplication::exec();
    }
    // Only now is it certain that no tick waits further down the stack.
    FState = State::Closing;
    FServer.Close();
    return FExitCode;
}

void TfrmMain::TakeMessage(const Message& message)
{
    if (message.number == msg::ComeToFront && FState != State::Closing)
        BringToFront(*this);
    else if (message.number == msg::Close)
        close();
}

void TfrmMain::CloseIfUnused()
{
    if (FState == State::Running && FServer.Clients().ClientCount() == 0)
        close();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    event->setAccepted(FState == State::Closing || TApplication::IsTerminating() || MayClose());
    if (event->isAccepted())
        BeginClosing();
}

bool TfrmMain::MayClose()
{
    if (FServer.Clients().ClientCount() > 0 &&
        !Ask("To close the PC Alarm Dialout program you must disable it within the Telvo 7000 "
             " Control Center screen (File|Options). "
             "Aborting the program will cause Windows COM errors. Abort ?"))
        return false;
    return FServer.Engine().Que().Count() == 0 || Ask("There are Alarms in the Que, do you want to terminate");
}

void TfrmMain::BeginClosing()
{
    FState = State::Closing;
    FServer.Engine().BeginShutdown();
    for (QWidget* window : std::initializer_list<QWidget*>{FSetups, FAbout}) {
        if (window)
            window->close();
    }
    TApplication::exit();
}

bool TfrmMain::Ask(const QString& question)
{
    return Confirm(this, question);
}

void TfrmMain::Alert(const QString& text)
{
    FServer.Log().LogMessage(text);
    Beep();
    ShowError(this, text);
}

void TfrmMain::EndProgram(const QString& reason)
{
    Alert(reason);
    FExitCode = 1;
    BeginClosing();
}

} // namespace telvo::dialer
