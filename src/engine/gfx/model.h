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
        std::string Name;
        std::string File;  ///< From the model's directory. Empty when the model holds the image.
        qel::Image Image;
        TextureWrap Wrap = TextureWrap::Repeat;
        FilterMode Filter = FilterMode::Bilinear;
    };

    struct Surface {
        enum Alpha { Opaque, Cut, Blended };

        std::string Name;
        qel::Color Color{1, 1, 1, 1}, Emission{0, 0, 0, 1};
        int ColorTexture = -1, NormalTexture = -1;
        float Metallic = 0, Smoothness = 0, Cutoff = 0.5f;
        Alpha AlphaMode = Opaque;
        bool IsTwoSided = false;
    };

    struct Shape {
        std::string Name;
        MeshData Data;
        std::vector<int> Materials;  ///< One for each sub-mesh, and never -1.
    };

    struct Node {
        std::string Name;
        int Parent = -1, Mesh = -1;
        Vector3 Position, Scale{1};
        Quaternion Rotation;
        std::vector<int> Bones;
        std::vector<float> BlendShapeWeights;
    };

    /// A glTF animation, in the engine's space. Its tracks' nodes are positions in Nodes.
    struct Motion {
        struct Track {
            enum Kind { Position, Rotation, Scale, Weights };
            enum Curve { Linear, Step, Cubic };

            int Node = -1;
            Kind Target = Position;
            Curve Interpolation = Linear;
            std::vector<float> Times;   ///< Seconds, rising.
            std::vector<float> Values;  ///< Width numbers a key; Cubic gives in-slopes, values, out-slopes.
            int Width = 3;
        };
        std::string Name;
        std::vector<Track> Tracks;
    };

    std::vector<Picture> Textures;
    std::vector<Surface> Materials;
    std::vector<Shape> Meshes;
    std::vector<Node> Nodes;  ///< Those of the file's scene. Parents come before their children.
    std::vector<Motion> Animations;

    /// Gives a buffer's file by its path from the model's directory.
    using FileReader = std::function<std::optional<std::string>(const std::string&)>;

    /// Reads the text or the binary form, on any thread. Throws a Failure with the reason.
    static Model FromGltf(std::string bytes, const FileReader& readFile);
};

}  // namespace qel
