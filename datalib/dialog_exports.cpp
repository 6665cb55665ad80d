#include "datalib/choosers/point_chooser.h"
#include "datalib/choosers/unit_chooser.h"
#include "datalib/library_state.h"
#include "datalib/telvo_lib.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QApplication>

namespace telvo {

using namespace datalib;

namespace {

/// Qt would end the process instead.
void RequireWidgets()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Exception("This program cannot show windows");
}

/// The index is that of the selected point, but only OK gives its name. Nothing when the table is not open.
std::optional<PointChoice> ChoosePoint(int unit, UafSelectFilter filter)
{
    RequireWidgets();
    const TUAFMap* const map = Library().maps.Find(unit);
    if (!map) {
        ShowMessage(nullptr, "Unit Not Connected.");
        return std::nullopt;
    }
    TModal<TfrmDLLSelectUAF> chooser(PointChoices(*map, filter));
    const bool accepted = chooser.Run();
    // Whatever ended the program's loop may have taken the window with it.
    PointChoice choice = chooser.Exists() ? chooser->SelectedPoint().value_or(PointChoice{}) : PointChoice{};
    if (!accepted)
        choice.name.clear();
    return choice;
}

} // namespace

int SelectUnit(int position)
{
    constexpr int NoUnit = -1;
    RequireWidgets();
    TModal<TfrmDLLSelectUnit> chooser(GetUnitNames(), position);
    return chooser.Run() ? chooser->SelectedUnit().value_or(NoUnit) : NoUnit;
}

QString SelectUAF_Filter(int unit, UafSelectFilter filter)
{
    return ChoosePoint(unit, filter).value_or(PointChoice{}).name;
}

QString SelectUAF(int unit)
{
    return SelectUAF_Filter(unit, uaf_filter::EveryCategory);
}

int SelectUAF_Index(int unit, QString& name)
{
    const PointChoice choice = ChoosePoint(unit, uaf_filter::EveryCategory).value_or(PointChoice{0, "I,0,0"});
    name = choice.name;
    return choice.index;
}

void TestIt()
{
    RequireWidgets();
    ShowMessage(nullptr, "test");
}

} // namespace telvo
