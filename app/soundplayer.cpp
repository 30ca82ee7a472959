// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/soundplayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "app/soundsource.h"

namespace {

// What the server holds ahead of the sound heard: room for a slow moment
// of the machine, short enough that a blow sounds with its picture. The
// sink pulls 20 ms at a time while the buffer has room for them, and the
// server starts playing only once its buffer holds enough: a much shorter
// buffer may never start.
constexpr double BufferSeconds = 0.1;

// The device's preferred rate; one or two channels of float or 16-bit
// samples, whichever the device takes.
QAudioFormat OutputFormat(const QAudioDevice &device)
{
    QAudioFormat format = device.preferredFormat();
    format.setChannelCount(std::clamp(format.channelCount(), 1, 2));
    if (format.sampleFormat() != QAudioFormat::Float &&
        format.sampleFormat() != QAudioFormat::Int16)
        format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format.setSampleFormat(format.sampleFormat() == QAudioFormat::Float ? QAudioFormat::Int16
                                                                            : QAudioFormat::Float);
    return format;
}

// The samples must be made in time however busy the machine is: the sound
// thread asks for a higher share of the processor than the drawing gets,
// where it may (as root, or with the right to lower the nice value); else
// it stays as it is.
void RaiseThreadPriority()
{
#ifdef __linux__
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, tid, -11);
#endif
}

} // namespace

TSoundPlayer::TSoundPlayer(QObject *parent)
    : QObject(parent), FSource(std::make_unique<TSoundSource>())
{
    FThread.setObjectName(QStringLiteral("Sound"));
    FSource->moveToThread(&FThread);
    FThread.start();
    QMetaObject::invokeMethod(FSource.get(), &RaiseThreadPriority, Qt::QueuedConnection);
}

TSoundPlayer::~TSoundPlayer()
{
    Close();
    FThread.quit();
    FThread.wait();
}

void TSoundPlayer::Open()
{
    if (FOpen)
        return;
    FOpen = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        emit Unavailable();
        return;
    }
    const QAudioFormat format = OutputFormat(device);
    QMetaObject::invokeMethod(
        FSource.get(),
        [this, device, format] {
            FSource->SetFormat(format);
            FSink = new QAudioSink(device, format); // on the player's thread
            FSink->setBufferSize(format.bytesForDuration(static_cast<qint64>(BufferSeconds * 1e6)));
            connect(FSink, &QAudioSink::stateChanged, FSink, [this] { SinkStopped(); });
            if (!FSource->isOpen())
                FSource->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            FSink->start(FSource.get());
            SinkStopped();
        },
        Qt::QueuedConnection);
}

// On the player's thread: a sink that stopped with an error (it could not
// open the device, or lost it) is reported on the window's.
void TSoundPlayer::SinkStopped()
{
    if (FSink == nullptr || FSink->state() != QAudio::StoppedState ||
        FSink->error() == QAudio::NoError)
        return;
    FSink->deleteLater();
    FSink = nullptr;
    QMetaObject::invokeMethod(this, &TSoundPlayer::Unavailable, Qt::QueuedConnection);
}

void TSoundPlayer::Close()
{
    if (!FOpen)
        return;
    FOpen = false;
    QMetaObject::invokeMethod(
        FSource.get(),
        [this] {
            if (FSink != nullptr) {
                FSink->stop();
                delete FSink;
                FSink = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
}

void TSoundPlayer::Play(const TSoundSynth &synth)
{
    FSource->Hand(synth);
}

void TSoundPlayer::SetPlaying(bool playing)
{
    FSource->SetPlaying(playing);
}
