// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/soundsetting.h"

#include <QSettings>

#include "wave/soundsynth.h"

namespace {

const QString SoundKey = QStringLiteral("sound");
const QString PitchKey = QStringLiteral("pitch");

// Each call builds a temporary that lives until the end of the caller's statement; QSettings
// cannot be copied, so it is returned in place.
QSettings Settings()
{
    return QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar"));
}

} // namespace

bool StoredSound()
{
    return Settings().value(SoundKey, false).toBool();
}

void StoreSound(bool on)
{
    Settings().setValue(SoundKey, on);
}

double StoredPitch()
{
    bool ok = false;
    const double hz = Settings().value(PitchKey).toDouble(&ok);
    // A missing or non-numeric value leaves ok false, and a stored NaN fails both comparisons, so
    // each of them gives the default.
    return ok && hz >= TSoundSynth::MinPitch && hz <= TSoundSynth::MaxPitch
               ? hz
               : TSoundSynth::DefaultPitch;
}

void StorePitch(double hz)
{
    Settings().setValue(PitchKey, hz);
}
