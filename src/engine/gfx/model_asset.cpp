/*
 * Turns a glTF file into engine assets in two stages. Import parses the model to find the files it
 * needs, packs them with the settings and the source, and announces what the asset will provide.
 * ModelBuilder unpacks those bytes, parses the model again and creates the objects. Both stages
 * walk textures, materials and meshes in the same order and apply the same settings and paths, so
 * a change to one stage usually needs its match in the other.
 */
#include "engine/gfx/model_asset.h"

#include "engine/assets/asset_path.h"
#include "engine/base/bytes.h"
#include "engine/gfx/import_settings.h"
#include "engine/gfx/model.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/gfx/texture_asset.h"
#include "engine/reflect/classes.h"

#include <algorithm>
#include <filesystem>

namespace qel {

// Both are empty until another layer assigns them. Calling an empty std::function throws, so each
// call is guarded by a test.
std::function<void(AssetImport&, const Model&)> ModelAnimations::Announce;
std::function<void(AssetBuild&, const Model&, Transform&, const std::vector<Transform*>&)>
    ModelAnimations::Build;

namespace {

constexpr char LitShader[] = "shaders/lit.shader";

// The numbers that stand for these words of the render state; see docs/shaders.md.
constexpr float CullOff = 0, SrcAlpha = 5, OneMinusSrcAlpha = 10;

struct ModelSettings {
    /// From a material's name in the model to a reference that takes its place.
    std::map<std::string, std::string> Materials;
};

template <class T>
T* Resolve(ContentReader& reader, const std::string& reference) {
    // The cast is unchecked and relies on Resolve giving an object of the class it was asked for.
    return static_cast<T*>(reader.Resolve(reference, ClassOf<T>()));
}

// Works on the text alone, without looking at the disk: for the model "cars/red/car.gltf",
// "../wood.png" becomes "cars/wood.png". Announce and MakeTexture both use it, so they arrive at
// the same reference.
std::string PathBeside(std::string_view model, const std::string& file) {
    return (std::filesystem::path(AssetPath::Directory(model)) / file).lexically_normal();
}

void Describe(Material& material, const Model::Surface& surface, const std::vector<Texture*>& textures) {
    ShaderValues& values = material.Values;
    values.SetColor(MainColorId, surface.Color);
    values.SetColor("_EmissionColor", surface.Emission);
    values.SetFloat("_Metallic", surface.Metallic);
    values.SetFloat("_Smoothness", surface.Smoothness);
    if (surface.ColorTexture != -1) values.SetTexture(MainTextureId, textures[surface.ColorTexture]);
    if (surface.NormalTexture != -1) {
        // The texture and the keyword go together: a surface without a normal map sets neither.
        values.SetTexture("_NormalMap", textures[surface.NormalTexture]);
        material.Keywords.Set("_NORMALMAP", true);
    }
    if (surface.IsTwoSided) values.SetFloat("_Cull", CullOff);
    if (surface.AlphaMode == Model::Surface::Cut) {
        values.SetFloat("_Cutoff", surface.Cutoff);
        material.Keywords.Set("_ALPHATEST", true);
        material.QueueOverride = RenderQueue::AlphaTest;
    } else if (surface.AlphaMode == Model::Surface::Blended) {
        // Weighs the surface by its alpha and what lies behind it by the rest: an alpha of 0.25
        // gives a quarter surface and three quarters background.
        values.SetFloat("_SrcBlend", SrcAlpha);
        values.SetFloat("_DstBlend", OneMinusSrcAlpha);
        values.SetFloat("_ZWrite", 0);
        material.QueueOverride = RenderQueue::Transparent;
    }
}

/// Makes the assets in the order in which Import announces them.
class ModelBuilder {
public:
    // Reads in the order in which Import wrote. The views in files point into packed, which need
    // not outlive this constructor, because the settings and the model hold strings of their own.
    explicit ModelBuilder(std::string_view packed) {
        ByteReader reader(packed);
        _settings = ParseImportSettings<ModelSettings>(reader.ReadSized());
        const std::string source(reader.ReadSized());
        std::map<std::string_view, std::string_view> files;
        while (reader.Remaining() > 0) {
            const std::string_view path = reader.ReadSized();
            files[path] = reader.ReadSized();
        }
        _model = Model::FromGltf(source, [&](const std::string& path) {
            return files.contains(path) ? std::optional<std::string>(files[path]) : std::nullopt;
        });
        for (Model::Picture& picture : _model.Textures) {
            // Pictures in separate files get an entry too, so that a position in _pixels means the
            // same as in the model's list.
            _pixels.push_back(ToRawData(picture.Image, TextureFormat::RGBA32));
            // Width and Height stay, as MakeTexture still needs them.
            picture.Image.Pixels = {};
        }
    }

