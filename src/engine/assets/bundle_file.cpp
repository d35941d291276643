/*
 * Writes and reads bundle files: a 12-byte header, a compressed index, then one LZ4 frame per
 * source file. The writer collects the frames first and puts the index before them at the end. The
 * reader reduces its source, whether a plain file, a part of a package or a small bundle held in
 * memory, to one function that returns a range of bytes. The index is read through it on opening,
 * and contents are read and decompressed on demand.
 */
#include "engine/assets/bundle_file.h"

#include "engine/assets/package.h"
#include "engine/base/bytes.h"
#include "engine/base/files.h"

#include <lz4frame.h>
#include <sys/stat.h>

namespace qel {
namespace {

constexpr std::string_view Signature = "QELB";
constexpr uint32_t FormatVersion = 1;
// Four bytes each for the signature, the version and the length of the compressed index.
constexpr uint64_t HeaderSize = 12;

/// A bundle up to this size is read in one go, and so keeps no file open.
constexpr uint64_t SmallBundle = 32 << 10;

// LZ4 frame functions return sizes and error codes in the same type, so a result must pass through
// here before it is used as a size.
size_t Checked(size_t result) {
    if (LZ4F_isError(result)) throw Failure("the data is damaged ({})", LZ4F_getErrorName(result));
    return result;
}

std::string Compress(std::string_view bytes) {
    LZ4F_preferences_t preferences{};
    // Decompress depends on both settings: it refuses a frame without a checksum, and sizes its
    // output by the recorded length.
    preferences.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
    preferences.frameInfo.contentSize = bytes.size();
    std::string frame(LZ4F_compressFrameBound(bytes.size(), &preferences), 0);
    frame.resize(
        Checked(LZ4F_compressFrame(frame.data(), frame.size(), bytes.data(), bytes.size(), &preferences)));
    return frame;
}

std::string Decompress(std::string_view frame) {
    LZ4F_dctx* context = nullptr;
    Checked(LZ4F_createDecompressionContext(&context, LZ4F_VERSION));
    // Takes ownership before the next check can throw, so the context is freed on each way out.
    const std::unique_ptr<LZ4F_dctx, size_t (*)(LZ4F_dctx*)> owner(context, LZ4F_freeDecompressionContext);

    LZ4F_frameInfo_t info{};
    size_t taken = frame.size();
    Checked(LZ4F_getFrameInfo(context, &info, frame.data(), &taken));
    // `taken` is now the length of the frame header. The context has consumed it, so decoding must
    // go on right behind it.
    frame.remove_prefix(taken);
    // No LZ4 data grows more than 255 times.
    if (!info.contentChecksumFlag || info.contentSize > std::min<uint64_t>(frame.size() * 255, INT32_MAX))
        throw Failure("the data is damaged (a wrong frame header)");

    // The claimed size is bounded by now, so a damaged header cannot demand a huge allocation: 100
    // bytes after the header admit at most 25,500.
    std::string bytes(info.contentSize, 0);
    size_t made = bytes.size();
    taken = frame.size();
    const size_t lacking =
        Checked(LZ4F_decompress(context, bytes.data(), &made, frame.data(), &taken, nullptr));
    // Zero says that the frame was read to its end, checksum included. Another value means that
    // input is missing or that the content exceeds the recorded size.
    if (lacking != 0 || made != bytes.size()) throw Failure("the data is damaged (a wrong length)");
    return bytes;
}

/// What tells one file on disk from the one that replaced it.
struct FileStamp {
    dev_t Device = 0;
    ino_t Node = 0;
    off_t Size = 0;
    timespec Modified{};

    static FileStamp Of(const std::string& path) {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0) return {};
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    }

    bool operator==(const FileStamp& other) const {
        return Device == other.Device && Node == other.Node && Size == other.Size &&
               Modified.tv_sec == other.Modified.tv_sec && Modified.tv_nsec == other.Modified.tv_nsec;
    }
};

/// The bundles of a package share it, because opening it reads its whole directory. The last package stays
/// open between bundles, since a start opens dozens of them one after the other; a file put in its place is
/// opened anew.
std::shared_ptr<const Package> SharePackage(const std::string& path) {
    static std::mutex mutex;
    static std::string openPath;
    static FileStamp openStamp;
    static std::shared_ptr<const Package> open;
    // Taken before the package is opened. If the file is replaced in between, the older stamp is
    // stored, and the next call notices the difference and opens it again.
    const FileStamp stamp = FileStamp::Of(path);
    // Bundles are also opened on pool threads, so the shared package needs the lock.
    std::lock_guard lock(mutex);
    if (!open || path != openPath || !(stamp == openStamp)) {
        // If this throws, the path and the stamp still describe the package that was open before.
        open = std::make_shared<Package>(path);
        openPath = path;
        openStamp = stamp;
    }
    return open;
}

// ReadRecord takes the fields in this same order, so the two must change together, along with
// FormatVersion.
void WriteRecord(ByteWriter& index, const BundleRecord& record) {
    index.WriteSized(record.Path);
    index.Write(record.Offset);
    index.Write(record.StoredSize);
    index.Write(static_cast<uint32_t>(record.Assets.size()));
    for (const auto& [name, type] : record.Assets) {
        index.WriteSized(name);
        index.WriteSized(type);
    }
    index.Write(static_cast<uint32_t>(record.References.size()));
    for (const auto& [bundle, path] : record.References) {
        index.WriteSized(bundle);
        index.WriteSized(path);
    }
}

template <class Pair>
std::vector<Pair> ReadPairs(ByteReader& index) {
    // Both strings are read inside one braced list, which is evaluated from left to right.
    // Ordinary function arguments would not guarantee that the first string is read first.
    std::vector<Pair> pairs;
    for (auto count = index.Read<uint32_t>(); count > 0; --count)
        pairs.push_back({std::string(index.ReadSized()), std::string(index.ReadSized())});
    return pairs;
}

BundleRecord ReadRecord(ByteReader& index) {
    BundleRecord record;
    record.Path = index.ReadSized();
    record.Offset = index.Read<uint64_t>();
    record.StoredSize = index.Read<uint64_t>();
    record.Assets = ReadPairs<BundleRecord::Asset>(index);
    record.References = ReadPairs<BundleRecord::Reference>(index);
    // Other code takes the front asset of a record without looking, so an empty list is refused
    // here.
    if (record.Assets.empty()) throw Failure("'{}' lists no asset", record.Path);
    return record;
}

}  // namespace

