// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frameloop.h"

#include <algorithm>
#include <cmath>

TFrameLoop::TFrameLoop(QObject *parent) : QObject(parent)
{
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TFrameLoop::RunPass);
    FClock.start();
    FNowMs = [this] { return FClock.nsecsElapsed() / 1e6; };
}

void TFrameLoop::Start()
{
    FStopped = false;
    FNextDueMs = Now();
    FTimer.start(0);
}

void TFrameLoop::Stop()
{
    FStopped = true;
    FTimer.stop();
}

// One pass, then the wait for the next unless the pass stopped the loop
// (the window closed).
void TFrameLoop::RunPass()
{
    emit Pass();
    if (!FStopped)
        ScheduleNextPass();
}

void TFrameLoop::ScheduleNextPass()
{
    if (FFrameRate <= 0) {
        FLastWait = 0;
        FTimer.start(0);
        return;
    }
    const double period = 1000.0 / FFrameRate;
    const double now = Now();
    FNextDueMs += period;
    if (FNextDueMs < now)
        FNextDueMs = now; // fell behind (a modal box, a slow frame): no burst to catch up
    FLastWait = static_cast<int>(std::ceil(FNextDueMs - now));
    FTimer.start(FLastWait);
}

void TFrameLoop::SetFrameRate(int fps)
{
    FFrameRate = std::max(0, fps);
    if (FTimer.isActive()) {
        FNextDueMs = Now();
        FTimer.start(0);
    }
}
