#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace qel {

/// The application package: a zip file whose content lies below "assets/". Paths are relative to that root.
/// Any thread may read. Failures throw a Failure that names the package, the file and the reason.
class Package {
public:
    /// How the package reader, a library of its own, learns which package is running.
    static constexpr const char* PathVariable = "QEL_PACKAGE";

    explicit Package(std::string path);

    /// The package at `path`, shared with everyone who asks for it, because opening it reads its whole
    /// directory. The last one asked for stays open; a file put in its place is opened anew.
    static std::shared_ptr<const Package> Share(const std::string& path);

    /// Takes "jar:file://<package>!/assets/<file>" apart into the package's path and the file's name below
    /// "assets/". False for anything else.
    static bool SplitUrl(std::string_view url, std::string& package, std::string& name);

    int64_t FileCount() const;
    bool Contains(const std::string& name) const;

    /// The whole file, checked against its checksum.
    std::string Read(const std::string& name) const;

    /// These two are for files that are stored without compression and carry checksums of their own. The part
    /// is shorter than `count` only at the file's end.
    uint64_t Size(const std::string& name) const;
    std::string ReadPart(const std::string& name, uint64_t offset, uint64_t count) const;

private:
    using OpenFile = std::unique_ptr<zip_file, int (*)(zip_file*)>;

    int64_t Locate(const std::string& name) const;
    OpenFile Open(const std::string& name) const;
    [[noreturn]] void Fail(const std::string& name, std::string_view reason) const;

    std::string _path;
    std::unique_ptr<zip, void (*)(zip*)> _archive;
    mutable std::mutex _mutex;
};

}  // namespace qel