    // Good for one call, since it moves the pixels and the mesh data out. Textures come before the
    // materials that point to them, and materials and meshes before the renderers.
    void operator()(AssetBuild& build) {
        SceneObject& root = SceneObject::CreateDetached("");
        build.Add(root);
        for (size_t i = 0; i < _pixels.size(); ++i) _textures.push_back(MakeTexture(build, i));
        for (const Model::Surface& surface : _model.Materials)
            _materials.push_back(MakeMaterial(build, surface));
        for (Model::Shape& shape : _model.Meshes) {
            // From here on the vertices live in the Mesh and the Data in _model is moved-from,
            // which is why AddRenderer asks the Mesh for its blend shapes.
            Mesh& mesh = *_meshes.emplace_back(&build.Create<Mesh>(std::move(shape.Data)));
            // Captures the mesh itself and not its slot in _meshes, so the list may grow before
            // the upload runs.
            build.AddUpload([&mesh] { mesh.Prepare(); });
        }
        for (const Model::Node& node : _model.Nodes) MakeNode(node, root.GetTransform());
        // A second pass, because a node may name bones that come later in the list.
        for (size_t i = 0; i < _nodes.size(); ++i) AddRenderer(_model.Nodes[i], _nodes[i]->GetSceneObject());
        if (ModelAnimations::Build && !_model.Animations.empty())
            ModelAnimations::Build(build, _model, root.GetTransform(), _nodes);
    }

private:
    Texture* MakeTexture(AssetBuild& build, size_t index) {
        const Model::Picture& picture = _model.Textures[index];
        // A picture with its own file is a separate asset, and the wrap and filter given in the
        // model are not applied to it.
        if (!picture.File.empty()) return Resolve<Texture2D>(build, PathBeside(build.Path(), picture.File));
        auto& texture = build.Create<Texture2D>(picture.Image.Width, picture.Image.Height,
                                                TextureFormat::RGBA32, true, std::move(_pixels[index]));
        texture.Wrap = picture.Wrap;
        texture.Filter = picture.Filter;
        AddUpload(build, texture, false);
        return &texture;
    }

    Material* MakeMaterial(AssetBuild& build, const Model::Surface& surface) const {
        const auto replacement = _settings.Materials.find(surface.Name);
        // A replacement is used as it is; nothing of the model's surface is written to it.
        if (replacement != _settings.Materials.end()) return Resolve<Material>(build, replacement->second);
        auto& material = build.Create<Material>(Resolve<Shader>(build, LitShader));
        Describe(material, surface, _textures);
        return &material;
    }

    void MakeNode(const Model::Node& node, Transform& root) {
        Transform& transform = SceneObject::CreateDetached(node.Name).GetTransform();
        // Parents come first in the list, so _nodes already holds the parent.
        transform.SetParent(node.Parent == -1 ? &root : _nodes[node.Parent], false);
        transform.SetLocalPosition(node.Position);
        transform.SetLocalRotation(node.Rotation);
        transform.SetLocalScale(node.Scale);
        _nodes.push_back(&transform);
    }

