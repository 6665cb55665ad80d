#include "tests/ladder/assembler/assembling.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>

namespace telvo::test {
namespace {

using rig::TDataMemory;

// Every form gets a rung of its own: its enable bit, the instruction, and a coil that shows the condition after it.

constexpr const char* IntegerSources[] = {"t,1,4", "b,200,0"};
constexpr const char* FloatSources[] = {"v,1,0", "c,2,0"};
constexpr const char* IntegerDestination = "n,2,6";
constexpr const char* FloatDestination = "i,0,3";

struct Form {
    std::string mnemonic;
    std::string types;

    bool IsMove() const { return mnemonic == "mov"; }
    bool IsComparison() const { return types[2] == 'z' && !IsMove(); }
    char DestinationType() const { return types[IsMove() ? 1 : 2]; }
};

struct Sources {
    double first;
    double second;
};

std::vector<Form> AllForms()
{
    std::vector<Form> forms;
    for (const char* relation : {"equ", "neq", "les", "leq", "grt", "geq"}) {
        for (const char* types : {"iiz", "fiz", "ffz", "ifz", "icz", "fcz"})
            forms.push_back({relation, types});
    }
    for (const char* operation : {"add", "sub", "mul", "div", "xpy"}) {
        for (const char* types : {"iif", "icf", "cif", "fif", "iff", "cff", "fcf", "iii", "ici", "cii", "fii", "ifi",
                                  "cfi", "fci", "ffi", "fff"})
            forms.push_back({operation, types});
    }
    for (const char* types : {"iiz", "ciz", "fiz", "ifz", "cfz", "ffz"})
        forms.push_back({"mov", types});
    return forms;
}

std::string EnableBit(std::size_t rung)
{
    return "b," + std::to_string(rung / 16) + "," + std::to_string(rung % 16);
}

std::string ResultBit(std::size_t rung)
{
    return EnableBit(rung + 128);
}

std::string RungOf(const Form& form, std::size_t rung, Sources sources)
{
    std::string text = "xicizz," + EnableBit(rung) + "," + form.mnemonic + form.types + ",";
    for (int position = 0; position < (form.IsMove() ? 1 : 2); ++position) {
        const char type = form.types[position];
        text += type == 'c'   ? QString::number(position == 0 ? sources.first : sources.second).toStdString()
                : type == 'i' ? IntegerSources[position]
                              : FloatSources[position];
        text += ",";
    }
    if (!form.IsComparison())
        text.append(form.DestinationType() == 'i' ? IntegerDestination : FloatDestination).append(",");
    return text + "oteizz," + ResultBit(rung) + "\r\n";
}

/// What the instruction works on: integers, unless both sources are floats or it mixes types into a float.
Sources AsComputed(const Form& form, Sources sources)
{
    const char context = form.IsComparison() ? form.types[0] : form.DestinationType();
    const auto isFloat = [&](int position) {
        return (form.types[position] == 'c' ? context : form.types[position]) == 'f';
    };
    const bool keepsFloats = form.mnemonic == "xpy" || (isFloat(0) && isFloat(1)) || form.DestinationType() == 'f';
    return {keepsFloats && isFloat(0) ? sources.first : std::trunc(sources.first),
            keepsFloats && isFloat(1) ? sources.second : std::trunc(sources.second)};
}

bool Holds(const std::string& relation, Sources sources)
{
    const auto [a, b] = sources;
    return std::map<std::string, bool>{{"equ", a == b}, {"neq", a != b}, {"les", a < b},
                                       {"leq", a <= b}, {"grt", a > b},  {"geq", a >= b}}
        .at(relation);
}

std::optional<double> ResultOf(const Form& form, Sources sources)
{
    const auto [a, b] = sources;
    if (form.mnemonic != "div") {
        return std::map<std::string, double>{
            {"add", a + b}, {"sub", a - b}, {"mul", a * b}, {"xpy", std::pow(a, b)}, {"mov", a}}
            .at(form.mnemonic);
    }
    if (a == 0)
        return 0;
    if (b == 0)
        return std::nullopt;
    return form.types == "iif" ? std::trunc(a / b) : a / b;
}

/// Does to `memory` what the form should do on a true rung, and returns the condition after it.
bool Apply(const Form& form, Sources sources, bool forced, TDataMemory& memory)
{
    sources = AsComputed(form, sources);
    if (form.IsComparison())
        return Holds(form.mnemonic, sources);
    if (forced && form.DestinationType() == 'f' && !form.IsMove())
        return true;
    const std::optional<double> result = ResultOf(form, sources);
    if (!result)
        return false;

    if (form.DestinationType() == 'i')
        memory.SetWord(IntegerDestination, static_cast<int>(*result));
    else if (form.types == "iif" && form.mnemonic != "xpy")
        memory.SetFloat(FloatDestination, static_cast<std::int16_t>(static_cast<int>(*result)));
    else
        memory.SetFloat(FloatDestination, static_cast<float>(*result));
    if (form.IsMove() && form.types == "cfz")
        memory.SetWord(TDataMemory::Address(FloatDestination) + TDataMemory::ForcedFlag, 2);
    return true;
}

/// Noise everywhere else, so that a stray write shows.
TDataMemory MemoryWith(Sources sources, bool forced)
{
    TDataMemory memory;
    std::minstd_rand random;
    std::ranges::generate(memory.Bytes(), random);
    for (int word = 0; word < 16; ++word)
        memory.SetWord(TDataMemory::Address('b', word, 0), 0);
    memory.SetWord(IntegerSources[0], static_cast<int>(sources.first));
    memory.SetWord(IntegerSources[1], static_cast<int>(sources.second));
    memory.SetFloat(FloatSources[0], static_cast<float>(sources.first));
    memory.SetFloat(FloatSources[1], static_cast<float>(sources.second));
    memory.SetWord(TDataMemory::Address(FloatDestination) + TDataMemory::ForcedFlag, forced ? 0x0100 : 0x00FF);
    return memory;
}

class EveryForm : public testing::TestWithParam<Sources> {};

TEST_P(EveryForm, ComputesItsResultAndChangesNothingElse)
{
    const std::vector<Form> forms = AllForms();
    std::string text;
    for (std::size_t rung = 0; rung < forms.size(); ++rung)
        text += RungOf(forms[rung], rung, GetParam());
    auto processor = Load(text);

    for (const bool forced : {false, true}) {
        const TDataMemory start = MemoryWith(GetParam(), forced);
        // In each scan one rung is true and all the others are false.
        for (std::size_t rung = 0; rung < forms.size(); ++rung) {
            SCOPED_TRACE(forms[rung].mnemonic + forms[rung].types + (forced ? ", forced" : ""));
            TDataMemory actual = start;
            actual.SetBit(EnableBit(rung), true);
            TDataMemory expected = actual;
            expected.SetBit(ResultBit(rung), Apply(forms[rung], GetParam(), forced, expected));

            ASSERT_NO_THROW(processor.Scan(actual));
            EXPECT_THAT(actual.Differences(expected), testing::IsEmpty());
        }
    }
}

// After the plain cases: equal sources, 0 / 0, a product that overflows, and a divisor that converts to 0.
INSTANTIATE_TEST_SUITE_P(Assembler, EveryForm,
                         testing::Values(Sources{7, 2}, Sources{-9, 4}, Sources{0, 5}, Sources{5, 0}, Sources{3, 3},
                                         Sources{0, 0}, Sources{20000, 2}, Sources{6.25, 0.5}));

TEST(Forms, OnlyAnIoPointCanBeForced)
{
    TDataMemory memory;
    for (const char* destination : {"o,15,7", "v,0,0"})
        memory.SetWord(TDataMemory::Address(destination) + TDataMemory::ForcedFlag, 0x8000);

    Load("addcff,2.5,v,9,0,o,15,7\r\naddcff,2.5,v,9,0,v,0,0\r\n").Scan(memory);

    EXPECT_EQ(memory.Float("o,15,7"), 0);
    EXPECT_EQ(memory.Float("v,0,0"), 2.5);
}

TEST(Forms, AConstantMovesIntoAModuleInputByTheModulesType)
{
    auto processor = Load("movcfz,-1.5,i,2,5,oteizz,b,0,0\r\nmovcfz,4.25,v,3,0\r\n");
    const int point = TDataMemory::Address("i,2,5");

    for (const int type : {0, 1, 2, 3}) {
        TDataMemory actual;
        actual.SetWord("d,2,0", type);
        TDataMemory expected = actual;
        expected.SetFloat("v,3,0", 4.25);
        expected.SetBit("b,0,0", type != 2);
        if (type == 0) {
            expected.SetFloat(point, -1.5);
        } else if (type != 2) {
            expected.SetFloat(point + TDataMemory::ModuleValue, -1.5);
            expected.SetWord(point + TDataMemory::ForcedFlag, 2);
        }

        processor.Scan(actual);
        EXPECT_THAT(actual.Differences(expected), testing::IsEmpty()) << "type " << type;
    }
}

} // namespace
} // namespace telvo::test
