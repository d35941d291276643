/*
 * Turns the JSON of single assets, object templates and scenes into live objects, guided by the
 * class declarations. Each format has an import function, which checks the content without making
 * objects, and a decode function, which parses at once and returns the step that builds later.
 * Templates and scenes are first flattened into Nodes, and a Hierarchy then checks those or builds
 * from them. Both ways go through the same Resolve, so a reference that cannot work already fails
 * at import.
 */
#include "engine/assets/object_content.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "engine/world/scene_object.h"

#include <algorithm>
#include <set>

namespace qel {
namespace {

/// A JSON object with a "Class" and that class's stored fields.
struct Instance {
    const ClassInfo* Class;
    Json Fields;
};

/// One scene object of a file.
struct Node {
    std::string Name;
    std::string Path;  ///< As references inside the file spell it.
    std::optional<size_t> Parent;
    Json Fields;
    std::vector<Instance> Components;  ///< The transform comes first.
};

/// Parents come before their children.
using Nodes = std::vector<Node>;

Json ParseFile(std::string bytes) {
    return Json::Parse(Text::DecodeFile(std::move(bytes)));
}

// The members that are left over still get checked: as stored fields by CheckFields, or by
// ReadScene, which accepts none.
Json MembersExcept(const Json& json, const std::set<std::string_view>& names) {
    if (!json.IsObject()) detail::ThrowBadContent("an object", json);
    Json::Object members;
    for (const auto& member : json.Members()) {
        if (!names.contains(member.first)) members.push_back(member);
    }
    return members;
}

// An absent member passes as an empty list, but any other type is an error. The result refers into
// `json`, which has to outlive it.
const Json::Array& ListIn(const Json& json, const char* name) {
    if (!json[name].IsNull() && !json[name].IsArray())
        detail::ThrowBadContent(fmt::format("an array for \"{}\"", name), json[name]);
    return json[name].Elements();
}

Instance ReadInstance(const Json& json, bool isComponent) {
    // Comes first because it rejects anything that is not an object.
    Json fields = MembersExcept(json, {"Class"});
    const std::string* name = json["Class"].AsString();
    if (!name) detail::ThrowBadContent("an object with a \"Class\"", json);
    const ClassInfo* type = ClassInfo::Find(*name);
    // A class without a Factory cannot be made. The last test keeps the two uses apart: a
    // component cannot be an asset file of its own, nor can another class stand in a "Components"
    // list.
    if (!type || !type->Factory || type->IsA(ClassOf<Component>()) != isComponent)
        throw Failure("there is no {} '{}' that content can make", isComponent ? "component" : "asset",
                      *name);
    return {type, std::move(fields)};
}

/// Puts the object's path in front of what `action` throws.
template <class Action>
void At(const Node& node, Action action) {
    try {
        action();
    } catch (const Failure& failure) {
        throw Failure("object '{}': {}", node.Path, failure.what());
    }
}

/// Without a `parentPath`, it is the root of a template, which takes its name from the file.
void ReadNode(const Json& json, std::optional<size_t> parent, const std::optional<std::string>& parentPath,
              Nodes& nodes) {
    const std::string* name = json["Name"].AsString();
    if (parentPath && !name) detail::ThrowBadContent("an object with a \"Name\"", json);
    // The root of a template has the path "/", yet hands "" down, so that its child Arm becomes
    // "/Arm" and not "//Arm", and a Hand below that "/Arm/Hand". The roots of a scene get "" as
    // their parent's path and so begin at "/Name".
    const std::string path = parentPath ? *parentPath + '/' + *name : "";
    Node node{.Name = parentPath ? *name : "", .Path = parentPath ? path : "/", .Parent = parent};
    const Json::Array* children = nullptr;
    // Covers this object's own content only. The children are read outside of it, or a failure
    // deep down would collect the path of every ancestor.
    At(node, [&] {
        node.Fields = MembersExcept(json, {"Name", "Transform", "Components", "Children"});
        node.Components.push_back(
            {&ClassOf<Transform>(), json["Transform"].IsNull() ? Json::Object() : json["Transform"]});
        for (const Json& component : ListIn(json, "Components"))
            node.Components.push_back(ReadInstance(component, true));
        children = &ListIn(json, "Children");
    });
    // The parent is kept as an index, since the vector may move its nodes as it grows.
    const size_t index = nodes.size();
    nodes.push_back(std::move(node));
    for (const Json& child : *children) ReadNode(child, index, path, nodes);
}

Nodes ReadTemplate(std::string bytes) {
    Nodes nodes;
    ReadNode(ParseFile(std::move(bytes)), std::nullopt, std::nullopt, nodes);
    return nodes;
}

Nodes ReadScene(std::string bytes) {
    const Json json = ParseFile(std::move(bytes));
    // A scene has no class whose fields could be checked, so whatever stands beside "Objects" is
    // refused here.
    if (const Json others = MembersExcept(json, {"Objects"}); !others.Members().empty())
        throw Failure("a scene has no field '{}'", others.Members().front().first);
    Nodes nodes;
    for (const Json& root : ListIn(json, "Objects")) ReadNode(root, std::nullopt, "", nodes);
    return nodes;
}

/// Resolves the references that begin with "/" inside the file, and leaves the others to `outside`.
class Hierarchy final : public ContentReader {
public:
    // Keeps references to both arguments, so they must outlive it. One Hierarchy serves for one
    // Build, because _objects is filled in step with _nodes and is not cleared.
    Hierarchy(const Nodes& nodes, ContentReader& outside) : _nodes(nodes), _outside(outside) {}

