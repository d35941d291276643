/*
 * Lets libsndfile decode a sound from memory through callbacks that act on a view of the bytes and
 * a position. Opening checks the format, and reading then delivers 16-bit samples from any frame,
 * seeking only when a read does not follow the last one.
 */
#include "engine/sound/sound_file.h"

#include "engine/base/failure.h"
#include "engine/base/math.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace qel {
namespace {

constexpr int64_t LongestSeconds = 24 * 3600;

void CheckFormat(const SoundFormat& format) {
    if (format.Channels > 2)
        throw Failure("a sound must be mono or stereo, got {} channels", format.Channels);
    if (format.SampleRate < 1000 || format.SampleRate > 192'000) {
        throw Failure("a sound must have from 1000 to 192000 samples a second, got {}", format.SampleRate);
    }
    if (format.Frames <= 0 || format.Frames > LongestSeconds * format.SampleRate) {
        throw Failure("the sound is empty or cut short");
    }
}

// Scales by 32767 on both sides, so 0.5 gives 16384, and a peak of 1.2 gives 32767 instead of
// wrapping.
int16_t Quantize(float sample) {
    return static_cast<int16_t>(std::lrint(ClampOr(sample, -1, 1, 0) * INT16_MAX));
}

}  // namespace

// Open fills _format and hands the library the address of _bytes. Both must therefore be declared
// before _decoder, and the object must not be copied.
SoundFile::SoundFile(std::string_view bytes) : _bytes{bytes}, _decoder(Open(_bytes, _format)) {}

SoundFile::~SoundFile() {
    sf_close(_decoder);
}

SNDFILE* SoundFile::Open(Bytes& bytes, SoundFormat& format) {
    if (!bytes.All.starts_with("OggS") && !bytes.All.starts_with("RIFF")) {
        throw Failure("the sound is neither Ogg nor WAV");
    }
    SF_VIRTUAL_IO access = {
        .get_filelen = [](void* self) -> sf_count_t { return std::ssize(static_cast<Bytes*>(self)->All); },
        .seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t {
            auto& [all, at] = *static_cast<Bytes*>(self);
            const int64_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? at : std::ssize(all);
            // Kept inside the data: from 900 in 1000 bytes, a step of 200 ends at 1000. The read
            // below relies on it, as `copy` throws for a position past the end.
            return at = origin + std::clamp(offset, -origin, std::ssize(all) - origin);
        },
        .read = [](void* target, sf_count_t count, void* self) -> sf_count_t {
            auto& [all, at] = *static_cast<Bytes*>(self);
            count = all.copy(static_cast<char*>(target), std::max<sf_count_t>(count, 0), at);
            at += count;
            return count;
        },
        .tell = [](void* self) -> sf_count_t { return static_cast<Bytes*>(self)->At; }};

    // The library keeps the reason of a failed opening in one place for all threads.
    static std::mutex opening;
    const std::lock_guard lock(opening);
    SF_INFO info{};
    // Owned here until the release below, so that a format that CheckFormat refuses still closes
    // the decoder.
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> decoder(sf_open_virtual(&access, SFM_READ, &info, &bytes),
                                                        sf_close);
    if (!decoder) throw Failure("the sound is damaged: {}", sf_strerror(nullptr));
    format = {info.channels, info.samplerate, info.frames};
    CheckFormat(format);
    return decoder.release();
}

bool SoundFile::Read(int64_t first, std::span<int16_t> samples) {
    // A failed seek gives -1, which skips the loop, leaves silence and makes the next read seek
    // again.
    if (first != _nextFrame) _nextFrame = sf_seek(_decoder, first, SEEK_SET);
    // Through floats, because the library's own conversion wraps the peaks that lossy coding overshoots.
    std::array<float, 2048> block;
    while (!samples.empty() && _nextFrame >= 0) {
        const sf_count_t count =
            sf_read_float(_decoder, block.data(), std::min(block.size(), samples.size()));
        if (count <= 0) break;
        std::transform(block.begin(), block.begin() + count, samples.begin(), Quantize);
        samples = samples.subspan(count);
        _nextFrame += count / _format.Channels;
    }
    // Only the part that was not decoded is left in `samples` here, so it is empty exactly when
    // all was read.
    std::ranges::fill(samples, 0);
    return samples.empty();
}

}  // namespace qel
