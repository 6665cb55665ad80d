#pragma once

#include "platform/core/clock.h"

#include <QPlainTextEdit>

namespace telvo::manager {

/// Shows the status log's lines from its creation on, and starts afresh after 25,000 characters.
class TStatusMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TStatusMemo(QWidget* parent = nullptr);

    void ClearLog();

private:
    void AddLine(const QString& line);

    qsizetype FCharacters = 0;
    Instant FNextRepaint;
};

} // namespace telvo::manager
