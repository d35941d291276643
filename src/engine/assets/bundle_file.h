#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

/// What a bundle's index says of one source file.
struct BundleRecord {
    struct Asset {
        std::string Name, Class;
    };
    struct Reference {
        std::string Bundle, Path;
    };

    std::string Path;
    std::vector<Asset> Assets;  ///< Never empty; the main asset comes first.
    std::vector<Reference> References;
    uint64_t Offset = 0, StoredSize = 0;  ///< From the end of the index.
};

/// Lays out a bundle as docs/file-formats.md describes it. Equal input gives equal bytes.
class BundleWriter {
public:
    void Add(BundleRecord record, std::string_view content);
    std::string Finish(std::string_view name) const;

private:
    std::vector<BundleRecord> _records;
    std::string _contents;
};

/// An open bundle file. It keeps showing the same content when the file is replaced. Any thread may read.
class BundleFile {
public:
    /// `path` is a file, or "jar:file://<package>!/assets/<file>". Reads the index. Throws a Failure with the
    /// path and the reason.
    explicit BundleFile(const std::string& path);

    const std::string& Name() const { return _name; }
    const std::vector<BundleRecord>& Records() const { return _records; }

    /// The content, checked against its checksum.
    std::string Read(const BundleRecord& record) const;

private:
    void Open(const std::string& path);
    void ReadIndex();
    std::string ReadFrame(uint64_t offset, uint64_t count) const;

    std::function<std::string(uint64_t offset, uint64_t count)> _read;
    uint64_t _size = 0, _contentStart = 0;
    std::string _name;
    std::vector<BundleRecord> _records;
};

}  // namespace qel
