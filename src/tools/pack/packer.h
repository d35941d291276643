#pragma once

#include <string>

namespace qel {

/// Packs a game's folder into `<output>/game.pak`. Equal sources give equal bytes. Throws a Failure that
/// names the file and the reason, and then leaves an earlier package as it was.
void PackGame(const std::string& game, const std::string& output);

}  // namespace qel
