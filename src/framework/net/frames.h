#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

/// A frame for the server. On the wire: length, type and sequence, little-endian, and then the body.
struct NSSendData {
    uint16_t Type = 0;
    uint32_t SequenceIDf = 0;
    std::string Data;

    std::string Header() const;
};

/// A frame from the server. Its header has a second sequence number.
struct NSMessage {
    uint32_t Size = 0;
    uint16_t Type = 0;
    uint32_t SequenceIDf = 0;
    uint32_t SequenceIDb = 0;
    std::string Data;
};

/// Puts the server's frames together, however the stream was cut.
class FrameReader {
public:
    static constexpr uint32_t MaxBodySize = 64 << 20;

    /// Appends the frames that `bytes` completes. Throws for a body that is too large or finds no memory; the
    /// frames before it have been appended by then.
    void Feed(std::string_view bytes, std::vector<NSMessage>& frames);

private:
    void BeginBody();

    std::array<char, 14> _header{};
    size_t _headerBytes = 0;
    NSMessage _readMessage;
};

}  // namespace qel
