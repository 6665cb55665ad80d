#pragma once

#include "mimic/file/filer.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::mimic {

/// A running screen, whose components are fed by hand.
class SymbolScreen : public testing::Test, public TRecordingHost {
protected:
    using Settings = std::vector<std::pair<QString, Value>>;

    TControl& Add(const QString& className, const Settings& settings = {})
    {
        auto& control = dynamic_cast<TControl&>(screen.Add(*FindClass(className)));
        for (const auto& [name, value] : settings)
            control.Set(name, value);
        control.RebuildControl();
        return control;
    }

    static void Feed(TComponent& component, double value, double second = 0)
    {
        dynamic_cast<TDataComponent&>(component).UpdateRTData({.bits = {value != 0}, .values = {value, second}});
    }

    static QImage PictureOf(const TControl& control) { return control.Widget().grab().toImage(); }

    /// How many pixels of the column `x` have that colour.
    static int RowsOf(const TControl& control, int x, TColor color)
    {
        const QImage picture = PictureOf(control);
        int rows = 0;
        for (int y = 0; y < picture.height(); ++y)
            rows += picture.pixelColor(x, y) == ToQColor(color);
        return rows;
    }

    /// The component as it comes back from a file.
    TComponent& Reloaded(const TComponent& component)
    {
        const QString path = test::HomePath("Symbols.7KF");
        WriteScreenFile(path, screen, "Symbols").OrThrow();
        reloaded = std::make_unique<TfrmRTForm>();
        ReadScreenFile(path, *reloaded).OrThrow();
        return *reloaded->FindComponent(component.Name());
    }

    TfrmRTForm screen;
    std::unique_ptr<TfrmRTForm> reloaded;
};

} // namespace telvo::mimic
