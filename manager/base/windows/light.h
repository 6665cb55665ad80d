#pragma once

#include <QColor>
#include <QLabel>

namespace telvo::manager {

struct LightColours {
    QColor background;
    QColor text;

    bool operator==(const LightColours&) const = default;
};

namespace lamp {
inline const LightColours Off{Qt::black, Qt::darkGray};
inline const LightColours Blue{Qt::blue, Qt::white};
inline const LightColours Green{Qt::darkGreen, Qt::white};
inline const LightColours DimGreen{Qt::darkGreen, Qt::lightGray};
inline const LightColours Yellow{Qt::yellow, Qt::red};
inline const LightColours Red{Qt::red, Qt::yellow};
} // namespace lamp

/// One light of a light bar.
class TLight : public QLabel {
    Q_OBJECT

public:
    TLight(const QString& name, const QString& caption);

    void Light(const LightColours& colours, const QString& hint = {});
    void SwapColours() { Light({FColours.text, FColours.background}, toolTip()); }
    bool IsLit() const { return FColours != lamp::Off; }

signals:
    void Clicked();
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent*) override { emit Clicked(); }
    void mouseDoubleClickEvent(QMouseEvent*) override { emit DoubleClicked(); }

private:
    LightColours FColours;
};

} // namespace telvo::manager
