#pragma once

#include "engine/base/failure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// The Failure of an operation that found no room on the device.
class DiskFull : public Failure {
public:
    explicit DiskFull(const Failure& failure) : Failure(failure) {}
};

/// An open regular file. Every failure throws a Failure with the path and the system's reason.
class File {
public:
    enum class Mode { Read, Create };  ///< Create empties a file that exists.

    File(std::string path, Mode mode);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    uint64_t Size() const;

    /// At most `count` bytes; fewer only at the file's end. Several threads may read at once.
    std::string Read(uint64_t offset, uint64_t count) const;

    void Write(std::string_view bytes);

    /// Lets the device begin to store what was written, without waiting, so that CommitAs finds little to do.
    void BeginFlush();

    /// Flushes the file to the device and renames it to `target`, which so holds either its old content or
    /// all of the new one, whenever the process or the power ends.
    void CommitAs(const std::string& target);

private:
    std::string _path;
    int _descriptor;
};

/// The file system, from any thread. Queries answer false for what cannot be reached; all else throws a
/// Failure.
namespace Files {

bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsLink(const std::string& path);
uint64_t Size(const std::string& path);

/// The whole content. A file of 2 GiB or more is refused.
std::string Read(const std::string& path);

/// These three replace their target as a whole or not at all. Its directory must exist.
void Replace(const std::string& path, std::string_view bytes);
void Copy(const std::string& source, const std::string& target);
void Move(const std::string& source, const std::string& target);

/// What does not exist counts as deleted. Links are deleted, never followed.
void Delete(const std::string& path);
void DeleteTree(const std::string& path);

void CreateDirectories(const std::string& path);

/// Creates the directory part of `path`, when it has one.
void CreateDirectoryOf(const std::string& path);

/// The names in a directory, in the file system's order.
std::vector<std::string> List(const std::string& directory);

/// The files at all depths, sorted, as paths below `directory`. Links to directories are not followed.
std::vector<std::string> ListTree(const std::string& directory);

/// Puts one "/" between the two.
std::string Join(std::string_view directory, std::string_view name);

/// The absolute path with links and ".." resolved, or empty for one that cannot be. It need not exist.
std::string Resolve(const std::string& path);

/// Whether `path` is `directory` or lies below it, once links and ".." are resolved. Neither needs to exist.
bool IsWithin(const std::string& directory, const std::string& path);

/// Where the running program lies.
std::string ProgramDirectory();

}  // namespace Files
}  // namespace qel
