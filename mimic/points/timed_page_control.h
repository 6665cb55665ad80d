#pragma once

#include "mimic/controls/containers.h"

namespace telvo::mimic {

/// Turns its pages by itself, from when a unit of the running screen is online.
class TTimedPageControl : public TPageControl {
    TELVO_PUBLISHED

public:
    TTimedPageControl();

private:
    void SetTabInterval(int seconds);
    void Tick();

    int FTabInterval = 0;
    bool FCycling = false;
    Timer& FTimer;
};

} // namespace telvo::mimic
