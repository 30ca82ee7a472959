// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/gifexport.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "gmp/gmp.h"
#include "sim/scenesnapshot.h"
#include "sim/simulation.h"

TGifExport::TGifExport(std::string workPath) : FWorkPath(std::move(workPath)) {}

TGifExport::~TGifExport()
{
    Cancel();
}

bool TGifExport::Begin(const TSimulation &sim, const TGMP &view)
{
    Cancel();
    FFailure = {};
    auto snapshot = std::make_unique<TSceneSnapshot>(sim, view);
    if (snapshot->FrameCount() == 0) {
        return Fail({TSaveStep::NoFrames, 0});
    }
    // Each frame as the window's view hands it over, top row first: the
    // buffer is filled by Present and read by the writer.
    TGMP &frames = snapshot->View();
    FFrame.assign(static_cast<std::size_t>(frames.Width()) * frames.Height(), 0);
    frames.Present = [this, &frames](const TDIB16bit &finished) {
        finished.Blit(FFrame.data(), frames.Width() * 2);
    };
    FGif = std::make_unique<TGifWriter>();
    if (!FGif->Begin(FWorkPath)) {
        return Fail(FGif->Failure());
    }
    FFrameCount = snapshot->FrameCount();
    FSnapshot = std::move(snapshot);
    return true;
}

bool TGifExport::AddNextFrame()
{
    if (!FSnapshot || !FSnapshot->DrawNext()) {
        return false;
    }
    const TGMP &view = FSnapshot->View();
    const TFrame16 frame{view.Width(), view.Height(), view.Width() * 2, FFrame.data()};
    if (!FGif->AddFrame(frame)) {
        return Fail(FGif->Failure());
    }
    ++FFramesDone;
    return true;
}

bool TGifExport::Finish()
{
    if (!FSnapshot) {
        return false;
    }
    while (FFramesDone < FFrameCount) {
        if (!AddNextFrame()) {
            return false;
        }
    }
    if (!FGif->Finish()) {
        return Fail(FGif->Failure());
    }
    Stop();
    if (!ReadBack()) {
        return false;
    }
    FFinished = true;
    return true;
}

void TGifExport::Cancel()
{
    if (FGif) {
        FGif->Cancel();
    }
    Stop();
    Release();
    FFrameCount = 0;
    FFramesDone = 0;
}

// The snapshot (a copy of the wave objects, several megabytes), the frame
// buffer and the writer (its picture so far and colour indexes) are needed
// only while frames are added.
void TGifExport::Stop()
{
    FSnapshot.reset();
    FGif.reset();
    FFrame.clear();
    FFrame.shrink_to_fit();
}

void TGifExport::Release()
{
    FBytes.clear();
    FBytes.shrink_to_fit();
    FFinished = false;
}

// The finished file into memory, and the file removed: the front end gets
// the bytes, and the file system keeps nothing.
bool TGifExport::ReadBack()
{
    std::FILE *file = std::fopen(FWorkPath.c_str(), "rb");
    bool read = file != nullptr;
    int error = errno;
    if (read) {
        read = std::fseek(file, 0, SEEK_END) == 0;
        const long size = read ? std::ftell(file) : -1;
        read = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
        if (read) {
            FBytes.resize(static_cast<std::size_t>(size));
            read = std::fread(FBytes.data(), 1, FBytes.size(), file) == FBytes.size() &&
                   std::fgetc(file) == EOF;
        }
        error = errno;
        std::fclose(file);
    }
    std::remove(FWorkPath.c_str());
    return read || Fail({TSaveStep::Write, error});
}

bool TGifExport::Fail(TSaveFailure failure)
{
    Cancel();
    FFailure = failure;
    return false;
}
