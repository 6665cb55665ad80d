#include "tests/rig/unit/model/c_program.h"

#include "tests/rig/unit/model/uploads.h"

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;

constexpr int SourceFile = 8;
constexpr int NoResultYet = 32;
constexpr auto TestRunLength = 200ms;

enum Progress { Compiling = 1, Compiled = 3 };
enum Order { StopOrder, RunOrder, TestRunOrder, AbortOrder };

} // namespace

void TCProgram::Hold(bool held)
{
    FHeld = held;
    FinishCompiling();
}

void TCProgram::Load(const QByteArray& source)
{
    Erase();
    // A source of odd length arrives with a pad byte.
    FSource = source.endsWith('\0') ? source.chopped(1) : source;
    FMemory.SetWord(at::CSize, static_cast<int>(FSource.size()));
    FMemory.SetWord(at::CCompiling, Compiling);
    Report({NoResultYet});
    FCompiling = true;
    FinishCompiling();
}

void TCProgram::Erase()
{
    Stop();
    FSource.clear();
    FCompiling = false;
    FMemory.SetWord(at::CValid, 0);
}

void TCProgram::OnWritten(const Written& written)
{
    if (!written.Covers(at::CEnable))
        return;
    const int order = FMemory.Word(at::CEnable);
    FTestRun = order == TestRunOrder ? std::optional(0ms) : std::nullopt;
    FMemory.SetWord(at::CRunning, FTestRun || (order == RunOrder && FMemory.Word(at::CValid) != 0));
    if (order == AbortOrder)
        Stop();
}

void TCProgram::Tick(std::chrono::milliseconds elapsed)
{
    if (!FTestRun)
        return;
    *FTestRun += elapsed;
    if (FHeld || *FTestRun < TestRunLength)
        return;
    FMemory.SetWord(at::CDuration, TestRunLength / 10ms);
    Report(FRunOutcome);
    Stop();
}

std::optional<QByteArray> TCProgram::Read(int file, int record, int size) const
{
    if (file != SourceFile || record * PacketSize >= FSource.size())
        return std::nullopt;
    return PacketOf(FSource, record, size);
}

void TCProgram::FinishCompiling()
{
    if (!FCompiling || FHeld)
        return;
    FCompiling = false;
    Report(FCompileOutcome);
    FMemory.SetWord(at::CValid, FCompileOutcome.code == NoErrors);
    FMemory.SetWord(at::CCompiling, Compiled);
}

void TCProgram::Report(const Outcome& outcome)
{
    FMemory.SetWord(at::CResult, outcome.code);
    FMemory.SetWord(at::CLine, outcome.line);
}

void TCProgram::Stop()
{
    FTestRun.reset();
    FMemory.SetWord(at::CEnable, StopOrder);
    FMemory.SetWord(at::CRunning, 0);
}

} // namespace telvo::rig
