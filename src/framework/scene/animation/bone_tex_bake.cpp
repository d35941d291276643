/*
 * Bakes a glTF model's skeletal clips into a float texture of bone matrices and rebuilds the
 * player object from the result. Import reads the settings and the model, has BoneTexBake::Of
 * sample each clip pose by pose, and replaces the asset's bytes with what Pack writes. Decode
 * reverses that with Unpack, parses the model again for its meshes, lets FillFrames recover the
 * frame matrices from the texels, and returns a function that creates the objects. Pack and Unpack
 * must agree field by field, and Of and FillFrames must agree on the frame count and the texel
 * layout.
 */
#include "framework/scene/animation/bone_tex_bake.h"

#include "engine/assets/asset_path.h"
#include "engine/base/bytes.h"
#include "engine/base/failure.h"
#include "engine/base/md5.h"
#include "engine/gfx/import_settings.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/gfx/shader.h"
#include "engine/gfx/texture_asset.h"
#include "framework/scene/animation/bone_tex_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace qel {
namespace {

using Track = Model::Motion::Track;

// Import declares this path and Decode resolves it, so both must go on using the same constant.
constexpr char SkinningShader[] = "shaders/bone_tex_skinning.shader";
constexpr int32_t TextureWidth = 1024;

// A node's local transform: it starts at the rest pose, and tracks then overwrite the parts they
// drive.
struct Pose {
    Vector3 Position, Scale;
    Quaternion Rotation;
};

/// A track's value at `time`, `width` numbers, as glTF interpolates them.
void Evaluate(const Track& track, float time, float* out) {
    const size_t width = size_t(track.Width), keys = track.Times.size();
    const bool cubic = track.Interpolation == Track::Cubic;
    // A cubic key stores three groups of `width` numbers: the incoming slope, the value and the
    // outgoing slope. With width 3, the value of key 2 therefore begins at 2 * 3 * 3 + 3 = 21.
    const auto value = [&](size_t key, size_t i) {
        return track.Values[key * width * (cubic ? 3 : 1) + (cubic ? width : 0) + i];
    };
    // The index of the first key later than `time`. With keys at 0, 0.5 and 1, a time of 0.5 gives
    // 2, so the blend runs from key 1 to key 2 with t = 0.
    const auto after =
        size_t(std::upper_bound(track.Times.begin(), track.Times.end(), time) - track.Times.begin());
    // Before the first key its value holds, and from the last key on the last value holds. The
    // track needs at least one key, since key 0 is read even here.
    if (after == 0 || after >= keys || track.Interpolation == Track::Step) {
        const size_t key = after == 0 ? 0 : after - 1;
        for (size_t i = 0; i < width; ++i) out[i] = value(key, i);
        return;
    }
    const size_t a = after - 1, b = after;
    const float span = track.Times[b] - track.Times[a];
    const float t = span > 0 ? (time - track.Times[a]) / span : 1;
    if (!cubic) {
        float sign = 1;
        // A quaternion and its negation are the same rotation, so the second key is flipped when
        // the two point apart; otherwise the blend would go the long way round. The result is not
        // of unit length, and Globals normalizes it.
        if (track.Target == Track::Rotation) {
            float dot = 0;
            for (size_t i = 0; i < 4; ++i) dot += value(a, i) * value(b, i);
            sign = dot < 0 ? -1 : 1;
        }
        for (size_t i = 0; i < width; ++i) out[i] = value(a, i) + (sign * value(b, i) - value(a, i)) * t;
        return;
    }
    // Hermite blending: the four factors weigh the two values and the two slopes. Slopes are per
    // second, hence the multiplication by the span between the keys.
    const float t2 = t * t, t3 = t2 * t;
    for (size_t i = 0; i < width; ++i) {
        const float outSlope = track.Values[a * width * 3 + 2 * width + i];
        const float inSlope = track.Values[b * width * 3 + i];
        out[i] = (2 * t3 - 3 * t2 + 1) * value(a, i) + (t3 - 2 * t2 + t) * span * outSlope +
                 (-2 * t3 + 3 * t2) * value(b, i) + (t3 - t2) * span * inSlope;
    }
}

// Poses the whole model at `time` and returns one matrix per node in the space of the model's
// root. Nodes without a track keep their rest pose.
std::vector<Matrix4x4> Globals(const Model& model, const Model::Motion& motion, float time) {
    std::vector<Pose> poses;
    for (const Model::Node& node : model.Nodes) poses.push_back({node.Position, node.Scale, node.Rotation});
    for (const Track& track : motion.Tracks) {
        float v[4] = {};
        // Morph weights move no node, and a track of them may be wider than the four numbers `v`
        // holds, so it must be skipped before Evaluate writes.
        if (track.Target == Track::Weights) continue;
        Evaluate(track, time, v);
        Pose& pose = poses[size_t(track.Node)];
        if (track.Target == Track::Position) pose.Position = {v[0], v[1], v[2]};
        if (track.Target == Track::Scale) pose.Scale = {v[0], v[1], v[2]};
        // The track stores x, y, z, w, while the constructor takes w first.
        if (track.Target == Track::Rotation)
            pose.Rotation = glm::normalize(Quaternion(v[3], v[0], v[1], v[2]));
    }
    std::vector<Matrix4x4> globals;
    for (size_t i = 0; i < model.Nodes.size(); ++i) {
        const Pose& pose = poses[i];
        const Matrix4x4 local = glm::translate(Matrix4x4(1), pose.Position) * glm::mat4_cast(pose.Rotation) *
                                glm::scale(Matrix4x4(1), pose.Scale);
        const int parent = model.Nodes[i].Parent;
        // The parent's global matrix must already be in the list, so this relies on parents
        // standing before their children in the model's nodes.
        globals.push_back(parent == -1 ? local : globals[size_t(parent)] * local);
    }
    return globals;
}

/// The settings, the model's source, its companions, and then the bake.
struct Packed {
    std::string Settings, Source;
    // Keyed by the path as the model itself spells it, because ReadModel is asked for that same
    // spelling.
    std::map<std::string, std::string> Files;
    BoneTexBake Bake;
    std::string Guid;

