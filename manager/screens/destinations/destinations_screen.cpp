#include "manager/screens/destinations/destinations_screen.h"

#include "manager/base/windows/controls.h"
#include "manager/screens/destinations/zone_grid.h"
#include "manager/screens/destinations/zones_screen.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/frame/pager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace telvo::manager {
namespace {

constexpr int PerPage = 4;
constexpr int ZoneWidth = 26;

bool CarriesReports(DialType type)
{
    return type == DialType::Fax || type == DialType::Email;
}

bool CanAcknowledge(DialType type)
{
    return type == DialType::Voice || type == DialType::Pager || type == DialType::Alpha;
}

QWidget* ZoneRow()
{
    QWidget* row = SideBySide({});
    row->layout()->setSpacing(2);
    return row;
}

} // namespace

TfrmTelvoDest::TfrmTelvoDest(const ScreenContext& context) : TUnitScreen(context, "frmTelvoDest", "Dest")
{
    auto* grid = new QGridLayout;
    int column = 0;
    for (const char* heading :
         {"#", "Name", "Destination", "Dial Type", "Call Mode", "Call Zones", "Intercall Delay", "Send Report"})
        grid->addWidget(new QLabel(heading), 0, column++, Qt::AlignHCenter);
    grid->addWidget(BuildZoneHeading(), 1, 5);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, 200);
    for (int position = 0; position < PerPage; ++position)
        BuildDestination(*grid, position);

    auto* pager = new TPager(*this, "Page", reg::Destinations.count / PerPage, PerPage);
    QPushButton* btnZoneEdit = Command("btnZoneEdit", "Edit Zones", Access::Programming, [this] { EditZones(); });
    auto* body = new QVBoxLayout(this);
    body->addLayout(grid);
    body->addStretch();
    body->addLayout(ButtonRow({pager, btnZoneEdit}));
    btnZoneEdit->setVisible(Allows(Access::Programming));
    pager->CatchKeys();
    ShowZoneColours();
}

QWidget* TfrmTelvoDest::BuildZoneHeading()
{
    QWidget* row = ZoneRow();
    for (int zone = 0; zone < std::ssize(DestinationZones); ++zone) {
        QLabel* shape = ValueLabel(QString("Zone%1Color").arg(zone + 1), QString::number(zone + 1));
        shape->setAlignment(Qt::AlignCenter);
        shape->setFixedWidth(ZoneWidth);
        row->layout()->addWidget(shape);
        FColoured.emplace_back(shape, zone);
    }
    return row;
}

QWidget* TfrmTelvoDest::BuildZoneBoxes(int position)
{
    QWidget* row = ZoneRow();
    for (int zone = 0; zone < std::ssize(DestinationZones); ++zone) {
        QCheckBox* box = CheckBox(QString("chkPeriod%1d%2").arg(zone + 1).arg(position + 1));
        box->setToolTip(QString("Zone %1").arg(zone + 1));
        Bind(box, {DestinationZones[zone], position});
        QWidget* frame = SideBySide({box});
        frame->layout()->setAlignment(box, Qt::AlignCenter);
        frame->setFixedWidth(ZoneWidth);
        row->layout()->addWidget(frame);
        FColoured.emplace_back(frame, zone);
    }
    return row;
}

void TfrmTelvoDest::BuildDestination(QGridLayout& grid, int position)
{
    const QString suffix = QString::number(position + 1);
    QLabel* lblDestNum = ValueLabel("lblDestNum" + suffix, QString::number(position));
    QLineEdit* txtName = EditBox("txtName" + suffix, 16);
    QLineEdit* txtDest = EditBox("txtDest" + suffix, 64);
    QComboBox* cboDialout = ComboBox("cboDialout" + suffix, DialTypeTexts());
    QComboBox* cboPriority = ComboBox("cboPriority" + suffix, CallModeTexts());
    QSpinBox* spinDelay = SpinBox("spinDelay" + suffix, 60, 3600, " s");
    QCheckBox* chkDatalog = CheckBox("chkDatalog" + suffix);

    lblDestNum->setMinimumWidth(fontMetrics().horizontalAdvance("00"));
    connect(this, &TUnitScreen::RecordChanged, lblDestNum, [=](int first) { lblDestNum->setNum(first + position); });
    Bind(txtName, {reg::DestinationName, position});
    Bind(txtDest, {reg::DestinationLocation, position});
    Bind(spinDelay, {reg::DestinationInterCallDelay, position});
    BindCallRules(position, cboDialout, cboPriority, chkDatalog);

    const int row = grid.rowCount();
    for (int column = 0;
         QWidget * control : std::initializer_list<QWidget*>{lblDestNum, txtName, txtDest, cboDialout, cboPriority,
                                                             BuildZoneBoxes(position), spinDelay, chkDatalog})
        grid.addWidget(control, row, column++);
    grid.setAlignment(chkDatalog, Qt::AlignHCenter);
}

void TfrmTelvoDest::BindCallRules(int position, QComboBox* cboDialout, QComboBox* cboPriority, QCheckBox* chkDatalog)
{
    const auto reportRule = [=, this] {
        const bool possible =
            CarriesReports(DialType(cboDialout->currentIndex())) && !Map()[reg::PcAlarmDialout].AsBoolean();
        chkDatalog->setEnabled(possible && Allows(Access::Programming));
        if (!possible)
            chkDatalog->setChecked(false);
    };
    const auto modeRule = [=] {
        if (CallMode(cboPriority->currentIndex()) == CallMode::UntilAcknowledged &&
            !CanAcknowledge(DialType(cboDialout->currentIndex())))
            cboPriority->setCurrentIndex(static_cast<int>(CallMode::Inform));
    };
    const auto writeMode = [=, this](TRegClass& item) {
        const TFilling filling(*this);
        modeRule();
        item.SetInteger(cboPriority->currentIndex());
    };

    Bind(cboDialout, {reg::DestinationType, position}).Then(reportRule).Then([=, this] {
        if (!IsFilling())
            modeRule();
    });
    Bind(chkDatalog, {reg::DestinationSendReport, position}).Then(reportRule);
    Watch({reg::DestinationMode, position}, [=](const TRegClass& item) {
        SetComboIndex(cboPriority, item.AsInteger());
    }).EditedBy(cboPriority, writeMode);
}

void TfrmTelvoDest::EditZones()
{
    const auto make = [this] {
        auto* zones = new TfrmTelvoZones(ChildContext());
        connect(zones, &TfrmTelvoZones::ColoursChanged, this, &TfrmTelvoDest::ShowZoneColours);
        return zones;
    };
    FZones.Open(make, {}, Placement::ClientTop);
}

void TfrmTelvoDest::ShowZoneColours()
{
    for (const auto& [widget, zone] : FColoured)
        FillReadably(widget, ZoneColour(zone));
}

void TfrmTelvoDest::FormClose()
{
    if (auto* zones = qobject_cast<TfrmTelvoZones*>(FZones.Screen()))
        zones->Cancel();
}

} // namespace telvo::manager
