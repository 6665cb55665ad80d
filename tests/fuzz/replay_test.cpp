#include "tests/fuzz/targets/targets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace telvo::fuzz {
namespace {

/// Every seed, and every input that once found a fault, goes through its entry point again. One that crashes, hangs
/// or trips a check fails the test.
class ReplayedInputs : public testing::TestWithParam<FuzzTarget> {};

TEST_P(ReplayedInputs, AreReadWithoutAFault)
{
    const FuzzTarget& target = GetParam();
    int seeds = 0;
    for (const char* kind : {"corpus", "findings"}) {
        const QDir folder(QString(TELVO_FUZZ_INPUTS) + "/" + kind + "/" + target.name);
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QByteArray input = file.readAll();
            SCOPED_TRACE(file.fileName().toStdString());
            target.run(input);
            seeds += kind == std::string_view("corpus");
        }
    }
    EXPECT_GT(seeds, 0) << "tests/fuzz/corpus/" << target.name << " has no seeds";
}

INSTANTIATE_TEST_SUITE_P(Fuzz, ReplayedInputs, testing::ValuesIn(FuzzTargets()),
                         [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

} // namespace
} // namespace telvo::fuzz
