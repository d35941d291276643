/*
 * Writes the header of outgoing frames and cuts the incoming byte stream into frames, holding a
 * partly read header or body between calls.
 */
#include "framework/net/frames.h"

#include "engine/base/bytes.h"

#include <utility>

namespace qel {

std::string NSSendData::Header() const {
    ByteWriter header;
    // Counts the body alone, not the 10 header bytes (4 + 2 + 4).
    header.Write(static_cast<uint32_t>(Data.size()));
    header.Write(Type);
    header.Write(SequenceIDf);
    return std::move(header.Bytes);
}

void FrameReader::Feed(std::string_view bytes, std::vector<NSMessage>& frames) {
    while (!bytes.empty()) {
        if (_headerBytes < _header.size()) {
            const size_t taken = bytes.copy(&_header[_headerBytes], _header.size() - _headerBytes);
            bytes.remove_prefix(taken);
            _headerBytes += taken;
            if (_headerBytes < _header.size()) return;
            BeginBody();
        }
        // With 3 of 5 body bytes held and 10 arriving, this takes 2 and leaves 8 for the next
        // header. A frame without a body is complete at once.
        const std::string_view body = bytes.substr(0, _readMessage.Size - _readMessage.Data.size());
        bytes.remove_prefix(body.size());
        _readMessage.Data += body;
        if (_readMessage.Data.size() < _readMessage.Size) return;
        frames.push_back(std::exchange(_readMessage, {}));
        _headerBytes = 0;
    }
}

void FrameReader::BeginBody() {
    ByteReader header({_header.data(), _header.size()});
    // Braces evaluate their items from left to right, so the reads follow the order on the wire.
    _readMessage = {header.Read<uint32_t>(), header.Read<uint16_t>(), header.Read<uint32_t>(),
                    header.Read<uint32_t>()};
    const uint32_t size = _readMessage.Size;
    // Checked before memory is reserved for the announced size.
    if (size > MaxBodySize)
        throw Failure("the server announced a frame of {} bytes; the limit is {}", size, MaxBodySize);
    try {
        _readMessage.Data.reserve(size);
    } catch (const std::bad_alloc&) {
        throw Failure("there is no memory for the server's frame of {} bytes", size);
    }
}

}  // namespace qel
