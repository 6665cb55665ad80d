#include "mimic/file/filer.h"
#include "mimic/file/stream_codec.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::mimic {
namespace {

using testing::HasSubstr;

QByteArray Short(const QByteArray& text)
{
    return char(text.size()) + text;
}

QByteArray Hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

/// Built without the product's writer. The unit's stored name is not the one it derives.
QByteArray HandBuiltFile()
{
    const QByteArray stream =
        "TPF0" + Short("TAnyForm") + Short("frmRTForm") + Short("Width") + Hex("03 2c01") + Short("Height") +
        Hex("04 c8000000") + Short("Color") + Hex("07") + Short("clTeal") + Short("TextHeight") + Hex("02 0d") +
        Short("HorzScrollBar.Range") + Hex("01 0201 0f0000c03f 10 1027000000000000 00") + Hex("00") +
        // A control with a prefix and a position.
        Hex("f2 0200") + Short("tpanel") + Short("Panel1") + Short("Left") + Hex("02 fb") + Short("Caption") +
        Hex("12 02000000 a903 4100") + Short("Font.Style") + Hex("0b") + Short("fsBold") + Short("fsUnderline") +
        Hex("00 00") + Short("TDataPointShape") + Short("Lamp") + Short("UAF.UAF") + Hex("06") + Short("o, 1 ,$2") +
        Short("UAF.Telvo") + Hex("07") + Short("Pump1") + Short("ThresholdValue") + Hex("05 00000000000000c8 02c0") +
        Short("Hint") + Hex("0c 02000000 80e9") + Short("Momentary") + Hex("09 00 00 00") + Short("TDataPointValue") +
        Short("Level") + Short("UAF.UAF") + Hex("06") + Short("V,128,0") + Short("UAF.Telvo") + Hex("0d 00 00") +
        Short("TTelvo") + Short("Pump1") + Short("Description") + Hex("06") + Short("Pump") + Short("UnitIndex") +
        Hex("02 07 00 00 00");
    return Hex("ff 0a00") + "PLANT" + Hex("00 3010") + char(stream.size()) + char(stream.size() >> 8) + Hex("0000") +
           stream;
}

Result<> Load(const QByteArray& bytes, TfrmRTForm& screen)
{
    test::WriteFile("Plant.7KF", bytes);
    return ReadScreenFile(test::HomePath("Plant.7KF"), screen);
}

/// Another value than the one it has; nothing for what the table-driven test leaves alone.
std::optional<Value> OtherValue(const Property& property, const Value& value, TComponent& screen)
{
    switch (property.kind) {
    case PropertyKind::Boolean:
        return !std::get<bool>(value);
    case PropertyKind::Integer:
        return std::get<std::int32_t>(value) + 3;
    case PropertyKind::Color:
        return 0x123456;
    case PropertyKind::Enumeration:
        return std::int32_t((std::get<std::int32_t>(value) + 1) % property.names.size());
    case PropertyKind::Set:
        return std::get<std::int32_t>(value) ^ 2;
    case PropertyKind::Float:
        return std::get<double>(value) + 0.1;
    case PropertyKind::String:
        return QString(property.name == "UAF" ? "B,1,2" : "Zulauf ü");
    case PropertyKind::Binary:
        return QByteArray("\x04TAny-picture");
    case PropertyKind::Reference:
        for (TComponent* component : screen.Components()) {
            if (component->Class().InheritsFrom(property.referenceClass()))
                return component;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void ForEachProperty(TPersistent& object, const QString& prefix,
                     const std::function<void(TPersistent&, const Property&, const QString&)>& visit)
{
    for (const Property& property : object.Class().Properties()) {
        if (property.kind != PropertyKind::Object)
            visit(object, property, prefix + property.name);
        else if (TPersistent* part = std::get<TPersistent*>(property.read(object)))
            ForEachProperty(*part, prefix + property.name + '.', visit);
    }
}

TEST(ScreenFile, EveryRegisteredClassSurvivesWithOtherValues)
{
    const TRecordingHost host;
    // These would overrule the values that are to be tried, or are meant not to come back.
    const QStringList leftAlone{"Name", "ParentColor", "ParentFont", "Align",       "MaxWidth", "MaxHeight",
                                "Play", "Run",         "Position",   "ScriptState", "Status"};
    for (const TClass* type : RegisteredClasses()) {
        SCOPED_TRACE(type->Name().toStdString());
        TfrmRTForm saved;
        saved.SetDesigning(true);
        AddUnit(saved, "North", 3);
        TComponent& component =
            saved.Add(*type, type == &TTabSheet::StaticClass() ? &saved.Add<TPageControl>() : nullptr);
        ForEachProperty(component, {}, [&](TPersistent& object, const Property& property, const QString&) {
            const std::optional<Value> other = OtherValue(property, property.read(object), saved);
            if (other && property.write && !leftAlone.contains(property.name))
                property.Set(object, *other);
        });
        ASSERT_TRUE(WriteScreenFile(test::HomePath("all.7KF"), saved, "all"));

        TfrmRTForm loaded;
        loaded.SetDesigning(true);
        ASSERT_EQ(ReadScreenFile(test::HomePath("all.7KF"), loaded).Message(), "");
        const TComponent* twin = loaded.FindComponent(component.Name());
        ASSERT_TRUE(twin);
        ForEachProperty(component, {}, [&](TPersistent& object, const Property& property, const QString& path) {
            const Value before = property.read(object);
            const Value after = twin->Get(path);
            if (const auto* target = std::get_if<TComponent*>(&before); target && *target)
                EXPECT_EQ(std::get<TComponent*>(after), loaded.FindComponent((*target)->Name())) << path.toStdString();
            else
                EXPECT_TRUE(before == after) << path.toStdString();
        });
    }
}

TEST(ScreenFile, ReadsAFileBuiltByHandAndKeepsWhatItDoesNotUse)
{
    const TRecordingHost host;
    TfrmRTForm screen;
    ASSERT_EQ(Load(HandBuiltFile(), screen).Message(), "");

    EXPECT_EQ(screen.Bounds().size(), QSize(300, 200));
    EXPECT_EQ(screen.Color(), clTeal);
    auto& lamp = dynamic_cast<TDataPointShape&>(*screen.FindComponent("lamp"));
    EXPECT_EQ(lamp.Parent()->Get("Caption"), Value(QString("ΩA")));
    EXPECT_EQ(lamp.Parent()->Bounds().left(), -5);
    EXPECT_EQ(lamp.Font.Style, TFont::fsBold | TFont::fsUnderline);
    EXPECT_EQ(lamp.Get("ThresholdValue"), Value(-12.5));
    EXPECT_EQ(lamp.Get("Hint"), Value(QString("€é")));
    EXPECT_EQ(lamp.UAF.UAF(), "O, 1 ,$2");
    ASSERT_TRUE(lamp.UAF.Telvo());
    EXPECT_EQ(lamp.UAF.Telvo()->Name(), "Pump");
    EXPECT_EQ(screen.FindComponent("Level")->Get("UAF.UAF"), Value(QString("None")));
    EXPECT_EQ(host.Beeps, 0);

    const QByteArray written = EncodeResource(Describe(screen), "Plant");
    EXPECT_TRUE(written.startsWith(Hex("ff 0a00") + "PLANT" + Hex("00 3010")));
    EXPECT_EQ(qFromLittleEndian<qint32>(written.data() + 11), written.size() - 15);
    for (const QByteArray& part : {"TPF0" + Short("TfrmRTForm") + Short("frmRTForm"), Short("Width") + Hex("03 2c01"),
                                   Short("TextHeight") + Hex("02 0d"), Hex("05 00000000000000c8 02c0")})
        EXPECT_TRUE(written.contains(part)) << part.toHex().toStdString();
    EXPECT_FALSE(written.contains(Short("Tag")));
}

TEST(ScreenFile, EmptiedTextsSurviveSavingWhereANewComponentHasText)
{
    const TRecordingHost host;
    TfrmRTForm saved;
    saved.SetDesigning(true);
    for (const TClass* type : RegisteredClasses()) {
        // A unit takes its name from its description.
        if (type == &TfrmRTForm::StaticClass() || type->Name() == "TTelvo")
            continue;
        TComponent& component =
            saved.Add(*type, type == &TTabSheet::StaticClass() ? &saved.Add<TPageControl>() : nullptr);
        ForEachProperty(component, {}, [&](TPersistent& object, const Property& property, const QString& path) {
            if (property.kind == PropertyKind::String && property.write && path != "Name")
                property.Set(object, QString());
        });
    }
    saved.Set("Font.Name", QString());
    ASSERT_TRUE(WriteScreenFile(test::HomePath("empty.7KF"), saved, "empty"));

    TfrmRTForm loaded;
    loaded.SetDesigning(true);
    ASSERT_EQ(ReadScreenFile(test::HomePath("empty.7KF"), loaded).Message(), "");
    EXPECT_EQ(loaded.Get("Font.Name"), Value(QString()));
    for (TComponent* component : saved.Components()) {
        const TComponent* twin = loaded.FindComponent(component->Name());
        ASSERT_TRUE(twin) << component->Name().toStdString();
        ForEachProperty(*component, {}, [&](TPersistent& object, const Property& property, const QString& path) {
            if (property.kind == PropertyKind::String) {
                EXPECT_TRUE(property.read(object) == twin->Get(path))
                    << component->Class().Name().toStdString() << "." << path.toStdString();
            }
        });
    }
}

TEST(ScreenFile, DamageGivesAnErrorAndKeepsWhatCameBefore)
{
    const TRecordingHost host;
    const QByteArray whole = HandBuiltFile();
    const auto read = [](const QByteArray& bytes) {
        TfrmRTForm screen;
        const DecodedStream decoded = DecodeStream(bytes);
        const bool populated = bool(Populate(screen, decoded.root));
        screen.Widget().grab(QRect(0, 0, 100, 100));
        return populated && decoded.status;
    };
    for (qsizetype place = 0; place < whole.size(); ++place) {
        EXPECT_FALSE(read(whole.left(place))) << place;
        for (const char byte : {'\x00', '\x01', '\x7f', '\xff'})
            read(QByteArray(whole).replace(place, 1, QByteArray(1, byte)));
    }
    EXPECT_FALSE(read("TPF0" + Short("T") + Short("f") + Short("Menu") + QByteArray(1'000'000, '\x01')));

    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"TDataPointValue", "TDataPointOther", "Class TDataPointOther not found"},
        {"Momentary", "Momentous", "Error reading Lamp.Momentous"},
        {"Level", "Pump1", "A component named Pump1 already exists"},
    };
    for (const auto& [good, bad, error] : cases) {
        TfrmRTForm screen;
        EXPECT_THAT(Load(QByteArray(whole).replace(good, bad), screen).Message().toStdString(), HasSubstr(error));
        EXPECT_TRUE(screen.FindComponent("Lamp"));
    }
}

TEST(ScreenFile, CopiesGetFreeNamesAndFindTheirUnit)
{
    const TRecordingHost host;
    TfrmRTForm screen;
    TTelvo& unit = AddUnit(screen, "North", 3);
    const StoredObject copy = Describe(AddPoint(screen, &unit, "V,1,0"));
    const Inserted pasted = InsertComponents(screen, &screen.Add<TPanel>(), {copy});
    ASSERT_TRUE(pasted.status);
    auto& value = dynamic_cast<TDataPointValue&>(*pasted.components.at(0));
    EXPECT_EQ(value.Name(), "DataPointValue2");
    EXPECT_EQ(value.UAF.Telvo(), &unit);
    screen.Remove(unit);
    EXPECT_EQ(value.UAF.Description(), "No Telvo unit");
}

} // namespace
} // namespace telvo::mimic
