#include "engine/widgets/text/label_font.h"

namespace qel {

void LabelFont::AnnounceChange() {
    ++_generation;
    // A listener that asks for glyphs may fill the texture again; it must not start another round of calls.
    if (_announcing) return;
    _announcing = true;
    try {
        TextureChanged(*this);
    } catch (...) {
        _announcing = false;
        throw;
    }
    _announcing = false;
}

}  // namespace qel