    // Parses the model from the packed bytes alone, so decoding needs no access to the source
    // files.
    qel::Model ReadModel() const {
        return Model::FromGltf(Source, [&](const std::string& path) {
            const auto found = Files.find(path);
            return found != Files.end() ? std::optional<std::string>(found->second) : std::nullopt;
        });
    }
};

// Column by column, as ReadMatrix expects.
void WriteMatrix(ByteWriter& writer, const Matrix4x4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) writer.Write(m[c][r]);
}

// Names each part, so the stored order x, y, z, w does not depend on how the math library lays a
// quaternion out in memory.
void WriteQuaternion(ByteWriter& writer, const Quaternion& q) {
    writer.Write(q.x), writer.Write(q.y), writer.Write(q.z), writer.Write(q.w);
}

Quaternion ReadQuaternion(ByteReader& reader) {
    Quaternion q;
    q.x = reader.Read<float>(), q.y = reader.Read<float>(), q.z = reader.Read<float>(),
    q.w = reader.Read<float>();
    return q;
}

Matrix4x4 ReadMatrix(ByteReader& reader) {
    Matrix4x4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m[c][r] = reader.Read<float>();
    return m;
}

// Writes a flat stream without tags: each list is preceded by its count and each string by its
// size. A field added or moved here must be added or moved in Unpack too, or everything after it
// is misread. Frame matrices are left out, since FillFrames recovers them from the texels.
std::string Pack(const Packed& packed) {
    ByteWriter writer;
    writer.WriteSized(packed.Settings);
    writer.WriteSized(packed.Source);
    writer.Write(uint32_t(packed.Files.size()));
    for (const auto& [path, bytes] : packed.Files) {
        writer.WriteSized(path);
        writer.WriteSized(bytes);
    }
    writer.WriteSized(packed.Guid);
    const BoneTexBake& bake = packed.Bake;
    writer.Write(bake.SkinnedNode);
    writer.Write(bake.RootBone);
    writer.Write(uint32_t(bake.LodMeshes.size()));
    for (const int32_t node : bake.LodMeshes) writer.Write(node);
    writer.Write(bake.ChainLength);
    writer.Write(bake.Width);
    writer.Write(bake.Height);
    writer.Write(bake.Box.center.x), writer.Write(bake.Box.center.y), writer.Write(bake.Box.center.z);
    writer.Write(bake.Box.extents.x), writer.Write(bake.Box.extents.y), writer.Write(bake.Box.extents.z);
    writer.Write(uint32_t(bake.Bones.size()));
    for (const BoneTexBone& bone : bake.Bones) {
        writer.WriteSized(bone.name);
        writer.WriteSized(bone.guid);
        writer.Write(bone.parentBoneIndex);
        writer.Write(uint8_t(bone.isExposed));
        WriteMatrix(writer, bone.bindpose);
        WriteMatrix(writer, bone.transform);
    }
    writer.Write(uint32_t(bake.Clips.size()));
    for (const BoneTexClip& clip : bake.Clips) {
        writer.WriteSized(clip.name);
        writer.Write(clip.length);
        writer.Write(clip.fps);
        writer.Write(int32_t(clip.wrapMode));
        writer.Write(clip.pixelSegmentation);
        writer.Write(uint32_t(clip.events.size()));
        for (const BoneTexAnimEvent& event : clip.events)
            writer.Write(event.frameIndex), writer.Write(event.eventId);
        writer.Write(uint8_t(clip.rootMotionEnabled));
        // Only clips with root motion have frames at this point; for the others the count is zero.
        writer.Write(uint32_t(clip.frames.size()));
        for (const BoneTexFrame& frame : clip.frames) {
            WriteQuaternion(writer, frame.rootMotionDeltaPositionQ);
            writer.Write(frame.rootMotionDeltaPositionL);
            WriteQuaternion(writer, frame.rootMotionDeltaRotation);
        }
    }
    writer.WriteSized(std::string_view(reinterpret_cast<const char*>(bake.Texels.data()),
                                       bake.Texels.size() * sizeof(float)));
    // The bytes are a member of the writer, which a plain return would copy.
    return std::move(writer.Bytes);
}

