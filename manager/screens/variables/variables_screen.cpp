#include "manager/screens/variables/variables_screen.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/core/unit_ini.h"
#include "manager/base/windows/controls.h"
#include "manager/base/windows/text_grid.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/variables/editors.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace telvo::manager {
namespace {

constexpr int RowsInView = 16;
constexpr std::chrono::milliseconds ValuePeriod{500};

/// In the order of the tabs.
enum PageKind { CVariablesPage, LadderVariablesPage, TimersPage, CountersPage, BitsPage };
constexpr int CValueColumn = 2;

QString YesNo(int flag)
{
    return flag ? "Yes" : "No";
}

/// `texts` are for neither flag, the first, the second, and both.
QString PairText(const LadderEntry& entry, int first, int second, const QStringList& texts)
{
    return texts[(entry.flags & first ? 1 : 0) + (entry.flags & second ? 2 : 0)];
}

QStringList TimerCells(const TRegClass& item)
{
    const auto timer = LadderEntry::OfTimer(item.GetBytes());
    return {YesNo(timer.flags & LadderEntry::Enabled), YesNo(timer.flags & LadderEntry::Running),
            YesNo(timer.flags & LadderEntry::Done), QString::number(timer.preset), QString::number(timer.value)};
}

QStringList CounterCells(const TRegClass& item)
{
    const auto counter = LadderEntry::OfCounter(item.GetBytes());
    return {PairText(counter, LadderEntry::Up, LadderEntry::Down, {"No", "Up", "Down", "Up/Down"}),
            YesNo(counter.flags & LadderEntry::Done),
            PairText(counter, LadderEntry::Overflow, LadderEntry::Underflow,
                     {"None", "Overflow", "Underflow", "Over/Under"}),
            QString::number(counter.preset), QString::number(counter.value)};
}

QStringList BitCells(const TRegClass& item)
{
    QStringList cells{item.AsString()};
    for (const std::uint8_t byte : item.GetBytes()) {
        QString digits = " ";
        for (int bit = 7; bit >= 0; --bit)
            digits += byte >> bit & 1 ? "1 " : "0 ";
        cells << digits;
    }
    return cells;
}

} // namespace

struct TfrmTelvoVars::Page {
    QString caption;
    QString gridName;
    /// Starts an entry's UAF text.
    QString prefix;
    reg::Family entries;
    QStringList headings;
    QStringList widest;
    /// Those after the UAF text and the name.
    QStringList (*cells)(const TRegClass&);
};

const std::vector<TfrmTelvoVars::Page>& TfrmTelvoVars::Pages()
{
    static const std::vector<Page> pages{
        {"C Variables",
         "grdCVariables",
         "C,",
         reg::CVariable,
         {"UAF", "Name", "Value"},
         {"C,1023", QString(32, 'n'), "-1000000.0000"},
         [](const TRegClass& item) { return QStringList{PreciseText(item)}; }},
        {"Ladder Variables",
         "grdLadderVariables",
         "V,",
         reg::LadderVariable,
         {"UAF", "Value"},
         {"V,127"},
         [](const TRegClass& item) { return QStringList{item.AsString()}; }},
        {"Ladder Timers",
         "grdTimers",
         "T,",
         reg::LadderTimer,
         {"UAF", "Enabled", "Running", "Done", "Preset", "Value"},
         {"T,63", {}, {}, {}, "65535", "65535"},
         TimerCells},
        {"Ladder Counters",
         "grdCounters",
         "N,",
         reg::LadderCounter,
         {"UAF", "Counting", "Done", "Over/Underflow", "Preset", "Value"},
         {"N,63", "Up/Down", {}, {}, "-32768", "-32768"},
         CounterCells},
        {"Ladder  Bits",
         "grdBits",
         "B,",
         reg::LadderBits,
         {"UAF", "Value", "Bits 15-8", "Bits 7-0"},
         {"B,255", "65535", " 0 0 0 0 0 0 0 0 ", " 0 0 0 0 0 0 0 0 "},
         BitCells},
    };
    return pages;
}

