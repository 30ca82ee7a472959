// SPDX-License-Identifier: GPL-3.0-or-later
// A file that appears under its name only when it is complete.
//
// The bytes go to a temporary file beside the target (same folder, so the
// final rename stays on one file system); Commit flushes it to the disk and
// renames it over the target in one step. A failure at any point, or Discard,
// removes the temporary file: the target is then either untouched or the
// whole new file, never a half-written one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The step at which saving failed, and the system's reason (an errno value,
// 0 where the system gave none). Callers turn these into the user's words.
enum class TSaveStep
{
    None,      // no failure
    Create,    // the temporary file could not be created
    Write,     // writing or flushing the bytes failed
    Replace,   // the finished file could not take the target's name
    Encode,    // the picture could not be encoded
    FrameSize, // a frame's size differs from the first frame's
    NoFrames,  // finished before any frame was added
};

struct TSaveFailure
{
    TSaveStep Step = TSaveStep::None;
    int Errno = 0;

    explicit operator bool() const { return Step != TSaveStep::None; }
};

class TSafeFile
{
public:
    TSafeFile() = default;
    TSafeFile(const TSafeFile &) = delete;
    TSafeFile &operator=(const TSafeFile &) = delete;
    ~TSafeFile(); // discards an uncommitted file

    // Creates the temporary file for `path`. Any earlier file is discarded.
    bool Open(const std::string &path);
    // Appends bytes. After the first failure every call fails at once.
    bool Write(const void *data, std::size_t size);
    // Flushes, syncs and closes the temporary file and renames it to the
    // target. On failure nothing is left behind.
    bool Commit();
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

    bool IsOpen() const { return FFile != nullptr; }
    const std::string &Path() const { return FPath; }
    const std::string &TemporaryPath() const { return FTempPath; }
    const TSaveFailure &Failure() const { return FFailure; }

private:
    bool Fail(TSaveStep step, int error);

    std::FILE *FFile = nullptr;
    std::string FPath;
    std::string FTempPath;
    TSaveFailure FFailure;
};
