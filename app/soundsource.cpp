// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/soundsource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

TSoundSource::TSoundSource(QObject *parent) : QIODevice(parent)
{
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(TSoundSynth::FileSampleRate));
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    SetFormat(format);
}

void TSoundSource::Hand(const TSoundSynth &synth)
{
    const std::lock_guard lock(FLock);
    FHanded = synth;
    // A count, not a flag: after two handovers between reads, the reader sees one change and takes
    // only the latest tones.
    ++FHandover;
}

void TSoundSource::SetPlaying(bool playing)
{
    const std::lock_guard lock(FLock);
    FPlaying = playing;
}

std::uint64_t TSoundSource::Handed() const
{
    const std::lock_guard lock(FLock);
    return FHandover;
}

void TSoundSource::SetFormat(const QAudioFormat &format)
{
    FFormat = format;
    // A full ramp takes FadeSeconds at any rate: at 48000 Hz it is 480 samples, so the step is
    // 1/480.
    FStep = 1 / (FadeSeconds * format.sampleRate());
    FNow.SetSampleRate(format.sampleRate());
    FBefore.SetSampleRate(format.sampleRate());
}

// The window's latest word. New tones replace the heard ones at once while
// silent, else fade in over the old ones.
void TSoundSource::TakeHandover()
{
    const std::lock_guard lock(FLock);
    // Taken before the early return, so a pause or resume works without new tones.
    FSounding = FPlaying;
    if (FHandover == FHeard)
        return;
    FHeard = FHandover;
    if (FLevel > 0) {
        FBefore = FNow;
        FCross = 0;
    }
    FNow = FHanded;
    // The copy brings its own rate along, so the output's must be set after each take.
    FNow.SetSampleRate(FFormat.sampleRate());
}

void TSoundSource::Pull(float *out, int count)
{
    TakeHandover();
    while (count > 0) {
        // FOld and FMono hold one block, so 1200 samples go as 512, 512 and 176.
        const int n = std::min(count, BlockSamples);
        PullBlock(out, n);
        out += n;
        count -= n;
    }
}

void TSoundSource::PullBlock(float *out, int count)
{
    // Both must hold: a sound just switched off is still rendered until its level reaches 0.
    // Returning before Render is what stops the tones' time.
    if (!FSounding && FLevel <= 0) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    FNow.Render(out, count);
    // Fixed for the whole block, since FOld is filled only here; if FCross reaches 1 midway, the
    // old tones simply weigh 0 from there.
    const bool crossing = FCross < 1;
    if (crossing)
        FBefore.Render(FOld.data(), count);
    for (int i = 0; i < count; ++i) {
        FLevel = FSounding ? std::min(1.0, FLevel + FStep) : std::max(0.0, FLevel - FStep);
        double s = out[i];
        if (crossing) {
            FCross = std::min(1.0, FCross + FStep);
            s = FCross * s + (1 - FCross) * FOld[static_cast<std::size_t>(i)];
        }
        out[i] = static_cast<float>(FLevel * s);
    }
}

qint64 TSoundSource::readData(char *data, qint64 maxSize)
{
    const int channels = std::max(1, FFormat.channelCount());
    const bool floats = FFormat.sampleFormat() == QAudioFormat::Float;
    const int sampleBytes = floats ? 4 : 2;
    // Only whole frames are written: 4099 bytes of 16-bit stereo, 4 bytes a frame, give 1024
    // frames, and 4096 is returned.
    const qint64 frames = maxSize / (sampleBytes * channels);
    TakeHandover();
    qint64 done = 0;
    while (done < frames) {
        const int n = static_cast<int>(std::min<qint64>(frames - done, BlockSamples));
        PullBlock(FMono.data(), n);
        for (int i = 0; i < n; ++i) {
            const float s = FMono[static_cast<std::size_t>(i)];
            if (floats) {
                for (int c = 0; c < channels; ++c, data += 4)
                    std::memcpy(data, &s, 4);
            } else {
                // Clamped before scaling, as a sample beyond full scale would not fit 16 bits; 1
                // becomes 32767 and -1 becomes -32767.
                const auto v =
                    static_cast<std::int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
                for (int c = 0; c < channels; ++c, data += 2)
                    std::memcpy(data, &v, 2);
            }
        }
        done += n;
    }
    return frames * sampleBytes * channels;
}

qint64 TSoundSource::writeData(const char *, qint64)
{
    return -1;
}

// Never runs dry: the samples are made as they are read.
qint64 TSoundSource::bytesAvailable() const
{
    // The int maximum leaves room in a qint64 to add the base class's count without overflow.
    return QIODevice::bytesAvailable() + std::numeric_limits<int>::max();
}
