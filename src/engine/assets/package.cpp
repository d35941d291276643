/*
 * Reads files out of a zip archive through libzip. The public methods lock the package's mutex,
 * since the archive handle must not be used by two threads at once, and then go through Locate,
 * which maps a name to an entry below "assets/". Share keeps the most recent package open and
 * compares file stamps to notice a replaced file. Errors end in a Failure with the package's path.
 */
#include "engine/assets/package.h"

#include "engine/base/failure.h"

#include <sys/stat.h>
#include <zip.h>

#include <mutex>

namespace qel {

// The archive is only read, so zip_discard closes it without trying to write anything back.
Package::Package(std::string path) : _path(std::move(path)), _archive(nullptr, zip_discard) {
    int code = 0;
    _archive.reset(zip_open(_path.c_str(), ZIP_RDONLY, &code));
    if (_archive) return;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied, because the text belongs to `error` and goes away with zip_error_fini.
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw Failure("cannot open the package '{}': {}", _path, reason);
}

namespace {

/// What tells one file on disk from the one that replaced it.
struct FileStamp {
    dev_t Device = 0;
    ino_t Node = 0;
    off_t Size = 0;
    timespec Modified{};

    static FileStamp Of(const std::string& path) {
        struct stat status {};
        // A missing file gives the zero stamp, which does not match that of an opened one. Share
        // then tries to open it, and that reports the reason.
        if (stat(path.c_str(), &status) != 0) return {};
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    }

    bool operator==(const FileStamp& other) const {
        return Device == other.Device && Node == other.Node && Size == other.Size &&
               Modified.tv_sec == other.Modified.tv_sec && Modified.tv_nsec == other.Modified.tv_nsec;
    }
};

}  // namespace

// The last package stays open between users, since a start opens dozens of bundles one after the other; a
// file put in its place is opened anew.
std::shared_ptr<const Package> Package::Share(const std::string& path) {
    static std::mutex mutex;
    static std::string openPath;
    static FileStamp openStamp;
    static std::shared_ptr<const Package> open;
    // Taken before the open. If the file is replaced in between, the stamp is too old for the
    // package, and the next call merely opens it once more; the other order could keep an outdated
    // package.
    const FileStamp stamp = FileStamp::Of(path);
    std::lock_guard lock(mutex);
    if (!open || path != openPath || !(stamp == openStamp)) {
        // Assigned first: if the open throws, the former package, path and stamp still belong
        // together. Users of the former package keep it alive through their own pointers.
        open = std::make_shared<Package>(path);
        openPath = path;
        openStamp = stamp;
    }
    return open;
}

bool Package::SplitUrl(std::string_view url, std::string& package, std::string& name) {
    constexpr std::string_view Scheme = "jar:file://", Root = "!/assets/";
    const size_t root = url.rfind(Root);
    if (!url.starts_with(Scheme) || root == url.npos || root < Scheme.size()) return false;
    package = url.substr(Scheme.size(), root - Scheme.size());
    name = url.substr(root + Root.size());
    return true;
}

int64_t Package::FileCount() const {
    std::lock_guard lock(_mutex);
    return zip_get_num_entries(_archive.get(), 0);
}

bool Package::Contains(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return Locate(name) >= 0;
}

std::string Package::Read(const std::string& name) const {
    std::lock_guard lock(_mutex);
    const OpenFile file = Open(name);

    // The announced size is not trusted with an allocation, and only reading to the end checks the checksum.
    std::string bytes;
    char chunk[1 << 16];
    while (const int64_t count = zip_fread(file.get(), chunk, sizeof chunk)) {
        if (count < 0) Fail(name, zip_file_strerror(file.get()));
        if (bytes.size() + count > INT32_MAX) Fail(name, "it holds 2 GiB or more");
        bytes.append(chunk, count);
    }
    return bytes;
}

uint64_t Package::Size(const std::string& name) const {
    std::lock_guard lock(_mutex);
    zip_stat_t status;
    // For an unknown name, Locate gives -1, which becomes an index beyond every entry, so the call
    // fails.
    if (zip_stat_index(_archive.get(), Locate(name), 0, &status) != 0) Fail(name, "there is no such file");
    if (status.comp_method != ZIP_CM_STORE) Fail(name, "it must be stored without compression");
    return status.size;
}

std::string Package::ReadPart(const std::string& name, uint64_t offset, uint64_t count) const {
    // In pieces, so that a long read on one thread does not hold up the others.
    constexpr uint64_t Piece = 1 << 20;
    std::string bytes;
    while (bytes.size() < count) {
        const size_t had = bytes.size();
        // Room for the next piece: a count of 2.5 MiB is read as 1, 1 and 0.5 MiB.
        bytes.resize(had + std::min(count - had, Piece));
        // Locked for one piece at a time. The file is declared after the lock and so is closed
        // before the lock is released.
        std::lock_guard lock(_mutex);
        const OpenFile file = Open(name);
        const int64_t got = zip_fseek(file.get(), static_cast<int64_t>(offset + had), SEEK_SET) == 0
                                ? zip_fread(file.get(), &bytes[had], bytes.size() - had)
                                : -1;
        if (got < 0) Fail(name, zip_file_strerror(file.get()));
        // Fewer bytes than asked for mean the end of the file, so the unused room is cut off.
        if (had + got < bytes.size()) return bytes.erase(had + got);
    }
    return bytes;
}

// Open and Locate expect the caller to hold _mutex. They must not lock it themselves, since it is
// not recursive.
Package::OpenFile Package::Open(const std::string& name) const {
    const int64_t index = Locate(name);
    if (index < 0) Fail(name, "there is no such file");
    OpenFile file(zip_fopen_index(_archive.get(), index, 0), zip_fclose);
    if (!file) Fail(name, zip_strerror(_archive.get()));
    return file;
}

void Package::Fail(const std::string& name, std::string_view reason) const {
    throw Failure("cannot read '{}' in the package '{}': {}", name, _path, reason);
}

int64_t Package::Locate(const std::string& name) const {
    // Names that end in "/" are directory entries. A NUL would cut the name short in the C call
    // and find another file.
    if (name.empty() || name.ends_with('/') || name.find('\0') != std::string::npos) return -1;
    return zip_name_locate(_archive.get(), ("assets/" + name).c_str(), 0);
}

}  // namespace qel
