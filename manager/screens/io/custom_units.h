#pragma once

#include "manager/screens/frame/screen.h"

namespace telvo::manager {

/// Edits the free-text unit label of one I/O point. Modeless; it deletes itself when closed.
class TfrmTelvoCustomUnits : public QDialog {
    Q_OBJECT

public:
    TfrmTelvoCustomUnits(TUnitScreen& screen, int point);
};

} // namespace telvo::manager
