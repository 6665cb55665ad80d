#pragma once

// Small controls that both viewers' selection panels are made of.

#include "viewers/core/time_frame.h"

#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include <set>

class QBoxLayout;
class QDateEdit;
class QLabel;
class QTimeEdit;

namespace telvo::viewers {

/// A new widget with its object name.
template <typename Widget, typename... Arguments>
Widget* Named(const QString& name, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

/// Adds a button that calls `clicked`. Enter presses it only while it has the focus.
QPushButton* AddButton(QBoxLayout& layout, const QString& name, const QString& caption, std::function<void()> clicked);

/// Adds a caption with a number beside it, and returns the number's label.
QLabel* AddCount(QBoxLayout& layout, const QString& name, const QString& caption);

/// A light, framed panel for a grey window.
QFrame* NewPanel(const QString& name);

/// A sorted list of which a limited number of lines can be selected. Each line carries the position of its record.
class TChoiceList : public QListWidget {
    Q_OBJECT

public:
    explicit TChoiceList(int limit);

    void AddLine(const QString& text, std::size_t record);
    // These two send no signal.
    void RemoveLines();
    void ChooseNothing();

    /// The chosen ones among `records`, in the order they have there.
    template <typename Record>
    std::vector<Record> Chosen(const std::vector<Record>& records) const
    {
        std::vector<Record> chosen;
        for (const std::size_t position : FChosen)
            chosen.push_back(records.at(position));
        return chosen;
    }
    int ChosenCount() const { return static_cast<int>(FChosen.size()); }

signals:
    void ChoiceChanged();
    /// Lines beyond the limit were unselected again.
    void LimitExceeded();
    /// A double click has chosen the first lines, as many as may be.
    void FirstLinesChosen();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void TakeSelection();

    std::size_t FLimit;
    std::set<std::size_t> FChosen;
};

/// The group "DateTime": a date picker and a time picker for each end of a time frame.
class TTimeFrameGroup : public QGroupBox {
public:
    TTimeFrameGroup();

    void SetFrame(const TimeFrame& frame);
    /// Its last second is included whole, as the pickers show no fractions.
    TimeFrame Frame() const;
    void ShowTimes(bool shown);

private:
    QDateEdit* dtpFromDate;
    QTimeEdit* dtpFromTime;
    QDateEdit* dtpToDate;
    QTimeEdit* dtpToTime;
};

} // namespace telvo::viewers
