#pragma once

#include "engine/base/image.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/texture.h"

#include <functional>

namespace qel {

/// What a glTF file describes, checked and in the engine's conventions. Each index is a position in one of
/// the lists, or -1 for none. Within a list of textures, materials or meshes, names differ.
struct Model {
    struct Picture {
        std::string name;
        std::string file;  ///< From the model's directory. Empty when the model holds the image.
        Image image;
        TextureWrap wrap = TextureWrap::Repeat;
        FilterMode filter = FilterMode::Bilinear;
    };

    struct Surface {
        enum Alpha { Opaque, Cut, Blended };

        std::string name;
        Color color{1, 1, 1, 1}, emission{0, 0, 0, 1};
        int colorTexture = -1, normalTexture = -1;
        float metallic = 0, smoothness = 0, cutoff = 0.5f;
        Alpha alpha = Opaque;
        bool isTwoSided = false;
    };

    struct Shape {
        std::string name;
        MeshData data;
        std::vector<int> materials;  ///< One for each sub-mesh, and never -1.
    };

    struct Node {
        std::string name;
        int parent = -1, mesh = -1;
        Vector3 position, scale{1};
        Quaternion rotation;
        std::vector<int> bones;
        std::vector<float> blendShapeWeights;
    };

    std::vector<Picture> textures;
    std::vector<Surface> materials;
    std::vector<Shape> meshes;
    std::vector<Node> nodes;  ///< Those of the file's scene. Parents come before their children.

    /// Gives a buffer's file by its path from the model's directory.
    using FileReader = std::function<std::optional<std::string>(const std::string&)>;

    /// Reads the text or the binary form, on any thread. Throws a Failure with the reason.
    static Model FromGltf(std::string bytes, const FileReader& readFile);
};

}  // namespace qel
