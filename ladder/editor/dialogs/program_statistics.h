#pragma once

#include "ladder/editor/compile/usage.h"

#include <QDialog>

namespace telvo::ladder {

/// Which instructions and data points a program uses, and how often.
class TfrmProgStats : public QDialog {
    Q_OBJECT

public:
    TfrmProgStats(const QString& programName, const ProgramUsage& usage, QWidget* parent);
};

} // namespace telvo::ladder
