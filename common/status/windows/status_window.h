#pragma once

#include <QWidget>

namespace telvo {

class TStatusList;
class TStatusLog;

struct StatusWindowOptions {
    QString caption;
    bool grey = true;
    /// Adds "Pause", "Clear" and "StayOnTop" beneath the list.
    bool controls = false;
    /// Opens in the screen's lower right corner.
    bool inCorner = false;
};

/// The stay-on-top window that lists a status log's lines. Closing it empties and hides it; an owner
/// that wants it gone sets `Qt::WA_DeleteOnClose`.
class TfrmStatusLog : public QWidget {
    Q_OBJECT

public:
    TfrmStatusLog(const TStatusLog& log, const StatusWindowOptions& options, QWidget* parent = nullptr);

    TStatusList* const lbStatusLog;

signals:
    /// The owner turns its DisplayStatus setting off. Merely hiding the window does not send this.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLayout* CreateControls();
    void MoveToCorner();
};

} // namespace telvo
