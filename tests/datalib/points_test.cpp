#include "platform/mappings/named_mapping.h"
#include "tests/datalib/publishing.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

namespace telvo::test {
namespace {

/// "value index name status"
QString Read(int unit, int index, QString name = {})
{
    std::uint8_t status = 99;
    const float value = ReadUAFValue(unit, index, name, status);
    return QString("%1 %2 %3 %4").arg(value).arg(index).arg(name).arg(status);
}

const QString Unknown = "0 -1  0";

TEST(DataPoints, AreFoundByExactNameOrByIndex)
{
    ASSERT_TRUE(PublishUnit(12));
    StoreUAFValue(12, 5, 7.5, 2);
    EXPECT_EQ(Read(12, 5), "7.5 5 I,0,5 2");
    EXPECT_EQ(Read(12, 0, "I,0,5"), "7.5 5 I,0,5 2");
    EXPECT_EQ(Read(12, 5, "i,0,5"), Unknown);
    EXPECT_EQ(Read(13, 5), Unknown);
    EXPECT_EQ(GetUAFIndex(12, "D,15,6"), 6579);
    EXPECT_EQ(GetUAFIndex(12, "X,9,9"), NoSuchUAF);
    EXPECT_EQ(GetUAFDescription(12, "X,9,9"), "X,9,9");

    EXPECT_GT(SetForced(12, 5, 1), 0);
    EXPECT_EQ(CheckForced(12, 0, "I,0,5"), 1);
    SetUAF(12, 5, "Tank Level", "I,0,5", 1, 5, PointValue::Keep);
    EXPECT_EQ(Read(12, 5), "7.5 5 I,0,5 1");
    SetUAF(12, 5, "Tank Level", "I,0,5", 1, 5);
    EXPECT_EQ(Read(12, 0, "I,0,5"), "0 5 I,0,5 0");
    EXPECT_EQ(GetUAFDescription(12, "I,0,5"), "I,0,5: Tank Level");

    SetUAF(12, 2, "Twin", "I,0,5", 1, 5);
    EXPECT_EQ(GetUAFIndex(12, "I,0,5"), 2);
    EXPECT_EQ(GetUAFIndex(12, "I,0,5"), 2);
}

TEST(DataPoints, TextsAreCutAndDamagedLengthsBounded)
{
    const QString name(20, 'n');
    const QString description(127, u'€');
    ASSERT_TRUE(AddUAFMap(1, 1));
    SetUAF(1, 0, description + "more", name + "more", 1, 0);
    EXPECT_EQ(GetUAFDescription(1, name), name + ": " + description);

    const auto raw = *TNamedMapping::Open("7kUAFMAPPING1");
    raw->Bytes()[0] = raw->Bytes()[128] = std::byte{255};
    EXPECT_EQ(GetUAFDescription(1, name), name + ": " + description);
}

TEST(DataPoints, IndicesOutsideTheTableTouchNothing)
{
    ASSERT_TRUE(AddUAFMap(1, 2));
    const auto raw = *TNamedMapping::Open("7kUAFMAPPING1");
    for (const int index : {-1, 2, 3, 6580, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(index);
        SetUAF(1, index, "Stray", "I,0,0", 1, 1);
        EXPECT_EQ(StoreUAFValue(1, index, 1, 1), -1);
        EXPECT_EQ(SetForced(1, index, 1), -1);
        EXPECT_EQ(Read(1, index), Unknown);
        EXPECT_EQ(CheckForced(1, index, ""), 0);
    }
    // A stray write just past the end would land in the rest of the page, where nothing traps it.
    const QByteArrayView page(raw->Bytes().data(), 4096);
    EXPECT_EQ(page.toByteArray(), QByteArray(4096, '\0'));
    EXPECT_FALSE(AddUAFMap(2, -1));
}

TEST(DataPoints, ATableLastsAsLongAsAnyOfItsEntries)
{
    const auto tiny = TNamedMapping::OpenOrCreate("7kUAFMAPPING12", 1);
    ASSERT_TRUE(PublishUnit(12));
    ASSERT_TRUE(AddUAFMap(12, 6580));
    SetUnitState(12, 1);

    EXPECT_TRUE(RemoveUAFMap(12));
    EXPECT_TRUE(CheckUAF(12, "D,15,6"));
    EXPECT_EQ(IsUnitOnline(12), 1);

    EXPECT_TRUE(RemoveUAFMap(12));
    EXPECT_EQ(StoreUAFValue(12, 0, 1, 0), -1);
    EXPECT_EQ(IsUnitOnline(12), 0);
    EXPECT_TRUE(RemoveUAFMap(12));
}

TEST(DataLibrary, ExportsEveryFunctionUnderItsPlainName)
{
    const char* const functions[] = {
        "InitializeDLL_Server",
        "AddUAFMap",
        "RemoveUAFMap",
        "SetUAF",
        "StoreUAFValue",
        "SetUnitState",
        "CloseClients",
        "InitializeDLL",
        "OpenUAFMap",
        "CloseUAFMap",
        "AddUAFs",
        "RemoveUAFs",
        "ReadUAFValue",
        "ForceUAFValue",
        "UnforceUAF",
        "IsUnitOnline",
        "CheckUAF",
        "GetUAFDescription",
        "GetUAFIndex",
        "SetForced",
        "CheckForced",
        "GetLadderMessageID",
        "GetLadderUploadSourceMessageID",
        "GetLadderProgressID",
        "GetDLLConnectUnitID",
        "GetAddUAFsID",
        "GetRemoveUAFsID",
        "GetNewUAFValueID",
        "GetSetValueID",
        "GetUnforceID",
        "GetUnitStatusID",
        "GetLadderDownloadSourceMessageID",
        "UploadLadder",
        "UploadLadderSource",
        "GetLadder",
        "DoneLadderUpload",
        "GetUnitNames",
        "GetUnitName",
        "OpenDB",
        "CloseDB",
        "SelectUnit",
        "SelectUAF_Filter",
        "SelectUAF",
        "SelectUAF_Index",
        "TestIt",
        "SendCommand",
        "CheckForCommand",
        "SendResult",
    };
    EXPECT_EQ(std::size(functions), 48);
    void* const library = ::dlopen("libTelvoLib.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(library) << ::dlerror();
    for (const char* const function : functions) {
        const void* const address = ::dlsym(library, function);
        Dl_info found{};
        ASSERT_TRUE(address && ::dladdr(address, &found)) << function;
        EXPECT_THAT(found.dli_fname, testing::EndsWith("/libTelvoLib.so")) << function;
        EXPECT_STREQ(found.dli_sname, function);
    }
    ::dlclose(library);
}

TEST(DataLibrary, ExportsItsMessageNumbersUnderPlainNames)
{
    const std::pair<const char*, const char*> messages[] = {
        {"GetLadderMessageID", "7kUploadLadder"},
        {"GetLadderUploadSourceMessageID", "7kUploadLadderSource"},
        {"GetLadderProgressID", "7kUploadLadderProgress"},
        {"GetDLLConnectUnitID", "7kConnectUnit"},
        {"GetAddUAFsID", "7kAddUAF"},
        {"GetRemoveUAFsID", "7kRemoveUAF"},
        {"GetNewUAFValueID", "7kNewUAFValue"},
        {"GetSetValueID", "ForceUAFValue"},
        {"GetUnforceID", "UnforceUAF"},
        {"GetUnitStatusID", "t7kUnitConnectionStatus"},
    };
    std::set<MessageNumber> numbers{GetLadderDownloadSourceMessageID()};
    EXPECT_THAT(numbers, testing::ElementsAre(0));
    for (const auto& [function, name] : messages) {
        const auto exported = reinterpret_cast<MessageNumber (*)()>(::dlsym(RTLD_DEFAULT, function));
        ASSERT_TRUE(exported) << function;
        EXPECT_EQ(exported(), RegisteredMessage(name)) << function;
        EXPECT_TRUE(numbers.insert(exported()).second) << function;
    }
}

} // namespace
} // namespace telvo::test
