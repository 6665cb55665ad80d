#pragma once

#include "platform/core/timer.h"

#include <QDialog>
#include <QIcon>

class QVBoxLayout;

namespace telvo {

class TMemoryGroup;
class TValueGroup;

struct AboutOptions {
    QString caption;
    QString versionTitle = "Version";
    bool grey = true;
    /// Shown beside the figures; the program's window icon when empty.
    QIcon picture;
};

/// The modeless, stay-on-top About window: a picture, versions, the machine's memory and "Close".
///
/// A program adds its rows to `Versions()`, and any groups of its own. However the window is closed,
/// it sends `finished`; an owner that wants it gone then sets `Qt::WA_DeleteOnClose`.
class TFrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAbout(const AboutOptions& options, QWidget* parent = nullptr);

    TValueGroup& Versions() { return *FVersions; }
    TMemoryGroup& Memory() { return *FMemory; }
    /// Adds a group beneath the others.
    TValueGroup& AddGroup(const QString& title);

signals:
    /// Time to renew live figures: sent when the window is shown or activated, and then every second.
    void Refreshing();

protected:
    bool event(QEvent* event) override;

private:
    void Refresh();

    TValueGroup* FVersions;
    TMemoryGroup* FMemory;
    QVBoxLayout* FGroups;
    Timer FTimer;
};

} // namespace telvo