Packed Unpack(std::string_view bytes) {
    ByteReader reader(bytes);
    Packed packed;
    packed.Settings = reader.ReadSized();
    packed.Source = reader.ReadSized();
    // The count is read once, as the loop starts, and the entries follow it directly in the
    // stream.
    for (uint32_t i = reader.Read<uint32_t>(); i > 0; --i) {
        const std::string path(reader.ReadSized());
        packed.Files[path] = reader.ReadSized();
    }
    packed.Guid = reader.ReadSized();
    BoneTexBake& bake = packed.Bake;
    bake.SkinnedNode = reader.Read<int32_t>();
    bake.RootBone = reader.Read<int32_t>();
    for (uint32_t i = reader.Read<uint32_t>(); i > 0; --i) bake.LodMeshes.push_back(reader.Read<int32_t>());
    bake.ChainLength = reader.Read<int32_t>();
    bake.Width = reader.Read<int32_t>();
    bake.Height = reader.Read<int32_t>();
    for (int i = 0; i < 3; ++i) bake.Box.center[i] = reader.Read<float>();
    for (int i = 0; i < 3; ++i) bake.Box.extents[i] = reader.Read<float>();
    for (uint32_t i = reader.Read<uint32_t>(); i > 0; --i) {
        BoneTexBone& bone = bake.Bones.emplace_back();
        bone.name = reader.ReadSized();
        bone.guid = reader.ReadSized();
        bone.parentBoneIndex = reader.Read<int32_t>();
        bone.isExposed = reader.Read<uint8_t>() != 0;
        bone.bindpose = ReadMatrix(reader);
        bone.transform = ReadMatrix(reader);
    }
    for (uint32_t i = reader.Read<uint32_t>(); i > 0; --i) {
        BoneTexClip& clip = bake.Clips.emplace_back();
        clip.name = reader.ReadSized();
        clip.length = reader.Read<float>();
        clip.fps = reader.Read<int32_t>();
        clip.wrapMode = BoneTexWrapMode(reader.Read<int32_t>());
        clip.pixelSegmentation = reader.Read<int32_t>();
        for (uint32_t e = reader.Read<uint32_t>(); e > 0; --e) {
            BoneTexAnimEvent& event = clip.events.emplace_back();
            event.frameIndex = reader.Read<int32_t>();
            event.eventId = reader.Read<int32_t>();
        }
        clip.rootMotionEnabled = reader.Read<uint8_t>() != 0;
        for (uint32_t f = reader.Read<uint32_t>(); f > 0; --f) {
            BoneTexFrame& frame = clip.frames.emplace_back();
            frame.rootMotionDeltaPositionQ = ReadQuaternion(reader);
            frame.rootMotionDeltaPositionL = reader.Read<float>();
            frame.rootMotionDeltaRotation = ReadQuaternion(reader);
        }
    }
    // Also rejects a bake without bones, as no index fits an empty list.
    if (bake.RootBone < 0 || bake.RootBone >= std::ssize(bake.Bones))
        throw Failure("its root bone {} is not among its {} bones", bake.RootBone, bake.Bones.size());
    const std::string_view texels = reader.ReadSized();
    // Each texel is four floats, 16 bytes: 1024 by 2 texels must come to 32768 bytes. This lets
    // the texture be created from the stored width and height.
    if (texels.size() != size_t(bake.Width) * size_t(bake.Height) * 4 * sizeof(float))
        throw Failure("its bone texture has {} bytes for {} by {} texels", texels.size(), bake.Width,
                      bake.Height);
    bake.Texels.resize(texels.size() / sizeof(float));
    // Copied rather than reinterpreted, since a position inside the byte stream need not be
    // aligned for floats.
    std::memcpy(bake.Texels.data(), texels.data(), texels.size());
    return packed;
}

