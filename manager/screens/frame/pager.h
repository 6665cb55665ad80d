#pragma once

#include <QWidget>

#include <initializer_list>

class QLabel;
class QPushButton;

namespace telvo::manager {

class TUnitScreen;

/// `udPage`: "Previous ...", "Page 3 of 64" and "Next ...", which set a screen's current record and follow it.
class TPager : public QWidget {
    Q_OBJECT

public:
    /// `noun` completes the buttons' captions. Page n starts at the record `n * recordsPerPage`.
    TPager(TUnitScreen& screen, const QString& noun, int pages, int recordsPerPage = 1);

    /// Makes Page Up and Page Down turn the pages from every control that the screen has by now, but for `except`.
    void CatchKeys(std::initializer_list<QWidget*> except = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Page() const;
    void Turn(int pages);
    void ShowPage();

    TUnitScreen& FScreen;
    const int FPages;
    const int FRecordsPerPage;
    QPushButton* btnPrevious;
    QLabel* lblPage;
    QPushButton* btnNext;
};

} // namespace telvo::manager
