#pragma once
// A clock for the replay viewer that stands still while frames run and
// moves on only by sleeping, so a watched round paces the same every run.
#include "replay/Viewer.h"

class StillClock : public replay::ViewerClock {
public:
    double Now() override { return now; }
    void Sleep(double seconds) override { now += seconds; }
    double now = 0.0;
};
