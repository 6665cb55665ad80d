#pragma once

#include "ladder/editor/model/object_types.h"

#include <QTabWidget>

namespace telvo::ladder {

/// The pages of buttons from which rungs, branches and instructions are dragged.
class TPalette : public QTabWidget {
    Q_OBJECT

public:
    TPalette();

signals:
    void DragBegan(telvo::ladder::LOType type);
    // In global coordinates.
    void DragMoved(QPoint point);
    void DragEnded(QPoint point);

protected:
    bool eventFilter(QObject* button, QEvent* event) override;
};

} // namespace telvo::ladder
