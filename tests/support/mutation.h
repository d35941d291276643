#pragma once

#include <random>
#include <string>

namespace qel::test {

/// A copy of `bytes` with a few random injuries: changed bytes, extreme lengths, cuts and repeats.
inline std::string Mutate(std::string bytes, std::mt19937& random) {
    for (int injuries = 1 + random() % 3; injuries > 0 && !bytes.empty(); --injuries) {
        const size_t at = random() % bytes.size();
        switch (random() % 6) {
        case 0: bytes[at] ^= static_cast<char>(1 << random() % 8); break;
        case 1: bytes[at] = static_cast<char>(random()); break;
        case 2: bytes.replace(at, 4, random() % 2 ? "\xFF\xFF\xFF\x7F" : "\xFF\xFF\xFF\xFF"); break;
        case 3: bytes.resize(at); break;
        case 4: bytes.erase(at, random() % 8); break;
        default: bytes.insert(at, bytes.substr(at, random() % 16)); break;
        }
    }
    return bytes;
}

}  // namespace qel::test
