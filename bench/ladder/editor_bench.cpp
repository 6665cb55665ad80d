#include "bench/support/benchmark.h"
#include "ladder/editor/model/program_file.h"
#include "ladder/editor/state/editor_state.h"
#include "ladder/editor/window/program_view.h"
#include "platform/core/file_names.h"
#include "platform/messages/pump.h"
#include "tests/rig/data_server/data_server.h"

#include <QCoreApplication>

namespace telvo::ladder {
namespace {

using namespace bench;

constexpr int Runs = 30;

/// A view of rungs that each have three contacts, a branch and a coil, all on bits of their own.
struct Sheet {
    explicit Sheet(int rungs)
    {
        for (int index = 0; index < rungs; ++index) {
            TRung& rung = view.Program().AppendRung();
            const auto add = [&](LOType type, const TLadderObject& node) {
                bits << QString("B,%1,%2").arg(bits.size() / 16).arg(bits.size() % 16);
                node.Owner->InsertBefore(std::make_unique<TLadderInstruction>(type), node)
                    .AsInstruction()
                    ->SetOperands(bits.back());
            };
            add(LOType::XIC, rung.LastNode());
            const TLadderObject& start = rung.AddBranch(rung.LastNode());
            add(LOType::XIC, *start.Next());
            add(LOType::XIC, start.Branch->LastNode());
            add(LOType::OTE, rung.LastNode());
        }
        view.resize(1200, 800);
        view.show();
        view.DrawProgram();
        QCoreApplication::processEvents();
    }

    TEditorState state;
    TProgramView view{state};
    QStringList bits;
};

double EditSeconds(int rungs)
{
    Sheet sheet(rungs);
    TLadderProgram& program = sheet.view.Program();
    TRung& rung = *program.Rungs()[rungs / 2];
    program.SelectRung(&rung);
    sheet.view.RevealSelection();
    std::vector<double> samples;
    for (int run = 0; run < Runs; ++run) {
        samples.push_back(SecondsFor([&] {
            program.InsertDroppedObject(LOType::XIO, rung.FirstNode()).OrThrow();
            sheet.view.ShowSelection();
            sheet.view.viewport()->repaint();
        }));
        program.SelectObject(*rung.FirstNode().Next());
        sheet.view.Delete();
    }
    return Median(samples);
}

TELVO_BENCHMARK(Edit)
{
    const double small = EditSeconds(16);
    const double large = EditSeconds(MaxRungs);
    Report("edit_1024", large * 1000, "ms");
    Report("edit_1024_vs_16_rungs", large / small, "ratio");
}

TELVO_BENCHMARK(Files)
{
    Sheet sheet(MaxRungs);
    const QString path = ProgramFile("large.ldr");
    Report("save_1024", BestSecondsFor(5, [&] { SaveProgram(sheet.view.Program(), path).OrThrow(); }) * 1000, "ms");
    const auto load = [&] {
        TProgramView view(sheet.state);
        Require(LoadProgram(view.Program(), path)->instructions == sheet.bits.size(), "every instruction is loaded");
        view.DrawProgram();
    };
    Report("load_1024", BestSecondsFor(5, load) * 1000, "ms");
}

TELVO_BENCHMARK(Monitor)
{
    constexpr int Unit = 1;
    rig::TDataServer server{Unit};
    Sheet sheet(125);
    TEditorState& state = sheet.state;
    state.Link.Choose(NamedUnit{Unit, "Tank"}, false);
    state.Monitor.emplace(sheet.view.Program(), state.Link, state.Log);
    PumpPending();
    const auto& last = *sheet.view.Program().CodeRungs().back()->LastNode().Prev()->AsInstruction();

    std::vector<double> samples;
    for (int run = 1; run <= Runs; ++run) {
        for (const QString& bit : sheet.bits)
            server.Store(Unit, bit, run % 2);
        samples.push_back(SecondsFor([&] {
            PumpPending();
            state.Monitor->ApplyMonitorRecords();
            sheet.view.viewport()->repaint();
        }));
        Require(last.Live && last.Live->energized == (run % 2 != 0), "the last value has arrived");
    }
    state.Monitor.reset();
    Report("monitor_500_changes", Median(samples) * 1000, "ms");
}

} // namespace
} // namespace telvo::ladder
