#pragma once

#include "ladder/editor/state/editor_state.h"

#include <QDialog>

namespace telvo::ladder {

/// Shows the current program's name and the time of the last upload; Ok stores the author and the comment.
class TfrmProgDesc : public QDialog {
    Q_OBJECT

public:
    TfrmProgDesc(TEditorState& state, QWidget* parent);
};

} // namespace telvo::ladder