// Turns the settings file into a self-contained bake. The asset's bytes are the settings on entry
// and the packed stream on return; a missing model or an impossible setting throws.
void Import(AssetImport& import) {
    Packed packed;
    packed.Settings = import.Bytes;
    const auto settings = ParseImportSettings<BoneTexBakeSettings>(packed.Settings);
    if (settings.Model.empty()) throw Failure("it names no \"Model\" to bake");
    const std::optional<std::string> source = import.ReadCompanion(settings.Model);
    if (!source) throw Failure("it has no model '{}'", settings.Model);
    packed.Source = *source;
    const std::string modelDirectory = std::filesystem::path(settings.Model).parent_path();
    const Model model = Model::FromGltf(*source, [&](const std::string& path) {
        // The model names its companions relative to itself, so its directory is put in front for
        // reading. For "chars/hero.gltf", the path "../tex/a.bin" is read as "tex/a.bin" but
        // stored under "../tex/a.bin".
        const std::string relative = (std::filesystem::path(modelDirectory) / path).lexically_normal();
        std::optional<std::string> file = import.ReadCompanion(relative);
        packed.Files[path] = file.value_or("");
        return file;
    });
    packed.Bake = BoneTexBake::Of(model, settings);
    packed.Guid = Md5::ToHex(Md5::Of(packed.Settings + packed.Source));
    import.Bytes = Pack(packed);

    import.Provides(ClassOf<SceneObject>());
    import.ProvidesComponent(ClassOf<Transform>());
    import.ProvidesComponent(ClassOf<BoneTexPlayerComponent>());
    import.Provides(ClassOf<BoneTexAnimation>(), "animation");
    import.Provides(ClassOf<Texture2D>(), "bones");
    import.Provides(ClassOf<Mesh>(), "mesh");
    // Names count from one: two meshes give "lod1" and "lod2", in the order of the settings.
    for (size_t i = 1; i <= packed.Bake.LodMeshes.size(); ++i)
        import.Provides(ClassOf<Mesh>(), fmt::format("lod{}", i));
    import.Resolve(Json(SkinningShader), ClassOf<Shader>());
    import.Provides(ClassOf<Material>(), "material");
}

