/*
 * Reads a glTF model, in text or binary form, and hands out its accessors as plain numbers and its
 * images as encoded bytes. The constructor has the parser fill this object; after that, Numbers
 * finds an accessor, View cuts out its bytes and ReadView turns them into doubles. The parser does
 * not check every reference, so indices, offsets and sizes are checked where they are used. A
 * budget shared by all calls of Numbers limits how much a file can make it allocate.
 */
#include "engine/gfx/gltf_file.h"

#include "engine/assets/asset_type.h"
#include "engine/base/bytes.h"
#include "engine/base/text.h"

#include <climits>

namespace qel {
namespace {

/// Images are decoded later. The parser has not checked the bytes of one that lies in a buffer.
bool KeepImage(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
               int size, void*) {
    // Returning true without decoding keeps the parser going. An image in a buffer view is fetched
    // later by EncodedImage.
    if (image->bufferView == -1) image->image.assign(bytes, bytes + size);
    return true;
}

/// The parser gets the buffers' files, but not the pictures, which are assets of their own.
tinygltf::FsCallbacks FilesFrom(const Model::FileReader& readFile) {
    const auto read = [](std::vector<unsigned char>* bytes, std::string*, const std::string& path,
                         void* reader) {
        const auto file = (*static_cast<const Model::FileReader*>(reader))(path);
        if (file) bytes->assign(file->begin(), file->end());
        return file.has_value();
    };
    // A path with a known asset type is reported as not existing, which keeps the parser from
    // loading pictures. The callbacks hold a pointer to readFile, which must outlive the parser.
    return {.FileExists = [](const std::string& path, void*) { return !AssetTypes::Find(path); },
            .ExpandFilePath = [](const std::string& path, void*) { return path; },
            .ReadWholeFile = read,
            .user_data = const_cast<Model::FileReader*>(&readFile)};
}

// Skips the 12-byte file header, reads the chunk's length, skips its 4-byte type and returns the
// JSON.
std::string_view JsonChunk(std::string_view binary) {
    ByteReader reader(binary);
    reader.Take(12);
    const auto size = reader.Read<uint32_t>();
    reader.Take(4);
    return reader.Take(size);
}

template <class Number>
double ReadNumber(ByteReader& reader, bool isNormalized) {
    const double number = reader.Read<Number>();
    if (!std::isfinite(number)) throw Failure("it holds a number that is not finite");
    if (std::is_floating_point_v<Number> || !isNormalized) return number;
    // Signed types have one more step below zero: -128 / 127 is about -1.008 and is raised to -1.
    // Unsigned 255 gives exactly 1.
    return std::max(number / std::numeric_limits<Number>::max(), -1.0);
}

auto ReaderOf(int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: return &ReadNumber<int8_t>;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return &ReadNumber<uint8_t>;
    case TINYGLTF_COMPONENT_TYPE_SHORT: return &ReadNumber<int16_t>;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return &ReadNumber<uint16_t>;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return &ReadNumber<uint32_t>;
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return &ReadNumber<float>;
    default: throw Failure("{} is no component type", componentType);
    }
}

std::string_view AsBytes(const std::vector<unsigned char>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

GltfFile::GltfFile(std::string bytes, const qel::Model::FileReader& readFile) {
    if (bytes.size() > INT_MAX) throw Failure("it is 2 GiB or larger");
    const bool isBinary = bytes.starts_with("glTF");
    // Taken before the padding below, so the parser is told the true length while the extra 8
    // bytes are there to be read.
    const auto size = static_cast<unsigned>(bytes.size());
    // The parser has no limit on nesting, and lets a binary chunk overhang the file by 8 bytes.
    Json::Parse(isBinary ? JsonChunk(bytes) : bytes);
    bytes.append(8, '\0');

    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(KeepImage, nullptr);
    parser.SetFsCallbacks(FilesFrom(readFile));
    std::string error, warning;
    try {
        const auto* binary = reinterpret_cast<const unsigned char*>(bytes.data());
        if (!(isBinary ? parser.LoadBinaryFromMemory(this, &error, &warning, binary, size)
                       : parser.LoadASCIIFromString(this, &error, &warning, bytes.data(), size, ""))) {
            throw Failure("{:.300}", Text::Replace(Text::Trim(error), "\n", " "));
        }
    } catch (const std::exception& failure) {
        throw Failure("the model does not parse: {}", failure.what());
    }
    // Extensions that are merely used are let through; a required one means the model can't be
    // read properly without it.
    if (!extensionsRequired.empty())
        throw Failure("it requires the extension {}, which is not supported", extensionsRequired.front());
}

// Dividing avoids an overflow in count * width. With 10 left and a width of 3, a count of 3 passes
// and leaves 1, while 4 throws.
void GltfFile::Reserve(size_t count, size_t width) {
    if (count > _numbersLeft / width) throw Failure("it is too large");
    _numbersLeft -= count * width;
}

std::string_view GltfFile::View(int index) const {
    const tinygltf::BufferView& view = At(bufferViews, index, "buffer view");
    ByteReader reader(AsBytes(At(buffers, view.buffer, "buffer").data));
    reader.Take(view.byteOffset);
    return reader.Take(view.byteLength);
}

std::string_view GltfFile::EncodedImage(const tinygltf::Image& image) const {
    return image.bufferView == -1 ? AsBytes(image.image) : View(image.bufferView);
}

std::vector<double> GltfFile::ReadView(const Source& source, size_t count, int width) const {
    // Comes first because it throws for an unknown component type, before a size is worked out
    // from it.
    const auto read = ReaderOf(source.ComponentType);
    ByteReader reader(View(source.View));
    const size_t size = tinygltf::GetComponentSizeInBytes(source.ComponentType) * width;
    // A stride of 0 means tightly packed and gives no gap. Three floats take 12 bytes, so a stride
    // of 32 leaves 20 to skip. View has already checked the index used here.
    const size_t gap = std::max(bufferViews[source.View].byteStride, size) - size;
    std::vector<double> numbers;
    for (size_t element = 0; element < count; ++element) {
        // The gap is skipped before an element, not after it, so the last one needs no padding
        // behind it.
        reader.Take(element == 0 ? source.Offset : gap);
        for (int i = 0; i < width; ++i) numbers.push_back(read(reader, source.IsNormalized));
    }
    return numbers;
}

std::vector<double> GltfFile::Numbers(int index, int width) {
    const tinygltf::Accessor& accessor = At(accessors, index, "accessor");
    if (tinygltf::GetNumComponentsInType(accessor.type) != width)
        throw Failure("the elements of its accessor {} must have {} numbers", index, width);
    // Needed before allocating: an accessor without a buffer view is all zeros, so its count has
    // no bytes in the file to back it.
    Reserve(accessor.count, width);
    Source source{accessor.bufferView, accessor.byteOffset, accessor.componentType, accessor.normalized};
    std::vector<double> numbers = source.View == -1 ? std::vector<double>(accessor.count * width)
                                                    : ReadView(source, accessor.count, width);
    const auto& sparse = accessor.sparse;
    if (!sparse.isSparse) return numbers;

    Reserve(sparse.count, width);
    const std::vector<double> places = ReadView(
        {sparse.indices.bufferView, size_t(sparse.indices.byteOffset), sparse.indices.componentType, false},
        sparse.count, 1);
    // The replacement values share the accessor's component type and normalization; only their
    // place differs.
    source.View = sparse.values.bufferView;
    source.Offset = sparse.values.byteOffset;
    const std::vector<double> values = ReadView(source, sparse.count, width);
    for (size_t i = 0; i < places.size(); ++i) {
        // Checked before the copy, which would otherwise write outside the vector. With a width of
        // 3, place 5 overwrites numbers 15 to 17; if a place occurs twice, the later value stays.
        if (places[i] < 0 || places[i] >= accessor.count)
            throw Failure("its accessor {} has no element {}", index, places[i]);
        std::copy_n(&values[i * width], width, &numbers[size_t(places[i]) * width]);
    }
    return numbers;
}

}  // namespace qel
