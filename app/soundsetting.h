// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sound, remembered across runs as the language is: whether
// it is on (Szimuláció › Hang; off until first chosen) and the pitch set
// in the mixer (settings "Kvelmar"/"Kvelmar", keys "sound" and "pitch").
#pragma once

bool StoredSound();
void StoreSound(bool on);
// The fundamental's frequency in Hz, within TSoundSynth's range; its
// default when none was stored or the value is not a number in range.
double StoredPitch();
void StorePitch(double hz);
