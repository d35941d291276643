#pragma once

#include "engine/base/failure.h"
#include "engine/gfx/model.h"

#include <tiny_gltf.h>

#include <algorithm>

namespace qel {

/// A parsed glTF file. The parser checks few indices and no lengths, so all reading goes through here. Every
/// member throws a Failure for what is damaged.
class GltfFile : public tinygltf::Model {
public:
    GltfFile(std::string bytes, const qel::Model::FileReader& readFile);

    template <class T>
    static const T& At(const std::vector<T>& list, int index, const char* what) {
        if (index < 0 || index >= std::ssize(list)) throw Failure("it has no {} {}", what, index);
        return list[index];
    }

    /// An accessor's elements as they are stored, `width` numbers each.
    std::vector<double> Numbers(int accessor, int width);

    /// The same as vectors or matrices.
    template <class T>
    std::vector<T> Read(int accessor) {
        const std::vector<double> numbers = Numbers(accessor, sizeof(T) / sizeof(float));
        std::vector<T> elements(numbers.size() * sizeof(float) / sizeof(T));
        std::ranges::copy(numbers, reinterpret_cast<float*>(elements.data()));
        return elements;
    }

    /// The PNG or JPG of an image that is no file of its own.
    std::string_view EncodedImage(const tinygltf::Image& image) const;

    /// Counts numbers that the model is about to take. A small file could otherwise ask for any amount.
    void Reserve(size_t count, size_t width);

private:
    struct Source {
        int View;
        size_t Offset;
        int ComponentType;
        bool IsNormalized;
    };

    std::string_view View(int index) const;
    std::vector<double> ReadView(const Source& source, size_t count, int width) const;

    size_t _numbersLeft = 1 << 27;
};

}  // namespace qel
