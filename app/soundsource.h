// SPDX-License-Identifier: GPL-3.0-or-later
// The samples the window's sound output pulls: a QIODevice read by the
// audio sink on the player's own thread, rendering each block from a
// TSoundSynth as it is asked for. The window hands over the tones and
// whether they sound (Hand, SetPlaying) from its own thread: a small
// locked record of fixed size, copied in and out, so reading allocates
// nothing and never waits for a frame being drawn.
//
// Nothing clicks: sounding and falling silent ramp the level linearly over
// FadeSeconds, and new tones handed over while the sound is heard take over
// from the old ones by a cross-fade of the same length. While silent, the
// tones' time stands still, as the picture does while paused.
#pragma once

#include <QAudioFormat>
#include <QIODevice>
#include <array>
#include <cstdint>
#include <mutex>

#include "wave/soundsynth.h"

class TSoundSource : public QIODevice
{
    Q_OBJECT

public:
    static constexpr double FadeSeconds = 0.010;

    explicit TSoundSource(QObject *parent = nullptr);

    // The window's side. New tones, from their t = 0 (the rate is the
    // source's own).
    void Hand(const TSoundSynth &synth);
    void SetPlaying(bool playing);
    // The tones last handed over, for a look at what reached the audio side.
    std::uint64_t Handed() const;

    // The audio side. The format readData writes: float or 16-bit samples,
    // the same sample in every channel. Set before the sink starts.
    void SetFormat(const QAudioFormat &format);
    QAudioFormat Format() const { return FFormat; }
    // The next `count` samples, one channel, as readData would write them.
    void Pull(float *out, int count);
    // The tones now heard: the number of the handover that brought them.
    std::uint64_t Heard() const { return FHeard; }
    const TSoundSynth &Synth() const { return FNow; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    static constexpr int BlockSamples = 512;

    void TakeHandover();
    void PullBlock(float *out, int count);

    // Shared with the window's thread, under FLock.
    mutable std::mutex FLock;
    TSoundSynth FHanded;
    std::uint64_t FHandover = 0;
    bool FPlaying = false;

    // The audio side's own.
    QAudioFormat FFormat;
    TSoundSynth FNow, FBefore; // the tones heard, and those fading out
    std::uint64_t FHeard = 0;
    bool FSounding = false; // the target of the level
    double FLevel = 0;      // 0 silent .. 1 full
    double FCross = 1;      // the share of FNow while cross-fading
    double FStep = 0;       // the ramps' change per sample
    std::array<float, BlockSamples> FOld{};
    std::array<float, BlockSamples> FMono{};
};