// Does the parsing and copying up front and leaves only the creation of objects to the returned
// function. That function moves the clips and meshes out of the shared data, so only its first
// call gets them whole.
AssetType::Finish Decode(std::string bytes) {
    auto packed = std::make_shared<Packed>(Unpack(bytes));
    auto settings =
        std::make_shared<BoneTexBakeSettings>(ParseImportSettings<BoneTexBakeSettings>(packed->Settings));
    const Model model = packed->ReadModel();
    const int node = packed->Bake.SkinnedNode;
    // The indices come from the stream while the model is parsed afresh, so they are checked
    // before use. LodMesh below relies on this check too, as it indexes the skinned node and its
    // mesh directly.
    if (node < 0 || node >= std::ssize(model.Nodes) || model.Nodes[size_t(node)].Mesh == -1)
        throw Failure("its baked mesh is missing from the model");
    auto mesh = std::make_shared<MeshData>(model.Meshes[size_t(model.Nodes[size_t(node)].Mesh)].Data);
    auto lods = std::make_shared<std::vector<MeshData>>();
    for (const int32_t lod : packed->Bake.LodMeshes) {
        if (lod < 0 || lod >= std::ssize(model.Meshes)) throw Failure("its level-of-detail mesh is missing");
        // LodMesh runs again here because the bake keeps only mesh indices, not the adapted
        // meshes.
        lods->push_back(BoneTexBake::LodMesh(model, node, lod));
    }
    auto clips = std::make_shared<std::vector<BoneTexClip>>(packed->Bake.Clips);
    // Works on a copy, so the clips inside the bake stay without matrices.
    packed->Bake.FillFrames(*clips);
    return [packed, settings, mesh, lods, clips](AssetBuild& build) {
        SceneObject& root = SceneObject::CreateDetached("");
        build.Add(root);
        const BoneTexBake& bake = packed->Bake;
        auto& anim = build.Create<BoneTexAnimation>();
        anim.guid = packed->Guid;
        anim.name = std::filesystem::path(build.Path()).stem().string();
        anim.lowQuality = settings->LowQuality;
        anim.bones = bake.Bones;
        anim.bonesChainLength = bake.ChainLength;
        anim.rootBoneIndex = bake.RootBone;
        anim.clips = std::move(*clips);
        anim.bounds = bake.Box;
        anim.textureWidth = bake.Width;
        anim.textureHeight = bake.Height;
        anim.lodDistances = settings->LodDistances;
        anim.sphereRadius = settings->SphereRadius;
        std::string pixels(reinterpret_cast<const char*>(bake.Texels.data()),
                           bake.Texels.size() * sizeof(float));
        auto& texture = build.Create<Texture2D>(bake.Width, bake.Height, TextureFormat::RGBAFloat, false,
                                                std::move(pixels));
        // Texels are rows of matrices, so filtering between neighbours would mix one row or bone
        // with another.
        texture.Filter = FilterMode::Point;
        texture.Wrap = TextureWrap::Clamp;
        AddUpload(build, texture, false);
        auto& shape = build.Create<Mesh>(std::move(*mesh));
        build.AddUpload([&shape] { shape.Prepare(); });
        for (MeshData& data : *lods) {
            auto& lod = build.Create<Mesh>(std::move(data));
            build.AddUpload([&lod] { lod.Prepare(); });
            // Keeps the order of the settings, which has to be nearest first to suit the
            // distances.
            anim.lodMeshes.emplace_back(&lod);
        }
        auto* shader = static_cast<Shader*>(build.Resolve(Json(SkinningShader), ClassOf<Shader>()));
        auto& material = build.Create<Material>(shader);
        material.Values.SetColor(MainColorId, settings->Tint);
        auto& player = root.AddComponent<BoneTexPlayerComponent>();
        player.anim = &anim;
        player.mesh = &shape;
        player.mtrl = &material;
        player.texture = &texture;
        // The player's switch is on as soon as the settings name one clip; each clip still carries
        // its own flag.
        player.rootMotionEnabled = !settings->RootMotion.empty();
    };
}

// Returns the first match. Without a name it takes the first bone whose parent is not itself in
// the skin, which Of marks with -1.
int32_t FindRootBone(const std::vector<BoneTexBone>& bones, const std::string& name) {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (name.empty() ? bones[i].parentBoneIndex == -1 : bones[i].name == name) return int32_t(i);
    }
    if (name.empty()) throw Failure("its skeleton has no topmost bone");
    throw Failure("it names the root bone '{}', which the skin lacks", name);
}

/// The heading of a bone about the upward axis, in radians: zero where it faces forward.
float Heading(const Matrix4x4& bone) {
    // The fourth component is 0, so the bone's position has no part in the direction.
    const Vector3 forward = bone * Vector4(0, 0, 1, 0);
    return std::atan2(forward.x, forward.z);
}

// The counterpart of Heading: a forward axis turned by some angle has that angle as its heading,
// so a quarter turn takes +z to +x.
Quaternion Turn(float radians) {
    return glm::angleAxis(radians, Vector3(0, 1, 0));
}

