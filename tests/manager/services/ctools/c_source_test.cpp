#include "manager/services/ctools/core/c_source.h"

#include <gtest/gtest.h>

namespace telvo::manager {
namespace {

TEST(CSource, NamesEachGlobalVariableInOrder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"int a; int b[3];\r\nfloat c;\r\nmain() { int local; }", "a b[0] b[1] b[2] c"},
        {"INT interval, *p; int*q; char int_2;{", "interval p q int_2"},
        {"/* int no; { */ int /**/ yes; {", "yes"},
        {"// old\r\nint a;{", "oldinta"},
        {"int a[ 2 ], b[N], c[0];{", "a[0] a[1] b c"},
        {"float m[2][2], z;{", "m[0][0] m[0][1] m[1][0] m[1][1] z"},
        {"int a;;int b;{", "a  b"},
    };
    for (const auto& [source, names] : cases)
        EXPECT_EQ(ParseVariables(source).value_or(QStringList{"?"}).join(' '), names) << source;
    EXPECT_FALSE(ParseVariables("int a; /* {"));
    EXPECT_EQ(ParseVariables("int a[2000000000][2000000000], b;{")->size(), 1024);
}

} // namespace
} // namespace telvo::manager
