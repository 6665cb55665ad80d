#include "mimic/inspector/standard_editors.h"

#include "datalib/telvo_lib.h"
#include "mimic/controls/graphics.h"
#include "mimic/dynamic/dyn_property.h"
#include "mimic/editors/design_registry.h"
#include "mimic/live/uaf_reference.h"
#include "mimic/model/host.h"
#include "platform/core/number_text.h"
#include "platform/ui/choosers.h"

#include <QImageReader>

namespace telvo::mimic {

namespace {

constexpr const char* NoPicture = "(None)";

PropertyChange PickDataPoint(const EditedProperty& edited, QWidget* /*parent*/)
{
    const TTelvo* unit = edited.Part<TUAF>().Telvo();
    if (!unit || unit->UnitIndex() < 0) {
        Host().ShowMessage("No Telvo selected");
        return {};
    }
    // Unlike `SelectUAF_Index`, this makes up no address for a unit whose table is not open.
    const QString name = SelectUAF(unit->UnitIndex());
    if (name.isEmpty()) {
        Host().Beep();
        return {};
    }
    return [name](const EditedProperty& each) { each.Part<TUAF>().SetUAF(name); };
}

PropertyEditor TUAFProperty()
{
    return {
        .text = [](const EditedProperty& edited) { return edited.Part<TUAF>().Description(); },
        .accept = [](const EditedProperty& edited, const QString& text) { edited.Part<TUAF>().SetUAF(text); },
        .dialog = PickDataPoint,
    };
}

PropertyChange PickUnit(const EditedProperty& edited, QWidget* /*parent*/)
{
    // The chooser takes a position in its list, which is sorted by name.
    std::vector<NamedUnit> units = GetUnitNames();
    std::ranges::stable_sort(units, {}, [](const NamedUnit& unit) { return unit.name.toCaseFolded(); });
    const auto current = std::ranges::find(units, edited.Part<TTelvoUnit>().Number, &NamedUnit::number);
    const int number = SelectUnit(current == units.end() ? -1 : int(current - units.begin()));
    if (number < 0)
        return {};
    return [number](const EditedProperty& each) {
        TTelvoUnit unit;
        unit.Number = number;
        each.Write(static_cast<TPersistent*>(&unit));
    };
}

PropertyEditor TTelvoUnitProperty()
{
    return {.text = [](const EditedProperty& edited) { return edited.Part<TTelvoUnit>().Name; }, .dialog = PickUnit};
}

PropertyEditor TDynPropertyProperty()
{
    return {
        .text = [](const EditedProperty& edited) { return edited.Part<TDynProperty>().PropName; },
        .choices = [](const EditedProperty& edited) { return edited.Part<TDynProperty>().FittingProperties(); },
        .accept =
            [](const EditedProperty& edited, const QString& name) {
                if (auto& property = edited.Part<TDynProperty>(); property.FittingProperties().contains(name))
                    property.PropName = name;
            },
        .readOnlyText = true,
        .singleSelection = true,
    };
}

PropertyChange PickFont(const EditedProperty& edited, QWidget* parent)
{
    QFont shown = edited.Part<TFont>().ToQFont();
    shown.setPointSize(std::max(1, std::abs(edited.Part<TFont>().Size())));
    const std::optional<QFont> chosen = ChooseFont(parent, shown);
    if (!chosen)
        return {};
    return [chosen = *chosen](const EditedProperty& each) {
        auto& font = each.Part<TFont>();
        font.Name = chosen.family();
        font.Style = (chosen.bold() ? TFont::fsBold : 0) | (chosen.italic() ? TFont::fsItalic : 0) |
                     (chosen.underline() ? TFont::fsUnderline : 0) | (chosen.strikeOut() ? TFont::fsStrikeOut : 0);
        font.SetSize(chosen.pointSize());
        font.Changed();
    };
}

QString FontText(const EditedProperty& edited)
{
    return FormatText("%s, %d", edited.Part<TFont>().Name, std::abs(edited.Part<TFont>().Size()));
}

PropertyChange PickPicture(const EditedProperty& /*edited*/, QWidget* parent)
{
    const std::optional<QString> path =
        ChooseFileToOpen(parent, {.title = "Load Picture",
                                  .filter = "Pictures|*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.ico|All Files (*.*)|*.*"});
    if (!path)
        return {};
    QImageReader reader(*path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        Host().Complain(FormatText("Can't load the picture <%s>: %s", *path, reader.errorString()));
        return {};
    }
    return [image](const EditedProperty& each) { each.Part<TPicture>().SetImage(image); };
}

/// The button loads a picture, and the one entry of the list takes it away.
PropertyEditor PictureEditor()
{
    return {
        .text =
            [](const EditedProperty& edited) {
                const QImage& image = edited.Part<TPicture>().Image();
                return image.isNull() ? NoPicture : FormatText("(%d x %d)", image.width(), image.height());
            },
        .choices = [](const EditedProperty&) { return QStringList{NoPicture}; },
        .accept = [](const EditedProperty& edited, const QString&) { edited.Part<TPicture>().SetImage({}); },
        .dialog = PickPicture,
        .readOnlyText = true,
    };
}

PropertyEditor FileNameEditor(const QString& extension, const QString& filter)
{
    return {.dialog = [=](const EditedProperty& edited, QWidget* parent) -> PropertyChange {
        const std::optional<QString> path = ChooseFileToOpen(
            parent, {.filter = filter, .defaultExtension = extension, .fileName = std::get<QString>(edited.Read())});
        if (!path)
            return {};
        return [path = *path](const EditedProperty& each) { each.Write(path); };
    }};
}

} // namespace

void RegisterStandardEditors()
{
    RegisterPropertyEditor("TUAF", TUAFProperty());
    RegisterPropertyEditor("TTelvoUnit", TTelvoUnitProperty());
    RegisterPropertyEditor(DynComponentEditor, {.readOnlyText = true});
    RegisterPropertyEditor("TDynProperty", TDynPropertyProperty());
    RegisterPropertyEditor("TFont", {.text = FontText, .dialog = PickFont});
    RegisterPropertyEditor("TPicture", PictureEditor());
    RegisterPropertyEditor("TDCAviPlay3.FileName", FileNameEditor("avi", "Avi files (*.avi)|*.AVI"));
    RegisterPropertyEditor("TWavplayer.FileName", FileNameEditor("wav", "Wav files (*.wav)|*.WAV"));
    RegisterPropertyEditor("TScript.FileName",
                           FileNameEditor("pas", "DelphiScript files (*.pas)|*.PAS|JavaScript files (*.js)|*.JS|"
                                                 "VBScript files (*.vbs)|*.VBS"));
}

} // namespace telvo::mimic