void BundleWriter::Add(BundleRecord record, std::string_view content) {
    // Offsets count from the start of the contents: after a first frame of 100 bytes, the second
    // record gets offset 100. They therefore do not depend on the length of the index, which is
    // known only in Finish.
    record.Offset = _contents.size();
    _contents += Compress(content);
    record.StoredSize = _contents.size() - record.Offset;
    _records.push_back(std::move(record));
}

std::string BundleWriter::Finish(std::string_view name) const {
    ByteWriter index;
    index.WriteSized(name);
    index.Write(static_cast<uint32_t>(_records.size()));
    for (const BundleRecord& record : _records) WriteRecord(index, record);

    ByteWriter file{std::string(Signature)};
    file.Write(FormatVersion);
    // The size that WriteSized puts first is the last header field, from which ReadIndex computes
    // where the contents start.
    file.WriteSized(Compress(index.Bytes));
    return std::move(file.Bytes += _contents);
}

BundleFile::BundleFile(const std::string& path) {
    try {
        Open(path);
        if (_size <= SmallBundle) {
            // The capture reads the whole bundle through the old reader before the assignment
            // replaces it, and with it the last hold on the file here. The offset is clamped
            // because substr throws when it lies beyond the end; a read there gives an empty
            // string instead.
            _read = [whole = _read(0, _size)](uint64_t offset, uint64_t count) {
                return whole.substr(std::min<uint64_t>(offset, whole.size()), count);
            };
        }
        ReadIndex();
    } catch (const Failure& failure) {
        throw Failure("cannot open the bundle '{}': {}", path, failure.what());
    }
}

std::string BundleFile::Read(const BundleRecord& record) const {
    return ReadFrame(_contentStart + record.Offset, record.StoredSize);
}

void BundleFile::Open(const std::string& path) {
    constexpr std::string_view Scheme = "jar:file://", Root = "!/assets/";
    const size_t root = path.rfind(Root);
    if (path.starts_with(Scheme) && root != path.npos) {
        const auto package = SharePackage(path.substr(Scheme.size(), root - Scheme.size()));
        const std::string name = path.substr(root + Root.size());
        _size = package->Size(name);
        // The closure shares ownership of the package, so reads go on working after SharePackage
        // has turned to another one.
        _read = [package, name](uint64_t offset, uint64_t count) {
            return package->ReadPart(name, offset, count);
        };
    } else {
        const auto file = std::make_shared<File>(path, File::Mode::Read);
        _size = file->Size();
        _read = [file](uint64_t offset, uint64_t count) { return file->Read(offset, count); };
    }
}

void BundleFile::ReadIndex() {
    const std::string headerBytes = _read(0, HeaderSize);
    ByteReader header(headerBytes);
    if (header.Take(Signature.size()) != Signature) throw Failure("it is no bundle");
    if (const auto version = header.Read<uint32_t>(); version != FormatVersion)
        throw Failure("its format is {}, and this program reads {}", version, FormatVersion);
    // With a compressed index of 300 bytes, the contents start at 312. The check that follows
    // comes before that length is used for reading.
    _contentStart = HeaderSize + header.Read<uint32_t>();
    if (_contentStart > _size) throw Failure("it is cut short");

    const std::string indexBytes = ReadFrame(HeaderSize, _contentStart - HeaderSize);
    ByteReader index(indexBytes);
    _name = index.ReadSized();
    const uint64_t room = _size - _contentStart;
    for (auto count = index.Read<uint32_t>(); count > 0; --count) {
        const BundleRecord& record = _records.emplace_back(ReadRecord(index));
        // Subtracting avoids the overflow that adding two 64-bit values from the file could cause,
        // and the first comparison keeps the subtraction from wrapping. With room for 100 bytes,
        // offset 90 and size 20 fail, since only 10 are left.
        if (record.Offset > room || record.StoredSize > room - record.Offset)
            throw Failure("it is cut short");
    }
}

std::string BundleFile::ReadFrame(uint64_t offset, uint64_t count) const {
    return Decompress(_read(offset, count));
}

}  // namespace qel
