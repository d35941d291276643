#pragma once

#include <string>

namespace qel {

/// Picture import and export on a desktop, where no native SDK does it. Each answers the SDK's general
/// listeners two frames later, as the native side would. A failure throws, and then there is no answer.
namespace UploadImage {

/// Copies a PNG or JPG into the pictures directory of the game's data, under a new name.
void Upload(const std::string& path);

/// Copies the file at `path` below the data directory to the user's pictures folder, as `name` + ".png".
void Download(const std::string& path, const std::string& name);

}  // namespace UploadImage

namespace QelUtils {

/// Lets the user choose a picture, and imports it.
void OpenFileWin();

}  // namespace QelUtils
}  // namespace qel
