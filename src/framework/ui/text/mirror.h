#pragma once

namespace qel::Bidi::Mirror {

/// The character shown for `unit` in right-to-left text: its mirror image, or itself when it has none.
char16_t Mirrored(char16_t unit);

}  // namespace qel::Bidi::Mirror
