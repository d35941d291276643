#include "engine/assets/package.h"

#include "engine/base/failure.h"

#include <zip.h>

namespace qel {

Package::Package(std::string path) : _path(std::move(path)), _archive(nullptr, zip_discard) {
    int code = 0;
    _archive.reset(zip_open(_path.c_str(), ZIP_RDONLY, &code));
    if (_archive) return;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw Failure("cannot open the package '{}': {}", _path, reason);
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
    const auto failure = [&](std::string_view reason) {
        return Failure("cannot read '{}' in the package '{}': {}", name, _path, reason);
    };
    const int64_t index = Locate(name);
    if (index < 0) throw failure("there is no such file");
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(_archive.get(), index, 0),
                                                                 zip_fclose);
    if (!file) throw failure(zip_strerror(_archive.get()));

    // The announced size is not trusted with an allocation, and only reading to the end checks the checksum.
    std::string bytes;
    char chunk[1 << 16];
    while (const int64_t count = zip_fread(file.get(), chunk, sizeof chunk)) {
        if (count < 0) throw failure(zip_file_strerror(file.get()));
        if (bytes.size() + count > INT32_MAX) throw failure("it holds 2 GiB or more");
        bytes.append(chunk, count);
    }
    return bytes;
}

int64_t Package::Locate(const std::string& name) const {
    if (name.empty() || name.ends_with('/') || name.find('\0') != std::string::npos) return -1;
    return zip_name_locate(_archive.get(), ("assets/" + name).c_str(), 0);
}

}  // namespace qel