/// How the root travels on the ground from each frame to the next, in the heading it had: the direction as a turn
/// of the forward axis, the distance, and the turn of the heading. The first frame of a clip that plays once
/// stays put; that of a loop steps on from `end`, the pose at the end of the loop.
std::vector<BoneTexFrame> RootSteps(const std::vector<Matrix4x4>& roots,
                                    const std::optional<Matrix4x4>& end) {
    // Steps start as no turn and no distance, which is what a skipped first frame keeps.
    std::vector<BoneTexFrame> steps(roots.size());
    for (size_t f = 0; f < roots.size(); ++f) {
        const bool wraps = f == 0;
        if (wraps && !end) continue;
        const Matrix4x4& from = wraps ? roots.back() : roots[f - 1];
        const Matrix4x4& to = roots[f];
        const float heading = Heading(from);
        Vector3 travel = Vector3(to[3]) - Vector3(from[3]);
        // Measured to `end`, not to frame 0, which would jump back to the start. With the root at
        // z = 0, 1, 2 and the end at 3, the first step is 3 - 2 = 1 rather than 0 - 2 = -2.
        if (wraps) travel = Vector3((*end)[3]) - Vector3(from[3]);
        // Undoes the heading the root had, so the step can be replayed from whichever way a
        // character faces. A root facing +x that moves by (2, 0, 0) gets (0, 0, 2): two units
        // straight ahead.
        const Vector3 local = Turn(-heading) * travel;
        BoneTexFrame& step = steps[f];
        // Height is ignored, so a root that only bobs up and down has a distance of zero.
        step.rootMotionDeltaPositionL = std::hypot(local.x, local.z);
        if (step.rootMotionDeltaPositionL > 0)
            step.rootMotionDeltaPositionQ = Turn(std::atan2(local.x, local.z));
        // The difference may pass half a turn without harm: from 170 to -170 degrees it is -340,
        // the same rotation as 20.
        step.rootMotionDeltaRotation = Turn((wraps ? Heading(*end) : Heading(to)) - heading);
    }
    return steps;
}

}  // namespace

// Returns a copy of a detail mesh fitted to the skinned node's skeleton, so that it can be drawn
// with the same bone texture. Throws if a node shows the mesh, if it lacks bone indices, or if it
// names a bone the skeleton does not have.
MeshData BoneTexBake::LodMesh(const Model& model, int32_t skinnedNode, int32_t mesh) {
    const Model::Node& skinned = model.Nodes[size_t(skinnedNode)];
    const Model::Shape& shape = model.Meshes[size_t(mesh)];
    if (std::ranges::find(model.Nodes, mesh, &Model::Node::Mesh) != model.Nodes.end())
        throw Failure("its level-of-detail mesh '{}' is shown by a node, beside the skinned one", shape.Name);
    MeshData data = shape.Data;
    if (data.BoneIndices.size() != data.Vertices.size())
        throw Failure("its level-of-detail mesh '{}' is not skinned", shape.Name);
    for (const Vector4& indices : data.BoneIndices) {
        for (int i = 0; i < 4; ++i) {
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // rejected as well.
            if (!(indices[i] >= 0 && indices[i] < float(skinned.Bones.size())))
                throw Failure("its level-of-detail mesh '{}' names bone {} of {}", shape.Name, indices[i],
                              skinned.Bones.size());
        }
    }
    // The detail mesh's indices count bones of the skinned node, so the bind poses must come from
    // that node's mesh, in the same order.
    data.BindPoses = model.Meshes[size_t(skinned.Mesh)].Data.BindPoses;
    return data;
}

