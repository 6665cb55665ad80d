#include "manager/link/windows/snooper.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/windows/controls.h"
#include "platform/core/number_text.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace telvo::manager {

namespace {
constexpr qsizetype MostCharacters = 25000;
} // namespace

TSnooper::TSnooper()
    : FMemo(Named<QPlainTextEdit>("memoSnooper")),
      FSingle(Button("btnSingle", "Single ",
                     [this] {
                         emit SingleRequested();
                         SetMode(Mode::AwaitingRequest);
                     })),
      FResume(Button("btnResume", "Resume ", [this] { Resume(); })),
      FStop(Button("btnStop", "Stop ", [this] { Stop(); }))
{
    FMemo->setReadOnly(true);
    FMemo->setUndoRedoEnabled(false);
    FMemo->setFont(QFont("Liberation Mono", font().pointSize()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(FMemo);
    layout->addWidget(SideBySide({FSingle, FResume, FStop, Button("btnClear", "Clear ", [this] { Clear(); })}));
    Stop();
}

void TSnooper::SetMode(Mode mode)
{
    FMode = mode;
    FPrefix.clear();
    FSingle->setEnabled(!IsSnooping());
    FResume->setEnabled(!IsSnooping());
    FStop->setEnabled(IsSnooping());
    emit Switched(IsSnooping());
}

void TSnooper::Clear()
{
    FMemo->clear();
    FCharacters = 0;
}

void TSnooper::Take(const Message& message)
{
    if (!IsSnooping())
        return;
    if (message.number == WM_SNOOP_TX_BYTE || message.number == WM_SNOOP_RX_BYTE) {
        FBytes += FormatHex(static_cast<std::uint8_t>(message.lParam), 2) + ' ';
    } else if (message.number == WM_SNOOP_TX || message.number == WM_SNOOP_RX) {
        const bool sent = message.number == WM_SNOOP_TX;
        if (message.lParam == 1)
            FPrefix = sent ? "OUT: " : "IN: ";
        else if (!FPrefix.isEmpty())
            EndLine(sent);
        FBytes.clear();
    }
}

void TSnooper::EndLine(bool sent)
{
    if (sent && FCharacters > MostCharacters)
        Clear();
    const QString line = std::exchange(FPrefix, {}) + FBytes;
    FMemo->appendPlainText(line);
    FCharacters += line.size() + 1;

    if (sent && FMode == Mode::AwaitingRequest)
        FMode = Mode::AwaitingReply;
    else if (!sent && FMode == Mode::AwaitingReply && !FBytes.isEmpty())
        Stop();
}

} // namespace telvo::manager
