#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace telvo::histview {

/// The program's windows by name, so that each is created once and found again. Entry 0 is the main window.
class TWindowRegistry {
public:
    /// Returns the entry's index, which holds until an earlier entry is freed.
    int RegisterWindow(const QString& name, QWidget* window);
    /// In any letter case; -1 when there is none.
    int FindWindowByName(const QString& name) const;
    /// Null for an index that has no entry.
    QWidget* WindowAt(qint64 index) const;
    /// Deletes the window and its entry.
    void FreeWindow(int index);
    /// Frees all but the main window.
    void FreeWindows();

private:
    struct TFrmRec {
        QString name;
        QPointer<QWidget> window;
    };
    std::vector<TFrmRec> FEntries;
};

} // namespace telvo::histview
