#include "ladder/editor/shell/print_command.h"

#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/drawing/printout.h"
#include "ladder/editor/shell/busy_guard.h"
#include "ladder/editor/window/program_window.h"
#include "platform/core/number_text.h"
#include "platform/ui/printing.h"

namespace telvo::ladder {
namespace {

/// Lets Esc be pressed between two bands.
constexpr std::chrono::milliseconds BandPause(100);
/// A program of short rungs fills the page no more than one this wide.
constexpr int NarrowestRung = 900;

Result<> PrintChosenRungs(TPrintJob& job, TfrmLadderProgram& window, bool& begun)
{
    TProgramView& view = window.View();
    TEditorState& state = view.State();
    const TBusy busy(state);
    QPrinter& printer = job.Printer();

    Printout printout{.programName = window.Name(),
                      .rungs = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges(),
                      .look = {view.Look().labelFont, view.Look().operandFont, false}};
    // The numbers in the dialog were rungs; the printing system would take them for pages.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges({});
    printout.log = [&](const QString& line) { state.Log.Write(line, LogTo::File); };
    printout.beforeBand = [&](int rung) {
        begun = true;
        state.SetStatusText(Panel::Message, FormatText("Printing Rung %d ...", rung));
        if (!busy.Pause(BandPause))
            throw Exception("Print aborted");
    };

    TProgramLayout layout(window.Program());
    layout.Update(view.InstructionWidth(), NarrowestRung);
    view.setFocus();
    state.SetStatusText(Panel::Context, "Hit <ESC> to abort");
    const Result<> printed = job.Print([&](QPainter& painter) { PrintRungs(painter, printer, layout, printout); });
    state.SetStatusText(Panel::Context, {});
    return printed;
}

} // namespace

void PrintProgram(TfrmLadderProgram& window)
{
    TPrintJob job("Ladder program - " + window.Name());
    if (!job.Ask(&window, window.Program().Rungs().size()))
        return;
    bool begun = false;
    if (const Result<> printed = PrintChosenRungs(job, window, begun); !printed)
        ShowMessage(&window, begun ? printed.Message() : "Begindoc() failed\n" + printed.Message());
}

} // namespace telvo::ladder
