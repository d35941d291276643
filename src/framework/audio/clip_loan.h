#pragma once

#include "engine/sound/audio_clip.h"

namespace qel {

class AbstractLoader;

/// One reference on the loader of a clip, or none. It is given back when the loan is replaced or destroyed.
class ClipLoan {
public:
    ClipLoan() = default;

    /// A blocking load. When it fails, the loan is empty.
    explicit ClipLoan(const std::string& path);

    ClipLoan(ClipLoan&&) = default;
    ClipLoan& operator=(ClipLoan other) {
        _loader.swap(other._loader);
        return *this;
    }
    ~ClipLoan();

    AudioClip* Clip() const;

private:
    std::shared_ptr<AbstractLoader> _loader;
};

}  // namespace qel
