/*
 * Resolves paths against the source and build directories fixed at compile time, and manages
 * temporary directories that last as long as their object.
 */
#include "support/paths.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"

#include <cstdlib>
#include <filesystem>

namespace qel::test {

std::string SourcePath(std::string_view path) {
    return Files::Join(QEL_SOURCE_DIR, path);
}

std::string SourceFile(std::string_view path) {
    return Files::Read(SourcePath(path));
}

std::string BuildPath(std::string_view path) {
    return Files::Join(QEL_BUILD_DIR, path);
}

TempDirectory::TempDirectory() : _path(std::filesystem::temp_directory_path() / "qel test XXXXXX") {
    // mkdtemp replaces the X's in place, so from here on `_path` names the real directory.
    if (!mkdtemp(_path.data())) throw Failure("cannot create '{}'", _path);
}

TempDirectory::~TempDirectory() {
    // With an error code remove_all reports a failed deletion instead of throwing, which would end
    // the program in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TempDirectory::operator/(std::string_view name) const {
    return Files::Join(_path, name);
}

std::string TempDirectory::Write(std::string_view name, std::string_view bytes) const {
    const std::string path = *this / name;
    Files::CreateDirectoryOf(path);
    File(path, File::Mode::Create).Write(bytes);
    return path;
}

}  // namespace qel::test
