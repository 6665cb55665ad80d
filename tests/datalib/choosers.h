#pragma once

#include "tests/gui/control.h"

#include <QStringList>

namespace telvo::test {

/// For each category that a data point chooser offers: its name, the number of its points, the first and the last.
inline QStringList OfferOf(const TControl& chooser)
{
    QStringList offer;
    for (const QString& category : chooser["cboSource"].Items()) {
        if (!offer.isEmpty())
            chooser["cboSource"].Pick(category);
        const QStringList points = chooser["lstAvail"].Items();
        offer << QString("%1 %2 %3..%4")
                     .arg(category)
                     .arg(points.size())
                     .arg(points.value(0).section(':', 0, 0), points.value(points.size() - 1).section(':', 0, 0));
    }
    return offer;
}

/// What the ladder editor offers for coils (filter 18) and for contacts (0x12453), over `PublishUnit`'s points.
inline const QStringList CoilsOffer{"Outputs 8 O,0,0..O,0,7", "Bits 4096 B,0,0..B,255,15"};
inline const QStringList ContactsOffer{"Inputs 16 I,0,0..I,0,15",   "Outputs 8 O,0,0..O,0,7",
                                       "Timers 192 T,0,0..T,63,2",  "Counters 320 N,0,0..N,63,4",
                                       "Bits 4096 B,0,0..B,255,15", "C Variables 1024 C,0,0..C,1023,0",
                                       "Gas Flow 4 G,0,0..G,3,0"};

} // namespace telvo::test
