#include "mimic/live/uaf_reference.h"

#include "common/uaf/uaf_limits.h"
#include "datalib/telvo_lib.h"
#include "mimic/model/host.h"
#include "mimic/model/published.h"

namespace telvo::mimic {

const TClass& TUAF::StaticClass()
{
    using P = Published<TUAF>;
    static const TClass type = P::Class("TUAF", nullptr,
                                        {
                                            P::Access("UAF", &TUAF::FText, &TUAF::SetUAF),
                                            P::Access("Description", &TUAF::Description, [](TUAF&, const QString&) {}),
                                            P::Access("Telvo", &TUAF::FTelvo, &TUAF::SetTelvo),
                                        });
    return type;
}

void TUAF::SetUAF(const QString& text)
{
    const std::optional<UafAddress> address = ParseUaf(text);
    if (!address) {
        if (!FComponent.IsLoading())
            Host().Beep();
        return;
    }
    FText = text.toUpper();
    FAddress = *address;
    FPointName = address->Text();
    Changed();
}

void TUAF::SetTelvo(TTelvo* unit)
{
    FTelvo = unit;
    Changed();
}

QString TUAF::Description() const
{
    if (!FTelvo)
        return "No Telvo unit";
    return FTelvo->UnitIndex() < 0 ? "No Telvo index" : FText;
}

bool TUAF::IsForceable() const
{
    using enum UafSource;
    const UafSource source = FAddress.source;
    return source == Bit || source == CVariable || source == Output || source == LadderVariable;
}

bool TUAF::CanTake(double value) const
{
    return IsForceable() && (FAddress.source != UafSource::Bit || value == 0 || value == 1);
}

bool TUAF::Force(double value) const
{
    return FTelvo && ForceUAFValue(FTelvo->UnitIndex(), 0, FPointName, float(value));
}

bool TUAF::ForceOrQueue(double value) const
{
    if (!FTelvo || FTelvo->IsConnected())
        return Force(value);
    FTelvo->QueueForcedWrite(FTelvo->UnitIndex(), FPointName, value);
    return true;
}

} // namespace telvo::mimic
