#pragma once

#include "mimic/live/telvo_unit.h"
#include "mimic/model/color.h"

#include <QList>
#include <QStringList>

// What the unit status window shows and exports.

namespace telvo::mimic {

struct StatusCell {
    QString text;
    std::optional<TColor> color = {};
};

struct StatusColumn {
    const char* header;
    int width;
    StatusCell (*cell)(const TTelvo& unit);
    /// A time, which is printed in full.
    DateTime ConnectionCounts::*time = nullptr;
};

inline constexpr int StatusColumnIndex = 2;

std::span<const StatusColumn> StatusColumns();
/// All but the countdown.
std::span<const StatusColumn> ExportedColumns();

QStringList ExportedHeader();
enum class TimeForm { AsShown, Full };
QStringList ExportedRow(const TTelvo& unit, TimeForm times = TimeForm::AsShown);

/// Each cell in double quotes, which are not doubled inside it, and each row ended by CR LF.
QString QuotedText(const QList<QStringList>& rows, QChar separator);

} // namespace telvo::mimic
