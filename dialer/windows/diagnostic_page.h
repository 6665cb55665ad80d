#pragma once

#include <QWidget>

#include <vector>

class QLabel;

namespace telvo::dialer {

/// One page of the diagnostics window. Its functions may run inside any wait of the engine, so they keep no entry.
class TDiagnosticPage : public QWidget {
public:
    /// When the page is turned to, and every second while it shows.
    virtual void Update() {}
    virtual bool CanRefresh() const { return false; }
    /// When the page is turned to, at the "Refresh" button, and when the queue has changed.
    virtual void Refresh() {}
};

/// Captions with a value beside each. A value's name is "lbl" and the letters of its caption.
class TFieldList : public QWidget {
public:
    explicit TFieldList(const QStringList& captions, int columns = 1);

    /// In the order of the captions.
    void Show(const QStringList& values);

private:
    std::vector<QLabel*> FValues;
};

} // namespace telvo::dialer
