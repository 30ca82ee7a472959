// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/wavwriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The file's bytes in memory, for libsndfile's virtual I/O: it seeks back
// to fill in the header's lengths once the samples are written.
struct TMemoryFile
{
    std::vector<unsigned char> Bytes;
    // May lie past the end of Bytes after a Seek: Read then yields 0 bytes, and Write's resize
    // fills the gap with zeros.
    sf_count_t At = 0;
};

sf_count_t Length(void *user)
{
    return static_cast<sf_count_t>(static_cast<TMemoryFile *>(user)->Bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void *user)
{
    auto *file = static_cast<TMemoryFile *>(user);
    const sf_count_t base = whence == SEEK_CUR ? file->At : whence == SEEK_END ? Length(user) : 0;
    // A refused seek leaves At where it was.
    if (base + offset < 0)
        return -1;
    file->At = base + offset;
    return file->At;
}

sf_count_t Read(void *to, sf_count_t count, void *user)
{
    auto *file = static_cast<TMemoryFile *>(user);
    const sf_count_t left = std::max<sf_count_t>(0, Length(user) - file->At);
    const sf_count_t n = std::min(count, left);
    if (n > 0)
        std::memcpy(to, file->Bytes.data() + file->At, static_cast<std::size_t>(n));
    file->At += n;
    return n;
}

sf_count_t Write(const void *from, sf_count_t count, void *user)
{
    auto *file = static_cast<TMemoryFile *>(user);
    const auto end = static_cast<std::size_t>(file->At + count);
    // Grows only when the write passes the end, so rewriting the header keeps the samples: 4 bytes
    // at offset 4 of 100 end at 8, and nothing is resized.
    if (end > file->Bytes.size())
        file->Bytes.resize(end);
    std::memcpy(file->Bytes.data() + file->At, from, static_cast<std::size_t>(count));
    file->At += count;
    return count;
}

sf_count_t Tell(void *user)
{
    return static_cast<TMemoryFile *>(user)->At;
}

// The WAV file's bytes, or nothing when libsndfile refused.
bool Encode(std::span<const float> samples, int sampleRate, TMemoryFile &file)
{
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sound)
        return false;
    std::vector<short> pcm(samples.size());
    // Converted here, not by libsndfile's float writer, so PcmSample alone decides scaling,
    // clipping and rounding.
    std::transform(samples.begin(), samples.end(), pcm.begin(), PcmSample);
    const auto count = static_cast<sf_count_t>(pcm.size());
    const bool written = sf_write_short(sound, pcm.data(), count) == count;
    // sf_close stands first so that it runs even after a short write: it completes the header and
    // frees the handle.
    return sf_close(sound) == 0 && written;
}

} // namespace

short PcmSample(float x)
{
    // Clamping before the conversion keeps the result within a short: 1.5 gives 49150.5, held to
    // 32767.
    const double scaled = std::clamp(static_cast<double>(x) * 32767, -32767.0, 32767.0);
    // lrint follows the current rounding mode, by default halves to even: 0.5 gives 16383.5,
    // stored as 16384.
    return static_cast<short>(std::lrint(scaled));
}

bool TWavWriter::Write(const std::string &path, std::span<const float> samples, int sampleRate)
{
    FFailure = {};
    TMemoryFile file;
    // Encoding finishes in memory before Open, so a failure here creates no temporary file.
    if (!Encode(samples, sampleRate, file)) {
        FFailure = {TSaveStep::Encode, 0};
        return false;
    }
    TSafeFile out;
    // The chain stops at the first failing step, whose reason Failure then holds.
    if (!out.Open(path) || !out.Write(file.Bytes.data(), file.Bytes.size()) || !out.Commit()) {
        FFailure = out.Failure();
        return false;
    }
    return true;
}
