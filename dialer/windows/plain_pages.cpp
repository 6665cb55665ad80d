#include "dialer/windows/plain_pages.h"

#include "datalib/telvo_lib.h"
#include "dialer/windows/named.h"
#include "kits/siren/alarm_texts.h"
#include "platform/core/date_text.h"
#include "platform/core/number_text.h"

#include <QBoxLayout>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace telvo::dialer {
namespace {

/// A page of fields, read anew every second.
class TFieldPage : public TDiagnosticPage {
public:
    TFieldPage(const QStringList& captions, std::function<QStringList()> read)
        : FFields(new TFieldList(captions)), FRead(std::move(read))
    {
        FLayout->addWidget(FFields);
        FLayout->addStretch(1);
    }

    void Update() override { FFields->Show(FRead()); }
    QVBoxLayout& Layout() { return *FLayout; }

private:
    QVBoxLayout* const FLayout = new QVBoxLayout(this);
    TFieldList* const FFields;
    const std::function<QStringList()> FRead;
};

QStringList MemoryFigures()
{
    QFile file("/proc/meminfo");
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    const auto kilobytes = [&](const QString& name) {
        return QRegularExpression(name + R"(:\s*(\d+))").match(text).captured(1).toLongLong();
    };
    const qint64 total = kilobytes("MemTotal");
    const qint64 available = kilobytes("MemAvailable");
    if (total == 0)
        return {};
    return {QString::number(total), QString::number(available), QString::number(100 - 100 * available / total) + '%'};
}

QString PortTypeText(const TPortParams& params)
{
    QStringList names;
    for (const auto& [type, name] :
         {std::pair{VoicePort, "Voice"}, {DataPort, "Data"}, {FaxPort, "Fax"}, {EmailPort, "EMail"}}) {
        if (params.Serves(type))
            names += name;
    }
    return names.join('/');
}

class TPortsPage final : public TFieldPage {
public:
    explicit TPortsPage(TAlarms& engine)
        : TFieldPage({"State", "Type", "Timer", "Seconds"},
                     [&engine]() -> QStringList {
                         return {PortStatusToStr(engine.Port().State()), PortTypeText(engine.Port().Params()),
                                 engine.IsRunning() ? "Running" : "Not Running",
                                 QString::number(engine.TotalSeconds())};
                     }),
          FEngine(engine)
    {
        auto* btnAbort = Named<QPushButton>("btnAbort", "Abort");
        connect(btnAbort, &QPushButton::clicked, &engine.Port(), &TDialPort::Abort);
        connect(btnPause, &QPushButton::clicked, this, &TPortsPage::TogglePause);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(btnAbort);
        buttons->addWidget(btnPause);
        buttons->addStretch();
        Layout().insertLayout(1, buttons);
    }

    void Update() override
    {
        TFieldPage::Update();
        btnPause->setText(FEngine.IsRunning() ? "Pause" : "Resume");
    }

private:
    void TogglePause()
    {
        const QPointer<QWidget> self(this);
        btnPause->setEnabled(false);
        FEngine.SetRunning(!FEngine.IsRunning());
        if (!self)
            return;
        Update();
        btnPause->setEnabled(true);
    }

    TAlarms& FEngine;
    QPushButton* const btnPause = Named<QPushButton>("btnPause", "Pause");
};

class TUnitsPage final : public TDiagnosticPage {
public:
    explicit TUnitsPage(const TAlarms& engine) : FEngine(engine)
    {
        lbCallBlocks->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        auto* lists = new QHBoxLayout;
        lists->addWidget(lbUnit, 1);
        lists->addWidget(lbCallBlocks, 2);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(lists, 1);
        layout->addWidget(FFolders);
        ListUnits();
        connect(lbUnit, &QListWidget::currentRowChanged, this, &TUnitsPage::Refresh);
    }

    bool CanRefresh() const override { return true; }

    void Refresh() override
    {
        const QListWidgetItem* chosen = lbUnit->currentItem();
        const int unitId = chosen ? chosen->data(Qt::UserRole).toInt() : -1;
        const CallBlocks* blocks = FEngine.Units().Zones().FindUnitZones(unitId);
        lbCallBlocks->clear();
        lbCallBlocks->setVisible(blocks != nullptr);
        for (const CallBlock& block : blocks ? *blocks : CallBlocks()) {
            lbCallBlocks->addItem(FormatText("%2d: %s %s %12s %12s", lbCallBlocks->count(), ZonesToStr(block.zones),
                                             DayToStr(block.day), LongTimeText(DateTime() + block.start),
                                             LongTimeText(DateTime() + block.end)));
        }
        FFolders->Show({blocks ? FEngine.Units().UnitDirOf(unitId) : QString(), FEngine.GlobalWavDir()});
    }

private:
    void ListUnits()
    {
        try {
            for (const auto& [number, name] : GetUnitNames())
                (new QListWidgetItem(name, lbUnit))->setData(Qt::UserRole, number);
            lbUnit->setCurrentRow(0);
        } catch (const Exception& exception) {
            auto* complaint = new QLabel(MessageOf(exception));
            complaint->setWordWrap(true);
            layout()->addWidget(complaint);
        }
    }

    const TAlarms& FEngine;
    QListWidget* const lbUnit = Named<QListWidget>("lbUnit");
    QListWidget* const lbCallBlocks = Named<QListWidget>("lbCallBlocks");
    TFieldList* const FFolders = new TFieldList({"Unit directory:", "Global Wav directory:"});
};

} // namespace

TDiagnosticPage* CreateVersionPage(TDialServer& server)
{
    // The modem and fax components are the program's own, and have its version.
    const QString own = server.ProgramVersion();
    const QStringList versions = {own,
                                  server.LibraryVersion("Sirenkit"),
                                  server.LibraryVersion("Speechkit"),
                                  server.LibraryVersion("TelvoUtl"),
                                  own,
                                  "Release"};
    return new TFieldPage({"Ringhost", "Sirenkit", "Speechkit", "TelvoUtil", "AsyncPro", "Compile type"},
                          [versions] { return versions; });
}

TDiagnosticPage* CreateMemoryPage()
{
    return new TFieldPage({"Total Phys Memory (KB)", "Available Phys Memory  (KB)", "Load factor"}, MemoryFigures);
}

TDiagnosticPage* CreateAutomationPage(const TClientList& clients)
{
    return new TFieldPage({"Client(s) connected"},
                          [&clients] { return QStringList(QString::number(clients.ClientCount())); });
}

TDiagnosticPage* CreatePortsPage(TAlarms& engine)
{
    return new TPortsPage(engine);
}

TDiagnosticPage* CreateUnitsPage(const TAlarms& engine)
{
    return new TUnitsPage(engine);
}

TDiagnosticPage* CreateTasksPage(const TIdleTaskHandler& tasks)
{
    auto* page = new TFieldPage({"IniUnit", "Ini Global Wav dir", "Delete old Alarms"}, [&tasks] {
        QStringList counts;
        for (const auto kind : {IdleTaskKind::IniUnit, IdleTaskKind::IniGlobalWavDir, IdleTaskKind::DeleteOldAlarms})
            counts += QString::number(tasks.TaskCount(kind));
        return counts;
    });
    page->Layout().insertWidget(0, new QLabel("Tasks Pending:"));
    return page;
}

} // namespace telvo::dialer