// Checks the settings against the model, lists the bones, then samples the clips one after another
// into a single run of texels. Work on the model stops at the first fault, which is thrown.
BoneTexBake BoneTexBake::Of(const Model& model, const BoneTexBakeSettings& settings) {
    if (settings.FramesPerSecond < 1 || settings.FramesPerSecond > 240)
        throw Failure("it bakes at {} frames a second, not 1 to 240", settings.FramesPerSecond);
    BoneTexBake bake;
    // Only the first node with bones is baked; later skinned nodes are passed over.
    for (size_t i = 0; i < model.Nodes.size(); ++i) {
        if (!model.Nodes[i].Bones.empty()) {
            bake.SkinnedNode = int32_t(i);
            break;
        }
    }
    if (bake.SkinnedNode < 0) throw Failure("it has no skinned mesh to bake");
    if (model.Animations.empty()) throw Failure("it has no animation to bake");
    const Model::Node& skinned = model.Nodes[size_t(bake.SkinnedNode)];
    const MeshData& mesh = model.Meshes[size_t(skinned.Mesh)].Data;
    const std::vector<int>& joints = skinned.Bones;
    // Bones keep the order of the skin's joints, because the mesh's bone indices and the texture
    // layout both count in that order.
    for (size_t i = 0; i < joints.size(); ++i) {
        const Model::Node& node = model.Nodes[size_t(joints[i])];
        BoneTexBone& bone = bake.Bones.emplace_back();
        bone.name = node.Name;
        // The index keeps bones of one name apart: joints 3 and 7, both called "hand", become
        // "3:hand" and "7:hand".
        bone.guid = fmt::format("{}:{}", i, node.Name);
        bone.bindpose = i < mesh.BindPoses.size() ? mesh.BindPoses[i] : Matrix4x4(1);
        // Turns a node index into a position among the joints. A parent outside the skin, or none
        // at all, gives -1.
        const auto parent = std::ranges::find(joints, node.Parent);
        bone.parentBoneIndex = parent == joints.end() ? -1 : int32_t(parent - joints.begin());
        if (bone.parentBoneIndex >= 0)
            bake.Bones[size_t(bone.parentBoneIndex)].childrenBonesIndices.push_back(int32_t(i));
        bone.isExposed = std::ranges::find(settings.ExposedBones, node.Name) != settings.ExposedBones.end();
    }
    // Three texels for each bone: 20 bones make 60 texels a frame.
    bake.ChainLength = int32_t(joints.size()) * 3;
    bake.Box = mesh.Vertices.empty() ? Bounds() : Bounds::Around(mesh.Vertices);
    bake.RootBone = FindRootBone(bake.Bones, settings.RootBone);
    for (const std::string& name : settings.LodMeshes) {
        const auto shape = std::ranges::find(model.Meshes, name, &Model::Shape::Name);
        if (shape == model.Meshes.end()) throw Failure("it has no mesh '{}' for a level of detail", name);
        bake.LodMeshes.push_back(int32_t(shape - model.Meshes.begin()));
        LodMesh(model, bake.SkinnedNode, bake.LodMeshes.back());  // Only to find the faults now.
    }
    // Root motion names must exist in the model, whereas a name in the loop or event settings that
    // matches no clip simply has no effect.
    for (const std::string& name : settings.RootMotion) {
        if (std::ranges::find(model.Animations, name, &Model::Motion::Name) == model.Animations.end())
            throw Failure("it moves the root in the clip '{}', which the model lacks", name);
    }

    std::vector<float> texels;
    for (const Model::Motion& motion : model.Animations) {
        float length = 0;
        // A clip lasts until the latest key of its tracks. Each track must have a key; a clip
        // without tracks has length 0 and gets one frame.
        for (const Track& track : motion.Tracks) length = std::max(length, track.Times.back());
        BoneTexClip& clip = bake.Clips.emplace_back();
        clip.name = motion.Name;
        clip.length = length;
        clip.fps = settings.FramesPerSecond;
        const bool loops = std::ranges::find(settings.Loop, motion.Name) != settings.Loop.end();
        clip.wrapMode = loops ? BoneTexWrapMode::Loop : BoneTexWrapMode::Once;
        // Clips lie end to end. If the first has 30 frames of 60 texels, the second begins at
        // texel 1800.
        clip.pixelSegmentation = int32_t(texels.size() / 4);
        if (const auto events = settings.Events.find(motion.Name); events != settings.Events.end()) {
            clip.events = events->second;
            // Stable, so events on the same frame keep the order the settings give them.
            std::ranges::stable_sort(clip.events, {}, &BoneTexAnimEvent::frameIndex);
        }
        clip.rootMotionEnabled =
            std::ranges::find(settings.RootMotion, motion.Name) != settings.RootMotion.end();
        // FillFrames repeats this formula to find the count again, so the two must change
        // together.
        const int32_t frames = std::max(1, int32_t(std::floor(length * float(clip.fps))));
        const size_t root = size_t(joints[size_t(bake.RootBone)]);
        std::vector<Matrix4x4> roots;
        // One second at 30 frames a second gives 30 frames. A loop samples 0 to 29/30, while a
        // clip that plays once spreads them over 0 to 1, 1/29 apart. The test for a single frame
        // avoids dividing by zero.
        for (int32_t f = 0; f < frames; ++f) {
            // A loop's frame after the last is its first; a clip that plays once ends on its final pose.
            const float at =
                loops || frames == 1 ? float(f) / float(clip.fps) : length * float(f) / float(frames - 1);
            const std::vector<Matrix4x4> globals = Globals(model, motion, at);
            roots.push_back(globals[root]);
            // In the space of the model's root, on which the player draws the mesh.
            for (size_t b = 0; b < joints.size(); ++b) {
                // The bind pose takes a vertex into the bone's own space, and the bone's global
                // matrix then puts it where the pose has it.
                const Matrix4x4 skin = globals[size_t(joints[b])] * bake.Bones[b].bindpose;
                // The fourth row of such a matrix is 0, 0, 0, 1 and is not stored. The library
                // indexes by column first, so each texel gathers one row across the four columns.
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 4; ++column) texels.push_back(skin[column][row]);
            }
        }
        // Other clips leave their frame list empty until FillFrames sizes it.
        if (clip.rootMotionEnabled) {
            // A loop's first frame steps on from its last, as its end is its start again.
            const std::optional<Matrix4x4> end =
                loops ? std::optional(Globals(model, motion, float(frames) / float(clip.fps))[root])
                      : std::nullopt;
            clip.frames = RootSteps(roots, end);
        }
    }
    // Texels run on from one row of the texture to the next, so a matrix may straddle the edge: in
    // the first frame, bone 341 takes texels 1023, 1024 and 1025.
    bake.Width = TextureWidth;
    const size_t count = texels.size() / 4;
    // Rounds up to whole rows: 1800 texels give (1800 + 1023) / 1024 = 2.
    bake.Height = std::max(1, int32_t((count + size_t(TextureWidth) - 1) / size_t(TextureWidth)));
    // Pads the last row with zeros, so the data has exactly the size that Unpack checks.
    texels.resize(size_t(bake.Width) * size_t(bake.Height) * 4, 0);
    bake.Texels = std::move(texels);
    return bake;
}

