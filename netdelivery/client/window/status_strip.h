#pragma once

#include "netdelivery/client/transfer/delivery.h"

#include <QMainWindow>

class QLabel;

namespace telvo::linkdial {

/// Shows how a delivery is going, and closes when it has ended.
class TfrmClient : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmClient(const TDelivery& delivery);

private:
    QLabel* AddPanel(const QString& name, int width);
};

} // namespace telvo::linkdial
