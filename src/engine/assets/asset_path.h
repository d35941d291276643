#pragma once

#include <string_view>

/// The parts of an asset's path, such as "ui/icons/gold.png".
namespace qel::AssetPath {

/// "gold.png"
inline std::string_view FileName(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

/// ".png", or empty.
inline std::string_view Extension(std::string_view path) {
    const size_t dot = FileName(path).rfind('.');
    return dot == path.npos ? "" : FileName(path).substr(dot);
}

/// "ui/icons/gold"
inline std::string_view WithoutExtension(std::string_view path) {
    return path.substr(0, path.size() - Extension(path).size());
}

/// "gold"
inline std::string_view Name(std::string_view path) {
    return FileName(WithoutExtension(path));
}

/// "ui/icons", or empty.
inline std::string_view Directory(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == path.npos ? "" : path.substr(0, slash);
}

}  // namespace qel::AssetPath
