/*
 * Wraps the system's file calls and turns their errors into exceptions that name the action and
 * the path. New content goes to a temporary file beside the target, is flushed and then renamed
 * over it, so that a reader finds either the old file or the new one, whole. Replace and Copy
 * share this way through ReplaceWith, and Move falls back on Copy between file systems. The tree
 * functions look at links themselves, so they do not walk into linked directories.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace qel {
namespace {

namespace fs = std::filesystem;

// The default is evaluated at each call, before the message is built, which could change errno. A
// caller that has made other system calls since the error passes the saved value.
[[noreturn]] void Fail(std::string_view action, const std::string& path, int error = errno) {
    const Failure failure("cannot {} '{}': {}", action, path, std::generic_category().message(error));
    // A full disk or an exhausted quota gets a type of its own, so that callers can catch it apart
    // from the rest.
    if (error == ENOSPC || error == EDQUOT) throw DiskFull(failure);
    throw failure;
}

bool HasNul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

/// The system would stop at a NUL and act on another file.
const char* Checked(const std::string& path) {
    if (HasNul(path)) throw Failure("the path '{}' goes on after a NUL character", path.c_str());
    return path.c_str();
}

/// The file type bits, or 0 when nothing is there.
mode_t TypeOf(const std::string& path, int (*query)(const char*, struct stat*) = stat) {
    struct stat status;
    return !HasNul(path) && query(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

void RequireRegularOrMissing(std::string_view action, const std::string& path) {
    // Follows links, so a link to a regular file passes. A path with a NUL counts as missing here
    // and is left for Checked to refuse.
    const mode_t type = TypeOf(path);
    if (type != 0 && type != S_IFREG) throw Failure("cannot {} '{}': it is not a regular file", action, path);
}

/// Makes a rename last. The rename has happened by now, so a failure here is not the operation's.
void SyncDirectoryOf(const std::string& path) {
    const fs::path directory = fs::path(path).parent_path();
    const int descriptor =
        open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

/// One fixed name, so that what a killed process left is reused instead of piling up.
std::string TemporaryOf(const std::string& path) {
    return path + ".writing";
}

template <class Fill>
void ReplaceWith(const std::string& path, const std::string& temporary, Fill fill) {
    // Outside the try block: if the temporary file cannot be opened, there is nothing of ours to
    // remove.
    File file(temporary, File::Mode::Create);
    try {
        fill(file);
        file.CommitAs(path);
    } catch (const std::exception&) {
        unlink(temporary.c_str());
        throw;
    }
}

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // False on an error too, as when one of the two does not exist. Hard links and symbolic links
    // to one file count as the same.
    return fs::equivalent(Checked(a), Checked(b), error);
}

}  // namespace

File::File(std::string path, Mode mode) : _path(std::move(path)) {
    // Has to come before open(), which could wait on a FIFO for its other end.
    RequireRegularOrMissing("open", _path);
    const int flags = mode == Mode::Read ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    _descriptor = open(Checked(_path), flags | O_CLOEXEC, 0666);
    if (_descriptor < 0) Fail("open", _path);
}

File::~File() {
    close(_descriptor);
}

uint64_t File::Size() const {
    struct stat status;
    if (fstat(_descriptor, &status) != 0) Fail("measure", _path);
    return static_cast<uint64_t>(status.st_size);
}

std::string File::Read(uint64_t offset, uint64_t count) const {
    const uint64_t size = Size();
    // Clamped to what the file holds: with a size of 10, offset 8 and count 5 give 2 bytes, and
    // offset 12 gives none, without wrapping below zero.
    std::string bytes(std::min(count, size - std::min(offset, size)), 0);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t got = pread(_descriptor, &bytes[done], bytes.size() - done, off_t(offset + done));
        // An interrupted call is simply tried again.
        if (got < 0 && errno != EINTR) Fail("read", _path);
        // The file has shrunk since it was measured. Cutting the result to what was read also ends
        // the loop.
        if (got == 0) bytes.resize(done);
        if (got > 0) done += static_cast<size_t>(got);
    }
    return bytes;
}

void File::Write(std::string_view bytes) {
    // The system may accept only a part, so the rest is offered again until nothing is left.
    while (!bytes.empty()) {
        const ssize_t written = write(_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) Fail("write", _path);
        if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void File::BeginFlush() {
    // Only a hint: what goes wrong shows in the flush itself.
    sync_file_range(_descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void File::CommitAs(const std::string& target) {
    RequireRegularOrMissing("replace", target);
    // Flushed before the rename; otherwise a crash could leave the target's name on content that
    // never reached the disk.
    if (fsync(_descriptor) != 0) Fail("flush", _path);
    if (rename(_path.c_str(), Checked(target)) != 0) Fail("replace", target);
    // The open file now bears this name, and later messages should say so.
    _path = target;
    SyncDirectoryOf(target);
}

bool Files::IsFile(const std::string& path) {
    return TypeOf(path) == S_IFREG;
}

bool Files::IsDirectory(const std::string& path) {
    return TypeOf(path) == S_IFDIR;
}

bool Files::IsLink(const std::string& path) {
    return TypeOf(path, lstat) == S_IFLNK;
}

uint64_t Files::Size(const std::string& path) {
    struct stat status;
    if (stat(Checked(path), &status) != 0) Fail("measure", path);
    return static_cast<uint64_t>(status.st_size);
}

std::string Files::Read(const std::string& path) {
    const File file(path, File::Mode::Read);
    // EFBIG is given by hand, because no system call has failed here.
    if (file.Size() > INT32_MAX) Fail("read", path, EFBIG);
    return file.Read(0, INT32_MAX);
}

void Files::Replace(const std::string& path, std::string_view bytes) {
    ReplaceWith(path, TemporaryOf(path), [&](File& file) { file.Write(bytes); });
}

void Files::Copy(const std::string& source, const std::string& target) {
    constexpr uint64_t Chunk = 1 << 20;
    const File from(source, File::Mode::Read);
    if (IsSameFile(source, target)) return;
    std::string temporary = TemporaryOf(target);
    // The source may itself be the temporary name. Copying "a.writing" to "a" would empty the
    // source on opening, so "a.writing.writing" is used.
    if (IsSameFile(source, temporary)) temporary = TemporaryOf(temporary);
    ReplaceWith(target, temporary, [&](File& to) {
        for (uint64_t offset = 0, size = from.Size(); offset < size; offset += Chunk) {
            to.Write(from.Read(offset, Chunk));
        }
    });
}

void Files::Move(const std::string& source, const std::string& target) {
    if (IsSameFile(source, target)) return;
    RequireRegularOrMissing("replace", target);
    // Plain c_str() will do, since IsSameFile has already refused a NUL in either path.
    if (rename(source.c_str(), target.c_str()) == 0) return SyncDirectoryOf(target);
    // A rename cannot cross file systems. In that case the source is deleted only after the copy
    // is in place, so a failure on the way does not lose the content.
    if (errno != EXDEV) Fail("move", source);
    Copy(source, target);
    Delete(source);
}

void Files::Delete(const std::string& path) {
    // A file that is already gone counts as deleted.
    if (unlink(Checked(path)) != 0 && errno != ENOENT) Fail("delete", path);
}

void Files::DeleteTree(const std::string& path) {
    // A trailing "/" would make the system follow a link.
    if (path.size() > 1 && path.ends_with('/')) return DeleteTree(path.substr(0, path.size() - 1));
    // A link to a directory is removed itself, and what it points to stays.
    if (TypeOf(path, lstat) != S_IFDIR) return Delete(path);
    // List gathers the names before the first is deleted, so the directory does not change while
    // it is being read. It must be empty for rmdir.
    for (const std::string& name : List(path)) DeleteTree(Join(path, name));
    if (rmdir(path.c_str()) != 0) Fail("delete", path);
}

void Files::CreateDirectories(const std::string& path) {
    if (IsDirectory(path)) return;
    fs::path partial;
    // For "/a/b" the steps are "/", "/a" and "/a/b". An empty path has no steps, so
    // CreateDirectoryOf does nothing for a bare file name.
    for (const fs::path& name : fs::path(Checked(path))) {
        partial /= name;
        if (IsDirectory(partial) || mkdir(partial.c_str(), 0777) == 0) continue;
        // Saved because IsDirectory may overwrite errno. It is asked again since another process
        // may have made the directory in the meantime, which is fine.
        const int error = errno;
        if (!IsDirectory(partial)) Fail("create the directory", partial, error);
    }
}

void Files::CreateDirectoryOf(const std::string& path) {
    CreateDirectories(fs::path(path).parent_path());
}

std::vector<std::string> Files::List(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(Checked(directory), error), end; entry != end; entry.increment(error)) {
        names.push_back(entry->path().filename());
    }
    // An error turns the iterator into the end, so the loop just stops and the error has to be
    // looked at afterwards.
    if (error) Fail("list", directory, error.value());
    return names;
}

std::vector<std::string> Files::ListTree(const std::string& directory) {
    std::vector<std::string> files;
    for (const std::string& name : List(directory)) {
        const std::string path = Join(directory, name);
        // Linked directories are not entered, so a cycle of links cannot trap the walk. A link to
        // a regular file is listed.
        if (TypeOf(path, lstat) == S_IFDIR) {
            for (const std::string& below : ListTree(path)) files.push_back(Join(name, below));
        } else if (IsFile(path)) {
            files.push_back(name);
        }
    }
    // The system lists names in no set order. Whole relative paths are compared, so "a.txt" comes
    // before "a/b".
    std::ranges::sort(files);
    return files;
}

std::string Files::Join(std::string_view directory, std::string_view name) {
    return fmt::format("{}{}{}", directory, directory.ends_with('/') ? "" : "/", name);
}

std::string Files::Resolve(const std::string& path) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error || HasNul(path) ? std::string() : resolved.native();
}

bool Files::IsWithin(const std::string& directory, const std::string& path) {
    const std::string root = Resolve(directory), resolved = Resolve(path);
    // The closing "/" on both keeps "/database" from counting as within "/data", while a directory
    // counts as within itself. A path that could not be resolved is empty and is within nothing.
    return !root.empty() && !resolved.empty() && Join(resolved, "").starts_with(Join(root, ""));
}

std::string Files::ProgramDirectory() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace qel
