#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct zip;

namespace qel {

/// The application package: a zip file whose content lies below "assets/". Paths are relative to that root.
/// Any thread may read. Failures throw a Failure that names the package, the file and the reason.
class Package {
public:
    /// How the package reader, a library of its own, learns which package is running.
    static constexpr const char* PathVariable = "QEL_PACKAGE";

    explicit Package(std::string path);

    int64_t FileCount() const;
    bool Contains(const std::string& name) const;

    /// The whole file, checked against its checksum.
    std::string Read(const std::string& name) const;

private:
    int64_t Locate(const std::string& name) const;

    std::string _path;
    std::unique_ptr<zip, void (*)(zip*)> _archive;
    mutable std::mutex _mutex;
};

}  // namespace qel
