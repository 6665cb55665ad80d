#include "mimic/dynamic/dynamic_components.h"

#include "mimic/model/host.h"
#include "mimic/model/published.h"
#include "platform/core/number_text.h"
#include "platform/core/result.h"

#include <cmath>

namespace telvo::mimic {

using namespace std::chrono_literals;
using enum TDynPropertyType;

namespace {

constexpr auto TickInterval = 1s;
constexpr const char* TriggerTypeNames[] = {"ttOneShot", "ttInterval"};

using Properties = std::vector<Property>;

Properties operator+(Properties first, const Properties& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// `prefix` followed by Component, Property and PropertyIndex.
template <typename C>
Properties LinkProperties(const QString& prefix, TDynLink C::*link)
{
    using P = Published<C>;
    return {
        P::Access(
            prefix + "Component", [link](const C& self) { return (self.*link).Target(); },
            [link](C& self, TComponent* target) { (self.*link).SetTarget(target); })
            .EditedAs(DynComponentEditor),
        P::Part(prefix + "Property", [link](const C& self) -> const TDynProperty& { return (self.*link).Main; }),
        P::Part(prefix + "PropertyIndex", [link](const C& self) -> const TDynProperty& { return (self.*link).Index; }),
    };
}

template <typename C, typename T>
Property TriggerField(const char* name, T AlertTrigger::*field)
{
    return Published<C>::Access(
        name, [field](const C& self) { return self.Trigger.*field; },
        [field](C& self, T value) { self.Trigger.*field = value; });
}

template <typename C>
Properties TriggerProperties(void (C::*setDelay)(int), std::optional<Value> defaultDelay)
{
    Property delay = Published<C>::Access(
        "Delay", [](const C& self) { return self.Trigger.Delay; },
        [setDelay](C& self, int ticks) { ticks < 0 ? Host().Beep() : (self.*setDelay)(ticks); });
    delay.defaultValue = std::move(defaultDelay);
    return {
        TriggerField<C>("ThresholdValue", &AlertTrigger::ThresholdValue),
        TriggerField<C>("ThresholdType", &AlertTrigger::ThresholdType).Names(ThresholdTypeNames),
        delay,
        TriggerField<C>("TriggerType", &AlertTrigger::TriggerType).Names(TriggerTypeNames),
    };
}

} // namespace

void AlertTrigger::Tick(double input, const TDynLink& output)
{
    const bool holds = MeetsThreshold(input, ThresholdType, ThresholdValue);
    if (holds && Countdown >= 1 && --Countdown >= 1)
        return;
    if (holds && !Latched) {
        if (output.Main.PropType() == dpFloat && !ParseFloat(output.Main.PropValue))
            throw Exception("'" + output.Main.PropValue + "' is not a number");
        output.Write(output.Main.ParsedValue(0));
        Countdown = Delay;
    }
    Latched = holds && TriggerType == TTriggerType::ttOneShot;
}

const TClass& TDynComp::StaticClass()
{
    using P = Published<TDynComp>;
    static const TClass type =
        P::Class("TDynComp", &TComponent::StaticClass(),
                 LinkProperties("Dyn", &TDynComp::Link) + Properties{P::Part("UAF", &TDynComp::UAF)});
    return type;
}

TDynComp::TDynComp(Kind kind, TDynPropertyType type) : TComponent(kind), Link(type)
{
    Link.Main.OnValueSet = [this] { Link.Write(Link.Main.ParsedValue(0)); };
}

void TDynComp::UpdateRTData(const TLiveValueRec& record)
{
    const double value = record.values[0];
    TDynProperty& property = Link.Main;
    property.PropValue = std::isfinite(value) ? FormatText("%f", value) : "***";
    // The text has decimals, and so would never count as an integer.
    const bool rounded = property.PropType() == dpInteger && std::isfinite(value);
    Link.Write(rounded ? RoundHalfEven(value) : property.ParsedValue(0));
}

const TClass& TDataPointAlert::StaticClass()
{
    static const TClass type = Published<TDataPointAlert>::Class(
        "TDataPointAlert", &TDynComp::StaticClass(), TriggerProperties(&TDataPointAlert::SetDelay, std::nullopt));
    return type;
}

TDataPointAlert::TDataPointAlert() : TDynComp(Kind::DataPointAlert, dpInteger)
{
    AddTimer(TickInterval, [this] { Tick(); }).Start();
}

void TDataPointAlert::SetDelay(int ticks)
{
    Trigger.Delay = ticks;
    Trigger.Countdown = ticks;
}

void TDataPointAlert::Tick()
{
    if (!IsDesigning() && Link.Main.IsBound())
        Trigger.Tick(FValue, Link);
}

const TClass& TDynLabel::StaticClass()
{
    using P = Published<TDynLabel>;
    static const TClass type =
        P::Class("TDynLabel", &TLabel::StaticClass(),
                 LinkProperties("Dyn", &TDynLabel::Link) + Properties{P::Field("Title", &TDynLabel::FTitle)});
    return type;
}

TDynLabel::TDynLabel()
{
    SetKindCode(Kind::DynLabel);
    SetHint("TDynLabel");
    FAlignment = TAlignment::taCenter;
    AddTimer(TickInterval, [this] { Tick(); }).Start();
}

void TDynLabel::Tick()
{
    if (IsDesigning() || !Link.Main.IsBound())
        return;
    Link.WriteIndex();
    SetCaption((FTitle.isEmpty() ? QString() : QString(FTitle + '=')) + Link.Main.ReadText());
}

const TClass& TDynAlert::StaticClass()
{
    static const TClass type = Published<TDynAlert>::Class("TDynAlert", &TComponent::StaticClass(),
                                                           LinkProperties("DynInput", &TDynAlert::Input) +
                                                               LinkProperties("DynOutput", &TDynAlert::Output) +
                                                               TriggerProperties(&TDynAlert::SetDelay, Value(1)));
    return type;
}

TDynAlert::TDynAlert() : TComponent(Kind::DynAlert)
{
    AddTimer(TickInterval, [this] { Tick(); }).Start();
}

void TDynAlert::SetDelay(int ticks)
{
    Trigger.Delay = ticks;
    Trigger.Countdown = 0;
}

void TDynAlert::Tick()
{
    if (IsDesigning() || !Input.Main.IsBound() || !Output.Main.IsBound())
        return;
    Input.WriteIndex();
    Trigger.Tick(Input.Main.ReadNumber().value_or(Trigger.ThresholdValue - 1), Output);
}

void RegisterDynamicComponents()
{
    RegisterClasses<TDynComp, TDataPointAlert, TDynLabel, TDynAlert>();
}

} // namespace telvo::mimic
