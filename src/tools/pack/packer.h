#pragma once

#include <string>

namespace qel {

/// Packs a game's folder, over the project's "content/", into `<output>/game.pak` and the CDN tree
/// `<output>/cdn`. Equal sources give equal bytes. Throws a Failure that names the file and the reason, and
/// then leaves an earlier package as it was.
void PackGame(const std::string& game, const std::string& output);

}  // namespace qel
