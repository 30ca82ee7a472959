// SPDX-License-Identifier: GPL-3.0-or-later
// A sound written as a WAV file: mono, 16-bit PCM, at the samples' rate.
// libsndfile lays the file out in memory, and the bytes go to the disk
// through a TSafeFile, so the file appears under its name only when it is
// complete, and a failure leaves nothing behind.
#pragma once

#include <span>
#include <string>

#include "export/safefile.h"

class TWavWriter
{
public:
    // Writes the samples (full scale at -1 and 1; beyond that they are
    // clipped) to `path` as 16-bit PCM, each rounded to the nearest step,
    // halves to even. False on failure (Failure says where).
    bool Write(const std::string &path, std::span<const float> samples, int sampleRate);

    const TSaveFailure &Failure() const { return FFailure; }

private:
    TSaveFailure FFailure;
};

// A sample as a 16-bit PCM value: x * 32767, rounded, held to -32767..32767.
short PcmSample(float x);
