// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sound output: the system's default audio output, fed by a
// TSoundSource through a QAudioSink in pull mode. The sink lives on the
// player's own thread, so the samples are made there as the sound server
// asks for them, and a frame being drawn never holds them up (nor they the
// frame). The window hands over the tones and whether they sound; Open and
// Close start and end the output. Where there is no output, or the sink
// fails to start, Unavailable says so, and the source goes on unheard.
#pragma once

#include <QObject>
#include <QThread>
#include <memory>

class QAudioSink;
class TSoundSource;
class TSoundSynth;

class TSoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit TSoundPlayer(QObject *parent = nullptr);
    ~TSoundPlayer() override;

    // Starts the output at the default device's preferred rate (mono or
    // stereo, float or 16-bit samples), unless it is open.
    void Open();
    void Close();
    bool IsOpen() const { return FOpen; }

    // New tones, from their t = 0; and whether they sound.
    void Play(const TSoundSynth &synth);
    void SetPlaying(bool playing);

    // Tests pull from it where no sink does.
    TSoundSource &Source() { return *FSource; }

signals:
    // The output could not start: there is no device, or the sink failed.
    void Unavailable();

private:
    void StartSink(); // on the player's thread
    void StopSink();  // on the player's thread
    void SinkStopped();

    QThread FThread;
    std::unique_ptr<TSoundSource> FSource; // read on FThread
    QAudioSink *FSink = nullptr;           // lives on FThread
    bool FOpen = false;
};
