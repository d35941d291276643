/*
 * Reads and writes numbers and length-prefixed strings as plain bytes, with the two classes
 * mirroring each other. Numbers lie in memory order without padding, so reads must follow the
 * order and types of the writes: "abc" written with WriteSized takes 7 bytes, 3 0 0 0 and then the
 * letters.
 */
#pragma once

#include "engine/base/failure.h"

#include <bit>
#include <cstring>
#include <string>
#include <string_view>

namespace qel {

static_assert(std::endian::native == std::endian::little, "numbers are copied as they lie in memory");

/// Reads little-endian values from outside bytes. Throws instead of reading past the end.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : _bytes(bytes) {}

    size_t Position() const { return _position; }
    size_t Remaining() const { return _bytes.size() - _position; }

    // The view points into the bytes given to the constructor, which must outlive it. A failure
    // leaves the position unchanged.
    std::string_view Take(size_t count) {
        // Compared with what is left, because adding a huge count to the position could overflow.
        if (count > Remaining()) {
            throw Failure("the data is cut short: {} bytes are needed at offset {}, {} are left", count,
                          _position, Remaining());
        }
        _position += count;
        return _bytes.substr(_position - count, count);
    }

    template <class Number>
    Number Read() {
        Number value;
        // Copied, since the bytes may not be aligned for a Number.
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

    /// A 32-bit length, then that many bytes.
    std::string_view ReadSized() { return Take(Read<uint32_t>()); }

private:
    std::string_view _bytes;
    size_t _position = 0;
};

/// Writes what ByteReader reads.
class ByteWriter {
public:
    std::string Bytes;

    template <class Number>
    void Write(Number value) {
        Bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    void WriteSized(std::string_view bytes) {
        Write(static_cast<uint32_t>(bytes.size()));
        Bytes += bytes;
    }
};

}  // namespace qel
