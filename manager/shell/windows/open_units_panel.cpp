#include "manager/shell/windows/open_units_panel.h"

#include "manager/base/windows/controls.h"
#include "platform/core/date_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QGridLayout>
#include <QListWidget>
#include <QToolButton>

namespace telvo::manager {
namespace {

struct Detail {
    const char* name;
    const char* caption;
    QString (*text)(const OpenUnitSummary&);
};

constexpr Detail Details[] = {
    // A unit that is still connecting has not been online yet, and the zero of a date is no time of its own.
    {"lblOnSince", "On Since:",
     [](const OpenUnitSummary& unit) {
         return unit.onlineSince.IsZero() ? QString("?") : GeneralDateTimeText(unit.onlineSince);
     }},
    {"lblOnPort", "On Port:", [](const OpenUnitSummary& unit) { return QString::number(unit.portIndex + 1); }},
    {"lblSessions", "Sessions:", [](const OpenUnitSummary& unit) { return QString::number(unit.sessions); }},
    {"lblState", "State:", [](const OpenUnitSummary& unit) { return unit.state; }},
};

QString UnitAndPort(const OpenUnitSummary& unit)
{
    return QString("'%1' from Comm %2").arg(unit.name, QString::number(unit.portIndex + 1));
}

} // namespace

TOpenUnitsPanel::TOpenUnitsPanel()
    : FList(Named<QListWidget>("lstUnits")), FDisconnect(Named<QToolButton>("btnDisconnect"))
{
    constexpr int ListWidth = 230;
    FList->setFixedWidth(ListWidth);
    FList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    FDisconnect->setIcon(IconOf(Icon::Disconnect));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel("Open Units:"), 0, 0);
    grid->addWidget(FList, 1, 0, std::size(Details), 1);
    for (int i = 0; i < std::ssize(Details); ++i) {
        FDetails[i] = ValueLabel(Details[i].name);
        grid->addWidget(new QLabel(Details[i].caption), i + 1, 1, Qt::AlignRight);
        grid->addWidget(FDetails[i], i + 1, 2);
    }
    grid->addWidget(FDisconnect, 3, 3, 2, 1, Qt::AlignBottom);
    grid->setColumnStretch(2, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(FList, &QListWidget::currentRowChanged, this, &TOpenUnitsPanel::ShowDetails);
    connect(FDisconnect, &QToolButton::clicked, this, &TOpenUnitsPanel::AskToDisconnect);
    ShowDetails();
}

void TOpenUnitsPanel::SetUnits(std::vector<OpenUnitSummary> units)
{
    const std::optional<OpenUnitSummary> selected = Selected();
    FList->clear();
    FUnits = std::move(units);
    for (const OpenUnitSummary& unit : FUnits) {
        FList->addItem(unit.name);
        if (FList->count() == 1 || (selected && unit.id == selected->id))
            FList->setCurrentRow(FList->count() - 1);
    }
    ShowDetails();
}

std::optional<OpenUnitSummary> TOpenUnitsPanel::Selected() const
{
    const int row = FList->currentRow();
    return row >= 0 && row < std::ssize(FUnits) ? std::optional(FUnits[row]) : std::nullopt;
}

void TOpenUnitsPanel::ShowDetails()
{
    const std::optional<OpenUnitSummary> unit = Selected();
    for (std::size_t i = 0; i < FDetails.size(); ++i)
        FDetails[i]->setText(unit ? Details[i].text(*unit) : "?");
    FDisconnect->setVisible(unit.has_value());
    if (unit)
        FDisconnect->setToolTip("Disconnect " + UnitAndPort(*unit));
}

void TOpenUnitsPanel::AskToDisconnect()
{
    const std::optional<OpenUnitSummary> unit = Selected();
    if (unit && ShowMessageBox(this, {"Are you sure you want to disconnect " + UnitAndPort(*unit) + "?",
                                      QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes)
        emit DisconnectRequested(unit->id);
}

} // namespace telvo::manager
