/*
 * Converts a parsed glTF file into a Model in the engine's space. Model::FromGltf parses the bytes
 * and runs a Conversion, which fills its model in steps: materials with their textures, meshes,
 * nodes, skins, animations and at last the names. Later steps look up what earlier ones made, so
 * the order in Run matters. Materials and meshes keep the indices of the file, while nodes are
 * numbered anew and found through _nodes. Node placements, bind matrices and animation values are
 * mirrored in x to agree with the mirrored vertices. A Failure ends the conversion without a
 * model.
 */
#include "engine/gfx/gltf_mesh.h"

#include <charconv>
#include <cmath>
#include <set>

namespace qel {
namespace {

/// Gives each thing a name of its own, by which content can refer to it.
template <class T>
void NameApart(std::vector<T>& things, const char* kind) {
    // The first holder keeps its name. A second "leg" at index 1 becomes "leg.1", and "leg.1.1" if
    // that is taken too. An empty name at index 2 of the meshes becomes "mesh2".
    std::set<std::string> taken;
    for (size_t i = 0; i < things.size(); ++i) {
        std::string& name = things[i].Name;
        if (name.empty()) name = fmt::format("{}{}", kind, i);
        while (!taken.insert(name).second) name += fmt::format(".{}", i);
    }
}

// Decodes percent escapes: "my%20skin.png" becomes "my skin.png".
std::string Unescape(std::string_view uri) {
    std::string path;
    for (size_t i = 0; i < uri.size(); ++i) {
        uint8_t byte = 0;
        const char* digits = uri.data() + i + 1;
        // Both digits must lie within the text and both must be hexadecimal. In "%4G" the parse
        // stops after the 4, so the percent sign is kept as an ordinary character.
        const bool isEscape = uri[i] == '%' && i + 2 < uri.size() &&
                              std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2;
        path += isEscape ? static_cast<char>(byte) : uri[i];
        if (isEscape) i += 2;
    }
    return path;
}

/// `absent` stands in for an empty list.
template <class T>
T FromNumbers(const std::vector<double>& numbers, T absent) {
    // T must consist of floats alone, since its size gives the count of numbers and the copy below
    // writes straight into it.
    if (numbers.empty()) return absent;
    if (numbers.size() != sizeof(T) / sizeof(float))
        throw Failure("it has {} numbers where {} belong", numbers.size(), sizeof(T) / sizeof(float));
    // Checked before the copy narrows to float, which cannot hold larger values.
    if (std::ranges::any_of(numbers,
                            [](double n) { return std::abs(n) > std::numeric_limits<float>::max(); }))
        throw Failure("it holds a number that is not finite");
    std::ranges::copy(numbers, reinterpret_cast<float*>(&absent));
    return absent;
}

void Place(Model::Node& node, const tinygltf::Node& source) {
    Vector3 position = FromNumbers(source.translation, Vector3(0));
    const Vector4 xyzw = FromNumbers(source.rotation, Vector4(0, 0, 0, 1));
    // The file stores x, y, z, w, but the constructor takes w first.
    Quaternion turn(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
    node.Scale = FromNumbers(source.scale, Vector3(1));
    // A matrix takes the place of the three separate parts and is split into them here.
    if (!source.matrix.empty()) {
        const Matrix4x4 matrix = FromNumbers(source.matrix, Matrix4x4(1));
        glm::mat3 axes(matrix);
        position = matrix[3];
        // The columns are the turned and scaled axes, so their lengths are the scale.
        node.Scale = {glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
        // Lengths lose the sign, and a reflection is no rotation, so x takes the minus. For the
        // diagonal (1, 1, -1) the scale becomes (-1, 1, 1) and the axes left over are (-1, 1, -1),
        // a half turn about y.
        if (glm::determinant(axes) < 0) node.Scale.x = -node.Scale.x;
        // An axis scaled to 0 has no direction and cannot be divided, so the unmoved axis stands
        // in.
        for (int i = 0; i < 3; ++i) axes[i] = node.Scale[i] != 0 ? axes[i] / node.Scale[i] : glm::mat3(1)[i];
        turn = glm::quat_cast(axes);
    }
    node.Position = position * GltfMirror;
    // Under a mirror in x, turns about x stay as they are and turns about y and z go the other
    // way. The scale needs no change. Normalizing also takes care of rotations that the file does
    // not store at unit length.
    node.Rotation = glm::normalize(Quaternion(turn.w, turn.x, -turn.y, -turn.z));
}

class Conversion {
public:
    explicit Conversion(GltfFile& file) : _file(file) {}

    Model Run() {
        // All materials must be in place before the first mesh, as MaterialOf puts the default one
        // right behind them.
        for (const tinygltf::Material& material : _file.materials) AddMaterial(material);
        for (const tinygltf::Mesh& mesh : _file.meshes) AddMesh(mesh);
        AddNodes();
        // Skins wait until all nodes are there, since a joint may come after the node that it
        // moves.
        for (size_t i = 0; i < _sources.size(); ++i) AddSkin(_model.Nodes[i], *_sources[i]);
        for (const tinygltf::Animation& animation : _file.animations) AddAnimation(animation);
        // Names come last, when nothing more is added to any of these lists.
        NameApart(_model.Textures, "texture");
        NameApart(_model.Materials, "material");
        NameApart(_model.Meshes, "mesh");
        NameApart(_model.Animations, "animation");
        // The model is moved out, so a Conversion can run only once.
        return std::move(_model);
    }

private:
    /// An image becomes one texture, with the sampler of its first use.
    int TextureOf(int index) {
        if (index == -1) return -1;
        const tinygltf::Texture& texture = GltfFile::At(_file.textures, index, "texture");
        const tinygltf::Image& image = GltfFile::At(_file.images, texture.source, "image");
        // The key is the image, not the texture. The index is taken before the picture is
        // appended, so it is the place where the picture will stand.
        const auto [place, isNew] = _textures.try_emplace(texture.source, _model.Textures.size());
        if (!isNew) return place->second;

        Model::Picture& picture =
            _model.Textures.emplace_back(Model::Picture{image.name, Unescape(image.uri)});
        // Only an image without a path is decoded here; for the others File keeps the path.
        if (picture.File.empty()) picture.Image = Image::Decode(_file.EncodedImage(image));
        if (texture.sampler == -1) return place->second;
        const tinygltf::Sampler& sampler = GltfFile::At(_file.samplers, texture.sampler, "sampler");
        if (sampler.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) picture.Wrap = TextureWrap::Clamp;
        if (sampler.wrapS == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT) picture.Wrap = TextureWrap::Mirror;
        if (sampler.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR)
            picture.Filter = FilterMode::Trilinear;
        // Tested after the trilinear case, so a sampler that asks for both ends up with Point.
        if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) picture.Filter = FilterMode::Point;
        return place->second;
    }

    void AddMaterial(const tinygltf::Material& material) {
        using Surface = Model::Surface;
        const tinygltf::PbrMetallicRoughness& base = material.pbrMetallicRoughness;
        // The lit shader has no maps for metal, roughness and emission, and the factors that go with such
        // maps are usually 1. Taken alone, they would make everything a glowing metal.
        const bool hasMetalMap = base.metallicRoughnessTexture.index != -1;
        const bool hasEmissionMap = material.emissiveTexture.index != -1;
        const Vector3 emission =
            hasEmissionMap ? Vector3(0) : FromNumbers(material.emissiveFactor, Vector3(0));
        // Smoothness is roughness turned round: 0.25 gives 0.75. Textures are added to the model
        // as TextureOf meets them, so those that no material refers to here are left out.
        _model.Materials.push_back({.Name = material.name,
                                    .Color = ToDisplayColor(FromNumbers(base.baseColorFactor, Vector4(1))),
                                    .Emission = ToDisplayColor({emission, 1}),
                                    .ColorTexture = TextureOf(base.baseColorTexture.index),
                                    .NormalTexture = TextureOf(material.normalTexture.index),
                                    .Metallic = hasMetalMap ? 0 : float(base.metallicFactor),
                                    .Smoothness = float(1 - base.roughnessFactor),
                                    .Cutoff = float(material.alphaCutoff),
                                    .AlphaMode = material.alphaMode == "BLEND"  ? Surface::Blended
                                                 : material.alphaMode == "MASK" ? Surface::Cut
                                                                                : Surface::Opaque,
                                    .IsTwoSided = material.doubleSided});
    }

    /// Primitives without a material share a plain one, which comes after the file's.
    int MaterialOf(const tinygltf::Primitive& primitive) {
        // The index is checked even though the material itself is not needed, so that no sub-mesh
        // refers past the list.
        if (primitive.material != -1) {
            GltfFile::At(_file.materials, primitive.material, "material");
            return primitive.material;
        }
        // With 3 materials in the file, the first call adds the plain one at index 3, and later
        // calls change nothing.
        _model.Materials.resize(_file.materials.size() + 1, {.Name = "default"});
        return static_cast<int>(_file.materials.size());
    }

    void AddMesh(const tinygltf::Mesh& mesh) {
        // Meshes are added in the file's order without gaps, so a node can use the file's mesh
        // index as it is. Materials gets one entry for each sub-mesh, in the same order.
        Model::Shape& shape = _model.Meshes.emplace_back(Model::Shape{mesh.name, ReadGltfMesh(_file, mesh)});
        for (const tinygltf::Primitive& primitive : mesh.primitives)
            shape.Materials.push_back(MaterialOf(primitive));
    }

    void AddNodes() {
        // Without a scene the model has no nodes, and animation channels then find nothing to
        // move.
        if (_file.scenes.empty()) return;
        // defaultScene is -1 when the file names none; the first scene is taken then.
        for (const int root : GltfFile::At(_file.scenes, std::max(_file.defaultScene, 0), "scene").nodes)
            AddNode(root, -1);
        // _sources grows inside this loop, so its size is read anew each time and the walk goes on
        // until no node has children left. Parents therefore always come before their children.
        // The inner loop is not disturbed by the growth, as it runs over a list in the file.
        for (int parent = 0; parent < std::ssize(_sources); ++parent) {
            for (const int child : _sources[parent]->children) AddNode(child, parent);
        }
    }

    void AddNode(int index, int parent) {
        const tinygltf::Node& source = GltfFile::At(_file.nodes, index, "node");
        // Refusing a second visit also ends the walk when nodes are each other's children.
        if (!_nodes.try_emplace(index, _sources.size()).second)
            throw Failure("its node {} is in the scene twice", index);
        // _sources and _model.Nodes grow together; Run relies on equal indices when it adds the
        // skins.
        _sources.push_back(&source);
        Model::Node& node = _model.Nodes.emplace_back(Model::Node{
            source.name.empty() ? fmt::format("node{}", index) : source.name, parent, source.mesh});
        Place(node, source);
        if (source.mesh == -1) return;
        const tinygltf::Mesh& mesh = GltfFile::At(_file.meshes, source.mesh, "mesh");
        // Weights of the node take precedence over those of its mesh. The engine counts in
        // percent: 0.5 becomes 50.
        for (const double weight : source.weights.empty() ? mesh.weights : source.weights)
            node.BlendShapeWeights.push_back(static_cast<float>(weight * 100));
    }

    std::vector<Matrix4x4> BindPoses(const tinygltf::Skin& skin) {
        // Identity matrices are the same after mirroring, so they need no conversion.
        if (skin.inverseBindMatrices == -1) return std::vector(skin.joints.size(), Matrix4x4(1));
        std::vector<Matrix4x4> poses = _file.Read<Matrix4x4>(skin.inverseBindMatrices);
        if (poses.size() < skin.joints.size()) throw Failure("its skin '{}' lacks bind matrices", skin.name);
        // Matrices beyond the number of joints are dropped.
        poses.resize(skin.joints.size());
        const Matrix4x4 mirror = glm::scale(Matrix4x4(1), GltfMirror);
        // The right-hand mirror brings an engine vertex back to glTF's space, and the left-hand
        // one brings the result over again. The mirror is its own inverse.
        for (Matrix4x4& pose : poses) pose = mirror * pose * mirror;
        return poses;
    }

    void AddSkin(Model::Node& node, const tinygltf::Node& source) {
        if (source.skin == -1 || node.Mesh == -1) return;
        const tinygltf::Skin& skin = GltfFile::At(_file.skins, source.skin, "skin");
        for (const int joint : skin.joints) {
            // Tested first, because operator[] would add a missing joint as node 0.
            if (!_nodes.contains(joint)) throw Failure("its joint {} is not in the scene", joint);
            node.Bones.push_back(_nodes[joint]);
        }
        Model::Shape& shape = _model.Meshes[node.Mesh];
        // Bind poses are kept with the mesh, so nodes that share a mesh must agree on them. The
        // exchange stores the new ones and hands back those of an earlier node for the comparison.
        const auto others = std::exchange(shape.Data.BindPoses, BindPoses(skin));
        if (!others.empty() && others != shape.Data.BindPoses)
            throw Failure("its mesh '{}' has skins with different bind matrices", shape.Name);
    }

    void AddAnimation(const tinygltf::Animation& animation) {
        using Track = Model::Motion::Track;
        Model::Motion& motion = _model.Animations.emplace_back(Model::Motion{animation.name});
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            const tinygltf::AnimationSampler& sampler =
                GltfFile::At(animation.samplers, channel.sampler, "animation sampler");
            const auto node = _nodes.find(channel.target_node);
            // Channels of nodes outside the scene, and of pointers that an extension names, move nothing here.
            if (node == _nodes.end()) continue;
            Track track{.Node = node->second};
            const std::string& path = channel.target_path;
            if (path == "translation") {
                track.Target = Track::Position;
            } else if (path == "rotation") {
                track.Target = Track::Rotation, track.Width = 4;
            } else if (path == "scale") {
                track.Target = Track::Scale;
            } else if (path == "weights") {
                // Weights of a node without morph targets move nothing.
                const int mesh = _model.Nodes[node->second].Mesh;
                if (mesh == -1) continue;
                track.Target = Track::Weights;
                // One number for each blend shape at each key.
                track.Width = int(_model.Meshes[mesh].Data.BlendShapes.size());
                // This also keeps a width of 0 from ToEngineSpace, which divides by it.
                if (track.Width == 0) continue;
            } else {
                continue;
            }
            track.Interpolation = sampler.interpolation == "STEP"          ? Track::Step
                                  : sampler.interpolation == "CUBICSPLINE" ? Track::Cubic
                                                                           : Track::Linear;
            for (const double time : _file.Numbers(sampler.input, 1)) {
                // Equal neighbouring times pass; only a step back is refused.
                if (!std::isfinite(time) || (!track.Times.empty() && time < track.Times.back()))
                    throw Failure("its animation '{}' has times that do not rise", animation.name);
                track.Times.push_back(float(time));
            }
            // A cubic key holds an incoming tangent, a value and an outgoing tangent. A cubic
            // rotation with 2 keys thus needs 4 * 3 * 2 = 24 numbers.
            const size_t perKey = size_t(track.Width) * (track.Interpolation == Track::Cubic ? 3 : 1);
            // Weights are stored as single numbers, whatever the count of shapes, so they are read
            // one by one and the total is checked below: 3 shapes and 2 linear keys make 6.
            const std::vector<double> values =
                _file.Numbers(sampler.output, track.Target == Track::Weights ? 1 : track.Width);
            if (values.size() != track.Times.size() * perKey)
                throw Failure("its animation '{}' has {} numbers for {} keys", animation.name, values.size(),
                              track.Times.size());
            track.Values.reserve(values.size());
            for (const double value : values) {
                if (!std::isfinite(value))
                    throw Failure("its animation '{}' holds a number that is not finite", animation.name);
                track.Values.push_back(float(value));
            }
            // Runs after the count is checked, so the values are whole vectors.
            ToEngineSpace(track);
            if (!track.Times.empty()) motion.Tracks.push_back(std::move(track));
        }
    }

    // Applies to keys what Place and AddNode do to a node at rest. Tangents of cubic keys are
    // treated like values, which is right because a change of sign or a factor acts on both alike.
    static void ToEngineSpace(Model::Motion::Track& track) {
        using Track = Model::Motion::Track;
        float* values = track.Values.data();
        const size_t vectors = track.Values.size() / size_t(track.Width);
        for (size_t i = 0; i < vectors; ++i) {
            float* v = values + i * size_t(track.Width);
            if (track.Target == Track::Position) v[0] = -v[0];
            // The order here is x, y, z, w, so these are y and z.
            if (track.Target == Track::Rotation) v[1] = -v[1], v[2] = -v[2];
            if (track.Target == Track::Weights) {
                for (int j = 0; j < track.Width; ++j) v[j] *= 100;
            }
        }
    }

    // Held by reference, and _sources points into its nodes, so the file must outlive the
    // Conversion.
    GltfFile& _file;
    Model _model;
    std::map<int, int> _textures, _nodes;         ///< From the file's images and nodes to the model's.
    std::vector<const tinygltf::Node*> _sources;  ///< For each of the model's nodes.
};

}  // namespace

Model Model::FromGltf(std::string bytes, const FileReader& readFile) {
    GltfFile file(std::move(bytes), readFile);
    return Conversion(file).Run();
}

}  // namespace qel
