// SPDX-License-Identifier: GPL-3.0-or-later
// One period of the scene saved as a looping GIF, a frame at a time, for a
// front end that must not block while it is written: the browser page adds
// a few frames per turn of its event loop, shows the progress and offers
// Cancel. The file is the one the desktop's "Animáció mentése" writes for
// the same scene, byte for byte: the frames come from a TSceneSnapshot
// taken at Begin (the frames the view would draw next, drawn apart from the
// simulation, which may go on and take commands meanwhile) and go through
// TGifWriter (giflib: exact palettes, changed rectangles, 2 hundredths of a
// second a frame, endless loop).
//
//     TGifExport gif;
//     if (!gif.Begin(sim, view))          // snapshot of the scene, file begun
//         ... gif.Failure()
//     while (gif.FramesDone() < gif.FrameCount())    // in slices; the
//         if (!gif.AddNextFrame())                   // progress is
//             ... gif.Failure(), stop                // FramesDone / FrameCount
//     if (!gif.Finish())
//         ... gif.Failure()
//     ... copy Size() bytes from Data(), then gif.Release()
//
// The contract:
// - Begin copies what it needs from `sim` and `view`; neither is touched
//   afterwards, and neither needs to outlive the export (only what the
//   view's BeforeFlip hook uses, if it has one: the copy calls it for each
//   frame, as the window's does). FrameCount() is
//   FramesOfScene(sim): one period of the mode (TSimulation::Period: in the
//   exact modes a closed loop of round(2 pi / step) frames, at least 8)
//   of a running animation, 1 for a still or full-field scene. Begin fails
//   (step NoFrames) while no object is loaded. Begin during an export
//   cancels it first.
// - AddNextFrame draws and encodes one frame. It returns false when it
//   failed (Failure() says why, and the export is cancelled) and also when
//   nothing is being written or every frame is in (Failure() then empty).
// - Finish adds the frames not yet added, completes the file and keeps its
//   bytes: Finished() is then true and Data()/Size() hold the GIF until
//   Release, Cancel or the next Begin.
// - Cancel, at any point, stops and leaves nothing behind: no file, no
//   bytes. A failure does the same. The destructor cancels.
// - The GIF is written through TSafeFile to a temporary file beside
//   `workPath` (in the browser a file of the module's in-memory file
//   system), renamed to `workPath` by Finish, read into memory and removed:
//   after Finish, Cancel or a failure no file remains.
// - Failure() is a TSaveFailure: the step and the errno value (the C
//   library's own numbering: compare with <cerrno>'s names, e.g. ENOMEM,
//   never with numbers). The front end words it.
// - Nothing calls back into the front end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/gifwriter.h"

class TGMP;
class TSimulation;
class TSceneSnapshot;

class TGifExport
{
public:
    // Where the finished file is put before its bytes are read back.
    static constexpr const char *DefaultWorkPath = "/tmp/kvelmar-animation.gif";

    explicit TGifExport(std::string workPath = DefaultWorkPath);
    TGifExport(const TGifExport &) = delete;
    TGifExport &operator=(const TGifExport &) = delete;
    ~TGifExport();

    // Takes the snapshot of the scene `sim` shows, drawn as `view` draws
    // it (its size, scene scale, light and background), and begins the file.
    bool Begin(const TSimulation &sim, const TGMP &view);
    // Draws and encodes the next frame.
    bool AddNextFrame();
    // Adds what is left and completes the file; its bytes are then Data().
    bool Finish();
    // Stops; nothing is left behind.
    void Cancel();
    // Frees the bytes of a finished file.
    void Release();

    bool Writing() const { return FSnapshot != nullptr; }
    bool Finished() const { return FFinished; }
    int FrameCount() const { return FFrameCount; }
    int FramesDone() const { return FFramesDone; }

    const std::uint8_t *Data() const { return FBytes.data(); }
    std::size_t Size() const { return FBytes.size(); }

    // Why the last Begin, AddNextFrame or Finish failed.
    const TSaveFailure &Failure() const { return FFailure; }

private:
    void Stop();
    bool ReadBack();
    bool Fail(TSaveFailure failure);

    std::string FWorkPath;
    std::unique_ptr<TSceneSnapshot> FSnapshot;
    std::vector<std::uint16_t> FFrame; // the snapshot's last frame, top row first
    std::unique_ptr<TGifWriter> FGif;
    std::vector<std::uint8_t> FBytes;
    TSaveFailure FFailure;
    int FFrameCount = 0;
    int FFramesDone = 0;
    bool FFinished = false;
};