TfrmTelvoVars::TfrmTelvoVars(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoVars", "Vars"),
      FNames(ReadCVariableNames(Unit().Directory())),
      FFirstEntries(Pages().size())
{
    auto* tabs = Named<QTabWidget>("pgVars");
    tabs->setUsesScrollButtons(false);
    for (const Page& page : Pages()) {
        TTextGrid* grid = FGrids.emplace_back(new TTextGrid(page.gridName, page.headings));
        grid->FixRows(RowsInView, page.widest);
        tabs->addTab(grid, page.caption);
        connect(grid, &QTableWidget::cellClicked, this, &TfrmTelvoVars::Edit);
    }
    connect(tabs, &QTabWidget::currentChanged, this, [this](int page) {
        FPage = page;
        SetRecord(FFirstEntries[page]);
    });
    for (int row = 0; row < RowsInView; ++row) {
        const RegisterRef entry([this, row] { return Pages()[FPage].entries(Record() + row); });
        Watch(entry, [this, row](const TRegClass& item) { ShowEntry(row, item); }).PolledEvery(ValuePeriod);
    }

    QPushButton* btnPrevious = Button("btnPrevious", "Previous", [this] { Turn(-1); });
    QPushButton* btnNext = Button("btnNext", "Next", [this] { Turn(1); });
    btnPrevious->setIcon(IconOf(Icon::Up));
    btnNext->setIcon(IconOf(Icon::Down));
    btnPrevious->setShortcut(Qt::Key_PageUp);
    btnNext->setShortcut(Qt::Key_PageDown);
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs);
    column->addLayout(ButtonRow({btnPrevious, btnNext}));
}

void TfrmTelvoVars::HandleMessage(const Message& message)
{
    if (message.number == WM_CVARS_CHANGED) {
        FNames = ReadCVariableNames(Unit().Directory());
        ShowAll();
    }
}

void TfrmTelvoVars::Turn(int direction)
{
    const int count = Pages()[FPage].entries.count;
    FFirstEntries[FPage] = (Record() + direction * RowsInView + count) % count;
    SetRecord(FFirstEntries[FPage]);
}

QString TfrmTelvoVars::CVariableName(int number) const
{
    return FNames.value(number, "Unused");
}

void TfrmTelvoVars::ShowEntry(int row, const TRegClass& item)
{
    const Page& page = Pages()[FPage];
    QStringList cells{page.prefix + QString::number(Record() + row)};
    if (FPage == CVariablesPage)
        cells << CVariableName(Record() + row);
    FGrids[FPage]->SetRow(row, cells + page.cells(item));
}

void TfrmTelvoVars::Edit(int row, int column)
{
    if (!Allows(Access::Operator) || IsClosed())
        return;
    // Closing the screen cancels the editor, so nothing is written after that.
    const KeptAlive alive = KeepAlive();
    const int number = Record() + row;
    TRegClass& item = Map()[Pages()[FPage].entries(number)];
    const auto editEntry = [&item](TLadderEntryEditor&& editor) {
        if (editor.exec() == Accepted)
            item.SetBytes(editor.Entry().Pack());
    };
    switch (FPage) {
    case CVariablesPage:
        if (column == CValueColumn)
            EditNumber(item, CVariableName(number), PreciseText(item));
        break;
    case LadderVariablesPage:
        EditNumber(item, QString("UAF: V,%1").arg(number), item.AsString(), "Change Ladder Variable");
        break;
    case TimersPage:
        editEntry(TfrmTelvoVarsTimer(number, LadderEntry::OfTimer(item.ConfigBytes()), this));
        break;
    case CountersPage:
        editEntry(TfrmTelvoVarsCounter(number, LadderEntry::OfCounter(item.ConfigBytes()), this));
        break;
    case BitsPage:
        if (TfrmTelvoVarsBits editor(number, static_cast<std::uint16_t>(LatestInteger(item)), this);
            editor.exec() == Accepted)
            item.SetInteger(editor.Word());
        break;
    }
}

void TfrmTelvoVars::EditNumber(TRegClass& item, const QString& name, const QString& value, const QString& title)
{
    TfrmEnterValue editor(name, value, this);
    if (!title.isEmpty())
        editor.setWindowTitle(title);
    if (editor.exec() != Accepted || editor.NewValue().isEmpty())
        return;
    if (const std::optional<float> number = ParseSingle(editor.NewValue()))
        item.SetFloat(*number);
    else
        ShowMessage(this, "You must enter a valid floating point number.");
}

} // namespace telvo::manager
