#include "mimic/inspector/property_rules.h"

#include "mimic/controls/graphic_controls.h"
#include "mimic/model/host.h"
#include "platform/core/text.h"

namespace telvo::mimic {

namespace {

struct NamedText {
    const char* name;
    const char* text;
};

constexpr NamedText HelpTexts[] = {
    {"AutoRunDelay", "Seconds after running Form that script starts"},
    {"AutoRunInterval", "Interval in seconds that script is restarted"},
    {"Active", "Telvo Online/OffLine state"},
    {"Color", "Background color of Form/Component or color of Font text"},
    {"ConnectOffTime", "Minimum minutes modem is disconnected"},
    {"ConnectOnTime", "Minutes modem is connected"},
    {"ConnectType", "Physical interface to Telvo unit"},
    {"DynComponent", "Component to map Datapoint to"},
    {"DynProperty", "Property of the Component to map Datapoint to"},
    {"DynPropertyIndex", "Index of Datapoint in component (1..n)"},
    {"EditScript", "Load Filename in the editor"},
    {"EntryProc", "Procedure in script executed when started"},
    {"ExitProc", "Procedure in script executed when stopped"},
    {"FillColor", "Color of Container/Vessel etc when filled"},
    {"Font", "Typeface style/color/size of text "},
    {"Height", "Vertical size, in pixels, of Form/Component on screen"},
    {"Hint", "Text displayed when the mouse is over"},
    {"Language", "Script language"},
    {"LastConnected", "Timestamp of last connection to Telvo unit"},
    {"LastDisconnected", "Timestamp of last disconnection to Telvo unit"},
    {"Left", "X coordinate of Left edge of Form/Component on screen"},
    {"OffColor", "Color of Component when Off/Disabled etc"},
    {"OnColor", "Color of Component when On/Enabled etc"},
    {"Minvalue", "Lower Datapoint value limit of Containers/Vessels etc"},
    {"Maxvalue", "Upper Datapoint value limit of Containers/Vessels etc"},
    {"DataPoints", "DataPoints mapped to component"},
    {"State", "On/Off Enabled/Disabled Datapoint state"},
    {"TelvoUnit", "Choose the Unit"},
    {"Telvo", "Unit connected to Component"},
    {"ShowHint", "Display Hint text when mouse is over"},
    {"StatusText", "Display component UAF value"},
    {"ThreshHold", "Datapoint Value displayed with FillColor"},
    {"TimeSliceTicks", "Millisecs the script is yielded in Timer calls"},
    {"Top", "Y coordinate of top edge of Form/Component on screen"},
    {"TotalConnects", "Number of connections to Telvo unit"},
    {"TotalDisconnects", "Number of disconnections from Telvo unit"},
    {"TotalAborts", "Number of connections dropped"},
    {"Title", "Description of Form/Component"},
    {"UAF", "Telvo Datapoint mapped to Component"},
    {"Value", "Mimicrun Datapoint value"},
    {"Width", "Horizontal size, in pixels, of Form/Component on screen"},
};

constexpr NamedText Aliases[] = {
    {"UAF", "Datapoint"},        {"MaxNeedle", "MaxValue"},   {"MinNeedle", "MinValue"},
    {"MaxPosition", "MaxValue"}, {"MinPosition", "MinValue"}, {"Max", "MaxValue"},
    {"Min", "MinValue"},         {"MaxY", "MaxValue"},        {"MinY", "MinValue"},
};

// Lists of names, separated by blanks.
constexpr const char* AlwaysHidden =
    "Action ActiveControl AutoScroll BiDiMode BorderIcons BorderStyle BorderWidth ClientHeight ClientWidth Cursor "
    "DefaultMonitor Description DockSite DragCursor DragKind DragMode Enabled FocusControl FormStyle FullRePaint "
    "HelpContext HelpFile HorzScrollBar HotTrack Icon Images KeyPreview Locked Menu ObjectMenuItem OldCreateOrder "
    "OwnerDraw Name ParentColor ParentFont ParentBiDiMode ParentCtl3D ParentShowHint PixelsPerInch PopUpMenu Position "
    "PrintScale Scaled ScrollOposite ShowAccelChar TabOrder TabPosition TabStop Tag UnitIndex UseDockManager "
    "VertScrollBar WindowMenu WindowState";
constexpr const char* AdvancedOnly =
    "Align Anchors AutoSize Constraints Ctl3D Hint PointerStyle PointerWidth ShowHint TicAuto TicAutoCount Visible";
constexpr const char* ReadOnly = "LastConnected LastDisconnected TotalConnects TotalDisconnects TotalAborts";
constexpr const char* ShownForScreen = "Color Constraints MaxHeight MinHeight MinWidth Tag Height Left Top Width Title";
constexpr const char* AdvancedForScreen = "MaxWidth Font";

bool IsAmong(const QString& name, const char* names)
{
    return QString(names).split(' ').contains(name, Qt::CaseInsensitive);
}

QString Lookup(std::span<const NamedText> table, const QString& name, const QString& otherwise)
{
    const auto found = std::ranges::find_if(table, [&](const NamedText& entry) { return SameText(name, entry.name); });
    return found == table.end() ? otherwise : QString(found->text);
}

/// Whether an enumeration of the component has the value of that name.
bool Holds(const TComponent& component, const char* name, const char* valueName)
{
    const Property* property = component.Class().FindProperty(name);
    const auto number = property ? property->NumberOf(valueName) : std::nullopt;
    return number && property->read(component) == Value(*number);
}

bool TargetsStripChart(const TComponent& component)
{
    const TComponent* target = std::get<TComponent*>(component.Get("DynComponent"));
    return target && target->KindCode() == Kind::Strip;
}

bool IsHiddenByKind(const TComponent& component, const QString& name)
{
    const auto is = [&](const char* names) { return IsAmong(name, names); };
    switch (component.KindCode()) {
    case Kind::Screen:
        return !is(ShownForScreen) && !(Host().Options.advancedProps && is(AdvancedForScreen));
    case Kind::Telvo:
        return (is("Active") && std::get<bool>(component.Get("Active"))) ||
               (is("ConnectOnTime ConnectOffTime") && !Holds(component, "ConnectType", "ctModem"));
    case Kind::Script:
        return is("Language EditScript FileName EntryProc ExitProc Status") && Holds(component, "ScriptState", "ssRun");
    case Kind::DynLabel:
    case Kind::DataPointAlert:
    case Kind::DynComp:
        return is("DynPropertyIndex") && !TargetsStripChart(component);
    case Kind::DataPointLabel:
    case Kind::DataPointValue:
        return is("Caption");
    case Kind::DataPointShape:
        return is("Shape");
    case Kind::ContainerPipe:
        return is("MinValue MaxValue");
    case Kind::ValveActuator:
    case Kind::ValveValve:
    case Kind::ValveButterFly:
    case Kind::ValveMeter:
        return is("OnColor OffColor State");
    case Kind::AGauge:
        return is("NeedlePosition");
    case Kind::LGauge:
        return is("PointerPosition");
    case Kind::Strip:
        return is("ThisPoint DataPointValue");
    default:
        return is("Ctl3D") || (is("AutoSize") && !dynamic_cast<const TImage*>(&component));
    }
}

} // namespace

bool FilterProperty(const TComponent& component, const QString& name)
{
    // For a component that is no control these only say where its icon lies.
    if (IsAmong(name, "Left Top") && !dynamic_cast<const TControl*>(&component))
        return false;
    return !IsAmong(name, AlwaysHidden) && (Host().Options.advancedProps || !IsAmong(name, AdvancedOnly)) &&
           !IsHiddenByKind(component, name);
}

bool IsReadOnlyProperty(const QString& name)
{
    return IsAmong(name, ReadOnly);
}

bool IsValueRefused(const TComponent& component, const QString& name, const QString& text)
{
    return component.KindCode() == Kind::Script && SameText(name, "ScriptState") && SameText(text.trimmed(), "ssIdle");
}

QString AliasOf(const QString& name)
{
    return Lookup(Aliases, name, name);
}

QString HelpOf(const QString& name)
{
    return Lookup(HelpTexts, name, {});
}

} // namespace telvo::mimic
