// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop: a pass about FrameRate() times a second, each after Qt has
// dispatched the pending events. It never bursts to catch up after a slow
// pass or a modal box; with a rate of 0 it passes as fast as it can.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class TFrameLoop : public QObject
{
    Q_OBJECT

public:
    explicit TFrameLoop(QObject *parent = nullptr);

    void Start();
    void Stop();
    bool Running() const { return FTimer.isActive(); }

    void SetFrameRate(int fps);
    int FrameRate() const { return FFrameRate; }

    // The clock the pacing reads, in milliseconds; tests put their own in.
    void SetClock(std::function<double()> nowMs) { FNowMs = std::move(nowMs); }
    // The wait, in milliseconds, that the last pass left before the next.
    int LastWait() const { return FLastWait; }

    static constexpr int DefaultFrameRate = 60;

signals:
    void Pass();

private:
    void RunPass();
    void ScheduleNextPass();
    double Now() const { return FNowMs(); }

    QTimer FTimer;
    QElapsedTimer FClock;
    std::function<double()> FNowMs;
    double FNextDueMs = 0;
    int FFrameRate = DefaultFrameRate;
    int FLastWait = 0;
    bool FStopped = false;
};
