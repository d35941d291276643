#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qel {

/// An MD5 digest of bytes that may arrive in pieces.
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    Md5();
    void Add(std::string_view bytes);

    /// The digest of all that was added. The next Add begins a new one.
    Digest Finish();

    static Digest Of(std::string_view bytes);

    /// 32 lower-case hexadecimal digits.
    static std::string ToHex(const Digest& digest);

private:
    std::unique_ptr<void, void (*)(void*)> _context;
};

}  // namespace qel