    void AddRenderer(const Model::Node& node, SceneObject& object) const {
        if (node.Mesh == -1) return;
        Mesh* mesh = _meshes[node.Mesh];
        // A mesh with blend shapes gets the skinned renderer even without bones; RootBone is then
        // not assigned.
        if (node.Bones.empty() && mesh->Data().BlendShapes.empty()) {
            object.AddComponent<MeshFilter>().SharedMesh = mesh;
            object.AddComponent<MeshRenderer>();
        } else {
            auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
            renderer.SharedMesh = mesh;
            renderer.BlendShapeWeights = node.BlendShapeWeights;
            for (const int bone : node.Bones) renderer.Bones.emplace_back(_nodes[bone]);
            // As parents precede their children, the lowest position cannot lie below another bone
            // of the list: bones 7, 4 and 9 give node 4.
            if (!node.Bones.empty()) renderer.RootBone = _nodes[std::ranges::min(node.Bones)];
        }
        // Needs the renderer added above, of whichever kind. The materials follow the order of the
        // sub-meshes.
        for (const int material : _model.Meshes[node.Mesh].Materials)
            object.GetComponent<Renderer>()->SharedMaterials.emplace_back(_materials[material]);
    }

    ModelSettings _settings;
    Model _model;
    std::vector<std::string> _pixels;
    std::vector<Texture*> _textures;
    std::vector<Material*> _materials;
    std::vector<Mesh*> _meshes;
    // Leaves out the root, so that positions match those in Model::Nodes.
    std::vector<Transform*> _nodes;
};

// Takes the settings by value because it uses them up: each material found in the model removes
// its entry.
void Announce(AssetImport& import, const Model& model, ModelSettings settings) {
    import.Provides(ClassOf<SceneObject>());
    import.ProvidesComponent(ClassOf<Transform>());
    for (const Model::Picture& picture : model.Textures) {
        if (picture.File.empty())
            import.Provides(ClassOf<Texture2D>(), picture.Name);
        else
            Resolve<Texture2D>(import, PathBeside(import.Path, picture.File));
    }
    for (const Model::Surface& surface : model.Materials) {
        if (const auto replacement = settings.Materials.extract(surface.Name)) {
            Resolve<Material>(import, replacement.mapped());
        } else {
            Resolve<Shader>(import, LitShader);
            import.Provides(ClassOf<Material>(), surface.Name);
        }
    }
    // What is left names no material of the model. A replacement for "Paint" in a model whose sole
    // material is "Body" ends here.
    if (!settings.Materials.empty())
        throw Failure("it has no material '{}' to replace", settings.Materials.begin()->first);
    for (const Model::Shape& shape : model.Meshes) import.Provides(ClassOf<Mesh>(), shape.Name);
    if (ModelAnimations::Announce && !model.Animations.empty()) ModelAnimations::Announce(import, model);
}

/// Packs the settings, the source, and then the path and the bytes of each of its buffers' files.
void Import(AssetImport& import) {
    const std::string settings = ReadImportSettings(import);
    ByteWriter packed;
    packed.WriteSized(settings);
    packed.WriteSized(import.Bytes);
    // Parsing drives the packing: a file is added at the moment the model asks for it.
    const Model model = Model::FromGltf(import.Bytes, [&](const std::string& path) {
        const std::optional<std::string> file = import.ReadCompanion(path);
        // Path and bytes must stay a pair in this order, as the builder reads them two at a time
        // up to the end.
        packed.WriteSized(path);
        packed.WriteSized(file.value_or(""));
        return file;
    });
    import.Bytes = std::move(packed.Bytes);
    Announce(import, model, ParseImportSettings<ModelSettings>(settings));
}

}  // namespace

void DeclareModelAssets(Classes& classes) {
    classes.Add<ModelSettings>("ModelSettings")
        .WithoutGlobal()
        .Stored<&ModelSettings::Materials>("Materials");
    AssetTypes::Add({{".gltf", ".glb"}, Import, [](std::string bytes) { return ModelBuilder(bytes); }});
}

}  // namespace qel