    // Makes no objects. Resolve then finds _objects empty and gives null for a reference inside
    // the file that is valid.
    void Check() {
        for (const Node& node : _nodes) {
            At(node, [&] {
                CheckFields(ClassOf<SceneObject>(), node.Fields, *this);
                for (const auto& [type, fields] : node.Components) CheckFields(*type, fields, *this);
            });
        }
    }

    /// Gives the roots. A failure leaves nothing behind.
    std::vector<SceneObject*> Build() {
        std::vector<SceneObject*> roots;
        try {
            for (const Node& node : _nodes) {
                // The parent is already in _objects, because parents come before their children in
                // _nodes.
                SceneObject& object = *_objects.emplace_back(&SceneObject::CreateDetached(node.Name));
                node.Parent ? object.GetTransform().SetParent(&_objects[*node.Parent]->GetTransform(), false)
                            : roots.push_back(&object);
                // Starts at 1 because the transform, component 0, comes with the object.
                for (size_t i = 1; i < node.Components.size(); ++i)
                    object.AddComponent(*node.Components[i].Class);
            }
            // Fields wait until every object and component exists, so that a reference may point
            // forward, backward or to its own object.
            for (size_t i = 0; i < _nodes.size(); ++i) At(_nodes[i], [&] { Fill(*_objects[i], _nodes[i]); });
        } catch (const std::exception&) {
            for (SceneObject* root : roots) DestroyNow(root);
            throw;
        }
        return roots;
    }

    Object* Resolve(const Json& reference, const ClassInfo& expected) override {
        const std::string* path = reference.AsString();
        if (!path || !path->starts_with('/')) return _outside.Resolve(reference, expected);
        const size_t index = IndexOf(*path);
        SceneObject* object = _objects.empty() ? nullptr : _objects[index];
        // True when the field takes a SceneObject or one of its base classes. Any other class is
        // looked for among the components.
        if (ClassOf<SceneObject>().IsA(expected)) return object;
        const auto fits = [&](const Instance& component) { return component.Class->IsA(expected); };
        // Asks the file's content and not the live object, so that Check and Build refuse the same
        // references.
        if (std::ranges::none_of(_nodes[index].Components, fits))
            throw Failure("'{}' has no {}", *path, expected.Name);
        return object ? object->GetComponent(expected) : nullptr;
    }

private:
    void Fill(SceneObject& object, const Node& node) {
        LoadFields(object, node.Fields, *this);
        // Relies on Build having added the components in the order of the node, with the transform
        // first.
        for (size_t i = 0; i < node.Components.size(); ++i)
            LoadFields(*object.Components()[i], node.Components[i].Fields, *this);
    }

    size_t IndexOf(const std::string& path) {
        if (_indices.empty()) {
            // The first of several equal paths wins: with two siblings named Arm, "/Arm" means the
            // earlier one. The keys are views of the paths in _nodes, which must stay as they are
            // meanwhile.
            for (size_t i = 0; i < _nodes.size(); ++i) _indices.try_emplace(_nodes[i].Path, i);
        }
        const auto found = _indices.find(path);
        if (found == _indices.end()) throw Failure("there is no object '{}' in this file", path);
        return found->second;
    }

    const Nodes& _nodes;
    ContentReader& _outside;
    std::unordered_map<std::string_view, size_t> _indices;
    std::vector<SceneObject*> _objects;
};

void ImportFields(AssetImport& import) {
    const auto [type, fields] = ReadInstance(ParseFile(import.Bytes), false);
    import.Provides(*type);
    CheckFields(*type, fields, import);
}

AssetType::Finish DecodeFields(std::string bytes) {
    return [instance = ReadInstance(ParseFile(std::move(bytes)), false)](AssetBuild& build) {
        Object& asset = instance.Class->Create();
        build.Add(asset);
        LoadFields(asset, instance.Fields, build);
    };
}

void ImportTemplate(AssetImport& import) {
    const Nodes nodes = ReadTemplate(import.Bytes);
    import.Provides(ClassOf<SceneObject>());
    // Only the root's components are announced, not those of its children. The front exists, since
    // ReadNode either adds the root or throws.
    for (const Instance& component : nodes.front().Components) import.ProvidesComponent(*component.Class);
    Hierarchy(nodes, import).Check();
}

AssetType::Finish DecodeTemplate(std::string bytes) {
    return [nodes = ReadTemplate(std::move(bytes))](AssetBuild& build) {
        // A template has exactly one root, so the front is the whole hierarchy.
        build.Add(*Hierarchy(nodes, build).Build().front());
    };
}

void ImportScene(AssetImport& import) {
    import.Provides(ClassOf<SceneAsset>());
    // The temporary nodes live until the end of this statement, which is long enough for the
    // reference that Hierarchy keeps.
    Hierarchy(ReadScene(import.Bytes), import).Check();
}

AssetType::Finish DecodeScene(std::string bytes) {
    // Unlike a template, a scene is not built here: the asset gets a function that builds its
    // objects anew on each call, with a fresh Hierarchy. The nodes move into that function, so
    // this step can run only once.
    return [nodes = ReadScene(std::move(bytes))](AssetBuild& build) mutable {
        build.Create<SceneAsset>(build.Path(),
                                 [nodes = std::move(nodes), references = build.KeepReferences()] {
                                     return Hierarchy(nodes, *references).Build();
                                 });
    };
}

}  // namespace

AssetType FieldsAssetType() {
    return {{".asset"}, ImportFields, DecodeFields};
}

AssetType TemplateAssetType() {
    return {{".object"}, ImportTemplate, DecodeTemplate};
}

AssetType SceneAssetType() {
    return {{".scene"}, ImportScene, DecodeScene};
}

}  // namespace qel