// Reads the skinning matrices back out of the texels into each clip's frames, the reverse of the
// writing loop in Of.
void BoneTexBake::FillFrames(std::vector<BoneTexClip>& clips) const {
    const size_t bones = size_t(ChainLength / 3);
    for (BoneTexClip& clip : clips) {
        const int32_t frames = std::max(1, int32_t(std::floor(clip.length * float(clip.fps))));
        // Keeps the root steps of frames already present; clips without root motion get new frames
        // that stand still.
        clip.frames.resize(size_t(frames));
        for (int32_t f = 0; f < frames; ++f) {
            BoneTexFrame& frame = clip.frames[size_t(f)];
            frame.matrices.clear();
            for (size_t b = 0; b < bones; ++b) {
                // Clip start, then whole frames, then bones: with a start of 1800 and 60 texels a
                // frame, bone 4 of frame 2 begins at 1800 + 120 + 12 = 1932.
                const size_t texel = size_t(clip.pixelSegmentation) + size_t(f) * size_t(ChainLength) + b * 3;
                // Starting from identity supplies the fourth row, which the texture lacks.
                Matrix4x4 m(1);
                for (int row = 0; row < 3; ++row) {
                    // Rows beyond the end of the texels keep their identity values instead of
                    // being read out of bounds.
                    if ((texel + size_t(row)) * 4 + 3 >= Texels.size()) break;
                    for (int column = 0; column < 4; ++column)
                        m[column][row] = Texels[(texel + size_t(row)) * 4 + size_t(column)];
                }
                frame.matrices.push_back(m);
            }
        }
    }
}

// Ties the extension to the pair: Decode can read only the bytes that Import has packed, not the
// settings file itself.
void DeclareBoneTexAssets() {
    AssetTypes::Add({{".bonetex"}, Import, Decode});
}

}  // namespace qel
