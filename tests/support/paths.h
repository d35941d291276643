#pragma once

#include <string>
#include <string_view>

namespace qel::test {

/// A path below the project's root, such as "tests/data/prefs/mixed.bin".
std::string SourcePath(std::string_view path);

/// The bytes of a file below the project's root, such as the sample's art.
std::string SourceFile(std::string_view path);

/// A path below the build directory, such as "qel-player".
std::string BuildPath(std::string_view path);

/// A new directory that is deleted with this object.
class TempDirectory {
public:
    TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory();

    const std::string& Path() const { return _path; }
    std::string operator/(std::string_view name) const;

    /// Writes a file, with the directories above it, and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::string _path;
};

}  // namespace qel::test
