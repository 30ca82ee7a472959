// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/safefile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A name beside the target that no other file has: "picture.gif.4f2a9c.tmp".
// O_EXCL makes the creation fail rather than reuse (or follow a link at) a
// name that exists, and the next candidate is tried.
int CreateTemporary(const std::string &path, std::string &tempPath)
{
    static unsigned counter = 0;
    const auto ticks =
        static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned long tag =
            (ticks ^ (static_cast<unsigned long>(getpid()) << 20)) + counter++;
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%06lx.tmp", tag & 0xFFFFFF);
        tempPath = path + suffix;
        // 0666 less the umask: the finished file gets the usual permissions.
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

TSafeFile::~TSafeFile()
{
    Discard();
}

bool TSafeFile::Open(const std::string &path)
{
    Discard();
    FPath = path;
    FFailure = {};
    const int fd = CreateTemporary(path, FTempPath);
    if (fd < 0) {
        const int error = errno;
        FTempPath.clear();
        return Fail(TSaveStep::Create, error);
    }
    FFile = fdopen(fd, "wb");
    if (!FFile) {
        const int error = errno;
        close(fd);
        std::remove(FTempPath.c_str());
        FTempPath.clear();
        return Fail(TSaveStep::Create, error);
    }
    // Fewer, larger writes: the encoder hands over blocks of at most 255 bytes.
    std::setvbuf(FFile, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool TSafeFile::Write(const void *data, std::size_t size)
{
    if (!FFile) {
        return false;
    }
    errno = 0;
    if (std::fwrite(data, 1, size, FFile) != size) {
        return Fail(TSaveStep::Write, errno);
    }
    return true;
}

bool TSafeFile::Commit()
{
    if (!FFile) {
        return false;
    }
    // Flush and sync before the rename: a crash right after it must find
    // the whole new file under the name, not an empty one.
    errno = 0;
    if (std::fflush(FFile) != 0 || fsync(fileno(FFile)) != 0) {
        return Fail(TSaveStep::Write, errno);
    }
    std::FILE *file = FFile;
    FFile = nullptr;
    if (std::fclose(file) != 0) {
        const int error = errno;
        std::remove(FTempPath.c_str());
        return Fail(TSaveStep::Write, error);
    }
    if (std::rename(FTempPath.c_str(), FPath.c_str()) != 0) {
        const int error = errno;
        std::remove(FTempPath.c_str());
        return Fail(TSaveStep::Replace, error);
    }
    FTempPath.clear();
    return true;
}

void TSafeFile::Discard()
{
    if (FFile) {
        std::fclose(FFile);
        FFile = nullptr;
        std::remove(FTempPath.c_str());
    }
    FTempPath.clear();
}

bool TSafeFile::Fail(TSaveStep step, int error)
{
    FFailure = {step, error};
    Discard();
    return false;
}
