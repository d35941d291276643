/*
 * Simulates particles for many emitters on the graphics device, giving each registered emitter a
 * slot that owns MAX_PARTICLE places in shared buffers. An emitter is registered with
 * AddParticleBatchData, which assigns the slot id, and then with AddParticleEmitData, which needs
 * that id. Update then runs the compute kernels in a fixed order: clear removed slots, check and
 * emit, and move the living. Results land in two textures, which SetMaterialParam hands to one
 * material per sorting group. CPU lists mirror the device buffers, but the kernels advance some
 * records themselves, so Resize reads those back before it replaces the buffers.
 */
#include "framework/render/particles/gpu_particle_emitter_mgr.h"

#include "engine/base/failure.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/graphics_device.h"
#include "engine/host/system_info.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"

#include <fmt/format.h>

#include <cstring>
#include <random>

namespace qel::GPUParticles {
namespace {

using M = GPUParticleEmitterMgr;

/// Entries of 11 texels in a lookup texture; velocity entries take two of them.
constexpr int LookupTexels = M::OverLifeTimetexureWidth * M::OverLifeTimetexureWidth;
constexpr int EntryTexels = M::overLifeTimeStep + 1;
// Two header places come first, then MaxMeshElements places for vertices and as many for
// triangles. The triangle part starts at the same place whatever the vertex count, so the shader
// must use the same layout.
constexpr int MeshStagingSize = 2 + 2 * M::MaxMeshElements;
constexpr int MeshTrianglesStart = 2 + M::MaxMeshElements;

// Views part of a vector as raw bytes for a buffer write. Both `first` and `count` are in
// elements, not bytes, and `count` is cut to what is left after `first`. `first` must not exceed
// the size, or the subtraction wraps around. The view borrows the vector's memory, so it must be
// used before the vector changes.
template <class T>
std::string_view Bytes(const std::vector<T>& values, size_t first = 0, size_t count = SIZE_MAX) {
    count = std::min(count, values.size() - first);
    return {reinterpret_cast<const char*>(values.data() + first), count * sizeof(T)};
}

// Turns bytes read back from a buffer into records by plain copy, so T must have the same layout
// as the shader's record. Bytes that do not fill a last record are dropped: with a 12-byte T, 40
// bytes give 3 records.
template <class T>
std::vector<T> FromBytes(const std::string& bytes) {
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(static_cast<void*>(values.data()), bytes.data(), values.size() * sizeof(T));
    return values;
}

// Point filtering matters here: entries lie directly behind one another, and blending would mix
// the end of one with the start of the next.
Ref<Texture2D> MakeLookup(TextureFormat format, bool mipmaps) {
    auto& texture =
        Create<Texture2D>(M::OverLifeTimetexureWidth, M::OverLifeTimetexureWidth, format, mipmaps);
    texture.Filter = FilterMode::Point;
    texture.Wrap = TextureWrap::Clamp;
    texture.Flags = HideFlags::Hidden;
    return &texture;
}

Ref<RenderTexture> MakeTarget(int width, TextureFormat format) {
    auto& texture = Create<RenderTexture>(TargetDescription{width, width, format});
    texture.Filter = FilterMode::Point;
    texture.Wrap = TextureWrap::Clamp;
    texture.Flags = HideFlags::Hidden;
    texture.Create();
    return &texture;
}

Ref<ComputeBuffer> MakeBuffer(int count, int stride) {
    auto& buffer = Create<ComputeBuffer>(count, stride);
    buffer.Flags = HideFlags::Hidden;
    return &buffer;
}

// The old buffer is gone once this returns, so whatever must survive has to be read from it first.
// Resize follows that order for every buffer whose contents it carries over.
void Replace(Ref<ComputeBuffer>& kept, Ref<ComputeBuffer> with) {
    DestroyNow(kept);
    kept = with;
}

const char* Word(bool value) {
    return value ? "True" : "False";
}

// An answer that is not a boolean counts as unsupported.
bool Answer(std::string_view query) {
    return SystemInfo::Get(query).AsBool().value_or(false);
}

/// Writes `samples` from texel `first` on; returns false when they do not fit.
template <class Sample>
bool WriteLookup(Texture2D& texture, int first, const std::vector<Sample>& samples,
                 Color (*toColor)(Sample)) {
    // The whole range is checked before the first pixel is set, so a list that does not fit leaves
    // the texture untouched. Texels run row by row: in a texture 64 wide, texel 70 would be column
    // 6 of row 1.
    if (first + std::ssize(samples) > LookupTexels) return false;
    for (int i = 0; i < std::ssize(samples); ++i) {
        const int texel = first + i;
        texture.SetPixel(texel % M::OverLifeTimetexureWidth, texel / M::OverLifeTimetexureWidth,
                         toColor(samples[i]));
    }
    texture.Apply();
    return true;
}

// Passes colours through unchanged, so that colour lists and vector lists can share WriteLookup.
Color Same(Color color) {
    return color;
}
Color OfVector(Vector3 v) {
    return {v.x, v.y, v.z, 1};
}

// Finds an entry by content, not by pointer, so two emitters with equal curves can share one. The
// result is the entry number that StoreLookups recorded, not a texel index; -1 means a null key or
// no match.
template <class Key>
int Lookup(const std::vector<std::pair<std::shared_ptr<Key>, int>>& dictionary,
           const std::shared_ptr<Key>& key) {
    if (!key) return -1;
    for (const auto& [entered, index] : dictionary) {
        if constexpr (std::is_same_v<Key, Gradient>) {
            if (*entered == *key) return index;
        } else if (entered->Equals(*key)) {
            return index;
        }
    }
    return -1;
}

}  // namespace

// Guards the public entry points that touch the device. It is false until Wake has built
// everything and again after Release, so calls made too early or too late do nothing.
bool M::IsWorking() const {
    // At shutdown the buffers may end before the manager does.
    return isSupport && !isRelease && particles && dead && emitterId && aliveCounter && counter && clear &&
           emitterStates && brustParam && emitParam && updateParam && groupStack && groupStackPointer &&
           meshBuffer && particleTex && particlePosTex && meshEmitTex && colorOverTimeTex &&
           sizeOverTimeTex && colorGradientTex && velocityOverTimeTex && computeShader;
}

// Each word in the log also includes the checks before it: a device that cannot render to float
// textures logs False three times, whatever it says about compute shaders.
bool M::IsSupport() {
    const bool floats = GraphicsDevice::Get().CanRenderTo(TextureFormat::RGBAFloat);
    const bool compute = Answer("supportsComputeShaders");
    const bool arrays = Answer("supports2DArrayTextures");
    Log::Message(
        fmt::format("support RGBAFloat :{} support ComputeShaders :{} support supports2DArrayTextures :{} "
                    "graphicsDeviceVersion :{}",
                    Word(floats), Word(floats && compute), Word(floats && compute && arrays),
                    GraphicsDevice::Get().Version));
    return floats && compute && arrays;
}

// Sets up in dependency order: targets and lookups, then kernel indices, then Resize, which
// dispatches "Init" and so needs the kernel index and the shader. Both early returns leave
// isSupport false with nothing created, which keeps IsWorking false and lets OnDestroy return at
// once.
void M::Wake() {
    isSupport = IsSupport();
    if (!isSupport) return;
    if (!computeShader) {
        Log::Error("GPUParticleEmitterMgr: no compute shader is set, so no particles are simulated");
        isSupport = false;
        return;
    }
    // These two arrays are the untouched state of a single slot: a stack pointer at its top place
    // and MAX_PARTICLE zeros. RemoveParticleBatchData writes them over a freed slot.
    groupStackPointerInitArray = {MAX_PARTICLE - 1};
    groupStackInitArray.assign(MAX_PARTICLE, 0);
    Instance = this;
    particleTex = MakeTarget(TextureWidth, TextureFormat::RGBAHalf);
    particlePosTex = MakeTarget(PosTextureWidth, TextureFormat::RGBAFloat);
    meshEmitTex = MakeTarget(MeshTextureWidth, TextureFormat::RGBAFloat);
    colorOverTimeTex = MakeLookup(TextureFormat::RGBA32, true);
    sizeOverTimeTex = MakeLookup(TextureFormat::RGBA32, true);
    colorGradientTex = MakeLookup(TextureFormat::RGBA32, true);
    velocityOverTimeTex = MakeLookup(TextureFormat::RGBAHalf, false);
    // Sizes and velocities are numbers, not colours, so these two textures are marked linear and
    // their values are to be read as stored.
    velocityOverTimeTex->IsLinear = sizeOverTimeTex->IsLinear = true;
    initKernel = computeShader->FindKernel("Init");
    emitKernel = computeShader->FindKernel("Emit");
    updateKernel = computeShader->FindKernel("Update");
    clearKernel = computeShader->FindKernel("Clear");
    checkEmitKernel = computeShader->FindKernel("CheckEmit");
    // Kernels are looked up by name, so this spelling has to match the one in the shader; changing
    // it on one side only breaks the lookup.
    updateMeshTexKernel = computeShader->FindKernel("UdpateMeshTex");
    meshAddList.assign(MeshStagingSize, Vector3(0));
    meshBuffer = MakeBuffer(1000, sizeof(Vector3));
    Resize(currentBufferCount);
    computeShader->Values.SetFloat("particleTexWidth", float(particleTex->Width()));
    computeShader->Values.SetFloat("overLifeTexWidth", float(OverLifeTimetexureWidth));
    computeShader->Values.SetFloat("particlePosTexWidth", float(particlePosTex->Width()));
}

// Doubles the capacity as soon as the last slot is taken, not when one is missing. With a capacity
// of 8, the eighth append makes the size 8, which is no longer below 8, and the buffers grow to
// 16. An append therefore finds room in the per-slot arrays.
void M::CheckResizeBuffer() {
    if (std::ssize(subParticlesBatchDataList) < currentBufferCount) return;
    currentBufferCount *= 2;
    Resize(currentBufferCount);
}

// Returns `count` integers, of which the first is the append counter of `from`; the rest are the
// zeros written beforehand. It uses the current `counter` buffer and `counterArray`, so Resize
// must have replaced both before calling it, and `count` must not exceed their size.
std::vector<int32_t> M::CarriedCount(ComputeBuffer& from, int count) {
    // The count travels on the device, from the append counter into the indirect-arguments buffer.
    counter->Write(Bytes(counterArray));
    from.CopyCounterTo(*counter, 0);
    counterArray = FromBytes<int32_t>(counter->Read(0, count));
    return counterArray;
}

// Rebuilds the device buffers for `n` slots and carries the old contents over. It may only grow:
// the old records are copied to the front of the new lists without a size check. An empty slot
// list means first use, with nothing to carry. Slot offsets depend on the slot number alone, so
// existing slots keep their places.
void M::Resize(int n) {
    const int m = static_cast<int>(subParticlesBatchDataList.size());
    // Rounds up to whole thread groups. If MAX_PARTICLE were 32 and THREAD_COUNT 64, three slots
    // would need (96 + 63) / 64 = 2 groups, and bufferSize would be 128, more than the 96 places
    // in use.
    groupCount = (n * MAX_PARTICLE + THREAD_COUNT - 1) / THREAD_COUNT;
    // The previous size is kept because the old buffers are read with it after bufferSize has
    // changed.
    const int oldSize = bufferSize;
    bufferSize = THREAD_COUNT * groupCount;
    counterArray.assign(n, 0);
    Replace(counter, MakeBuffer(n, sizeof(int32_t)));
    Replace(aliveCounter, MakeBuffer(n, sizeof(int32_t)));

    std::vector<Particle> particleList(bufferSize);
    if (m > 0 && particles) {
        const auto old = FromBytes<Particle>(particles->Read(0, oldSize));
        std::copy(old.begin(), old.end(), particleList.begin());
    }
    Replace(particles, MakeBuffer(bufferSize, sizeof(Particle)));
    particles->Write(Bytes(particleList));
    // The value -1 fills the whole emission queue, which is uploaded further down; entries still
    // waiting in the old queue are not carried over.
    clearEmitArray.assign(bufferSize, -1);

    std::vector<int32_t> deadList(bufferSize, 0);
    int deadCount = 0;
    if (m > 0 && dead) {
        // Only the first deadCount entries of the free list mean anything, so just those are
        // copied, and the new buffer's counter is set to the same number. Without that, the list
        // would look empty and its free places would be lost.
        deadCount = CarriedCount(*dead, n)[0];
        const auto old = FromBytes<int32_t>(dead->Read(0, deadCount));
        std::copy(old.begin(), old.end(), deadList.begin());
    }
    Replace(dead, MakeBuffer(bufferSize, sizeof(int32_t)));
    dead->Write(Bytes(deadList));
    dead->SetCounter(deadCount);

    // Every slot's stack carries over whole: the stack buffer keeps no count of its own.
    std::vector<int32_t> stacks(bufferSize, 0);
    if (m > 0 && groupStack) {
        const auto old = FromBytes<int32_t>(groupStack->Read(0, oldSize));
        std::copy(old.begin(), old.end(), stacks.begin());
    }
    Replace(groupStack, MakeBuffer(bufferSize, sizeof(int32_t)));
    groupStack->Write(Bytes(stacks));

    // Old slots keep their pointers, and the added ones start at the top of an untouched stack.
    std::vector<int32_t> pointers(n, MAX_PARTICLE - 1);
    if (m > 0 && groupStackPointer) {
        const auto old = FromBytes<int32_t>(groupStackPointer->Read(0, groupStackPointer->Count()));
        std::copy(old.begin(), old.end(), pointers.begin());
    }
    Replace(groupStackPointer, MakeBuffer(n, sizeof(int32_t)));
    groupStackPointer->Write(Bytes(pointers));

    // No readback is needed for this list, nor for the emission parameters below: they are filled
    // on the CPU, and the resize keeps the existing records.
    paramUpdateList.resize(n);
    Replace(updateParam, MakeBuffer(n, sizeof(ParticleUpdateParam)));
    updateParam->Write(Bytes(paramUpdateList));

    // The kernels count cycles and start times in the burst records, so the device holds the true ones.
    if (brustParam)
        particleBurstList = FromBytes<ParticleBrustParam>(brustParam->Read(0, brustParam->Count()));
    particleBurstList.resize(size_t(MAX_BRUSTCOUNT) * n);
    Replace(brustParam, MakeBuffer(MAX_BRUSTCOUNT * n, sizeof(ParticleBrustParam)));
    brustParam->Write(Bytes(particleBurstList));

    if (emitterStates)
        emitterStateList = FromBytes<EmitterState>(emitterStates->Read(0, emitterStates->Count()));
    emitterStateList.resize(n);
    Replace(emitterStates, MakeBuffer(n, sizeof(EmitterState)));
    emitterStates->Write(Bytes(emitterStateList));

    Replace(emitterId, MakeBuffer(bufferSize, sizeof(int32_t)));
    emitterId->Write(Bytes(clearEmitArray));

    paramEmitList.resize(n);
    Replace(emitParam, MakeBuffer(n, sizeof(ParticleEmitParam)));
    emitParam->Write(Bytes(paramEmitList));

    // "Init" has to run after the carried contents and the free list's counter are in place, since
    // it works on both buffers.
    auto& init = computeShader->KernelValues(initKernel);
    init.SetBuffer("particles", particles.Get());
    init.SetBuffer("dead", dead.Get());
    // 32 x (m - 1), one slot early, as the kernels have always been given it: "Init" passes over particles that
    // are live or already free, so the overlap with the last old slot frees nothing twice.
    computeShader->Values.SetFloat("StartInitIdx", float(m > 0 ? MAX_PARTICLE * (m - 1) : 0));
    computeShader->Values.SetFloat("InitCount", float(MAX_PARTICLE * (n - m)));
    computeShader->Dispatch(initKernel, groupCount);

    // Removals that the clear pass has not handled yet stay pending.
    clearArray.resize(n, 0);
    // The new buffer is left unwritten because ClearPass uploads clearArray just before it
    // dispatches.
    Replace(clear, MakeBuffer(n, sizeof(int32_t)));
}

// Freed slots are reused first, oldest first; otherwise the list grows by one. A slot may be
// reused before its removal has been processed, which works because Update clears before it emits.
// The id is set before anything else uses the data, and it stays fixed while the emitter is
// registered, since its buffer offsets derive from it.
void M::AddParticleBatchData(const std::shared_ptr<ParticleBatchData>& data) {
    if (!data || !IsWorking()) return;
    if (!insertIdxQueue.empty()) {
        const int slot = insertIdxQueue.front();
        insertIdxQueue.pop_front();
        subParticlesBatchDataList[slot] = data;
        data->id = slot;
    } else {
        subParticlesBatchDataList.push_back(data);
        data->id = static_cast<int>(subParticlesBatchDataList.size()) - 1;
        CheckResizeBuffer();
    }
    ++realParticleCount;
    StoreLookups(*data);
    // A mesh is uploaded once and shared by later emitters. One that UploadMesh rejects is not
    // recorded, so the next emitter using it is checked and reported again.
    if (data->mesh && !FindMesh(data->mesh.Get())) UploadMesh(data->mesh);
}

// Gives each sampled curve or gradient a place in its lookup texture. A list whose start index is
// already zero or more has a place and is skipped. A list must hold at most entryTexels samples,
// because only the end of the texture is checked, not the border to the next entry. When the
// texture is full, the start index stays negative and the emitter goes without.
void M::StoreLookups(ParticleBatchData& data) {
    const auto store = [&](auto& list, auto& key, int32_t& start, Texture2D& texture, int32_t& next,
                           auto& dictionary, int entryTexels, auto toColor, const char* what) {
        if (!list || start >= 0) return;
        if (!WriteLookup(texture, next * entryTexels, *list, toColor)) {
            Log::Error(fmt::format(
                "GPUParticleEmitterMgr: the {} lookup texture is full ({} entries); '{}' gets none", what,
                next, data.emitter ? data.emitter->Name() : std::string()));
            return;
        }
        // The data gets a texel index, while the dictionary gets the entry number. With 11 texels
        // per entry, the third colour entry has number 2 and starts at texel 22; the third
        // velocity entry starts at texel 44.
        start = next * entryTexels;
        dictionary.emplace_back(key, next);
        ++next;
    };
    store(data.colorOverTimeList, data.colorOverLifeTime, data.colorOverTimeStartIdx, *colorOverTimeTex,
          colorOverLifeTimeStartIdx, colorOverLifeTimeDic, EntryTexels, &Same, "colour over lifetime");
    store(data.sizeOverTimeList, data.sizeOfLifeTime, data.sizeOverTimeStartIdx, *sizeOverTimeTex,
          sizeOverLifeTimeStartIdx, sizeOverLifeTimeDic, EntryTexels, &OfVector, "size over lifetime");
    store(data.colorGradientList, data.colorGradient, data.colorGradientStartIdx, *colorGradientTex,
          colorGradientIdx, colorGradientDic, EntryTexels, &Same, "colour gradient");
    store(data.velocityOverTimeList, data.velocityOverLifeTime, data.velocityOverTimeStartIdx,
          *velocityOverTimeTex, velocityOverLifeTimeStartIdx, velocityOverLifeTimeDic, 2 * EntryTexels,
          &OfVector, "velocity over lifetime");
}

// Compares by identity, so two meshes with equal contents are separate entries. The pointer leads
// into meshDic and is meant for immediate use, not for keeping across an upload.
const MeshIdxData* M::FindMesh(const Mesh* mesh) const {
    for (const auto& [kept, entry] : meshDic)
        if (kept.Get() == mesh) return &entry;
    return nullptr;
}

// Stages the mesh in a CPU array, sends that to the device and lets a kernel copy it into the
// texture that emission reads. The mesh is entered in meshDic only after the size check, so
// FindMesh returning null is how AddParticleEmitData learns that a mesh is unusable.
void M::UploadMesh(const Ref<Mesh>& mesh) {
    const MeshData& data = mesh->Data();
    const int vertices = static_cast<int>(data.Vertices.size());
    size_t indexCount = 0;
    for (const auto& indices : data.SubMeshes) indexCount += indices.size();
    const int triangles = static_cast<int>(indexCount / 3);
    // Each half of the staging array has MaxMeshElements places, so a larger mesh would write
    // vertices over triangles or run past the end.
    if (vertices > MaxMeshElements || triangles > MaxMeshElements) {
        Log::Error(fmt::format(
            "GPUParticleEmitterMgr: the emission mesh '{}' has {} vertices and {} triangles, more "
            "than {}; its emitters emit nothing",
            mesh->Name(), vertices, triangles, MaxMeshElements));
        return;
    }
    // The array is reused between meshes; zeroing it keeps a smaller mesh from leaving parts of a
    // larger one behind.
    std::fill(meshAddList.begin(), meshAddList.end(), Vector3(0));
    meshAddList[0] = {1, 1, 0};
    meshAddList[1] = {float(vertices), float(triangles), 0};
    std::copy(data.Vertices.begin(), data.Vertices.end(), meshAddList.begin() + 2);
    // The triangle index runs on across submeshes, so they form one list. Indices are stored as
    // floats because the buffer's elements are vectors.
    int triangle = 0;
    for (const auto& indices : data.SubMeshes)
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            meshAddList[MeshTrianglesStart + triangle++] = {float(indices[i]), float(indices[i + 1]),
                                                            float(indices[i + 2])};
    meshDic.emplace_back(mesh, MeshIdxData{0, vertices, triangles});
    meshBuffer->Write(Bytes(meshAddList));
    auto& values = computeShader->KernelValues(updateMeshTexKernel);
    values.SetBuffer("meshAddList", meshBuffer.Get());
    values.SetTexture("meshEmitTex", meshEmitTex.Get());
    computeShader->Values.SetFloat("meshEmitTexWidth", float(MeshTextureWidth));
    // One thread for each vertex and triangle place, without the two header places, rounded up to
    // whole groups.
    computeShader->Dispatch(updateMeshTexKernel, (MeshStagingSize - 2 + THREAD_COUNT - 1) / THREAD_COUNT);
    currentMeshAddIdx = 0;
}

// Fills the slot's emission record, gives the emitter a position in its sorting group, and resets
// its state and bursts. The slot must already be held through AddParticleBatchData; an id out of
// range or an empty slot is ignored.
void M::AddParticleEmitData(const std::shared_ptr<ParticleEmitData>& data) {
    if (!data || !IsWorking() || data->id < 0 || data->id >= std::ssize(subParticlesBatchDataList) ||
        subParticlesBatchDataList[data->id] == nullptr)
        return;
    const int s = data->id;
    // A new member can shift the start of higher groups, so this flag makes the next EmitPass
    // rebuild the update records of all occupied slots, not just this one.
    isAdd = true;
    // Stored at its own slot, even when lower slots emit nothing.
    if (s >= std::ssize(subParticlesEmitDataList)) subParticlesEmitDataList.resize(s + 1);
    subParticlesEmitDataList[s] = data;

    ParticleEmitParam& p = paramEmitList[s];
    p.ColorMode = int32_t(data->colorMode);
    p.color = data->color;
    p.randColor2 = data->randColor2;
    p.shape = int32_t(data->shape);
    p.radius = data->radius;
    p.size = data->size;
    p.startPos = data->startPos;
    p.startRotation = data->rotation;
    p.minLifeTime = data->minLifeTime;
    p.maxLifeTime = data->maxLifeTime;
    p.space = int32_t(data->space);
    p.sizeMode = int32_t(data->sizeMode);
    p.sizeRandom = data->sizeRandom;
    p.rotationMode = int32_t(data->rotationMode);
    p.rotationRandom = data->rotationRandom;
    p.pivot = Vector3(data->pivot);
    p.startSpeed = data->startSpeed;
    p.speedMode = int32_t(data->speedMode);
    p.randSpeed = data->randSpeed;
    p.angle = data->angle;
    p.coneLength = data->coneLength;
    std::memcpy(p.shapeMatrix, &data->shapeMatrix[0][0], sizeof(p.shapeMatrix));
    p.shapeScale = data->shapeScale;
    p.arc = data->arc;
    p.radiusThickness = data->radiusThickness;
    bool emits = true;
    // The record may still hold a previous owner's mesh values, so they are reset for other shapes
    // too.
    p.meshStartIdx = 0, p.vertexCount = 0, p.triangleCount = 0, p.meshType = -1;
    if (data->shape == EmissionShape::Mesh) {
        const MeshIdxData* mesh = FindMesh(data->mesh.Get());
        if (mesh) {
            p.meshStartIdx = mesh->meshStartIdx, p.vertexCount = mesh->vertexCount;
            p.triangleCount = mesh->triangleCount, p.meshType = int32_t(data->meshType);
        } else {
            // Only a missing mesh is logged here, since UploadMesh has already reported one that
            // is too large. Either way the slot stays registered but gets a maximum and a rate of
            // zero.
            if (!data->mesh)
                Log::Error(fmt::format(
                    "GPUParticleEmitterMgr: '{}' emits from a mesh but has none; it emits nothing",
                    data->emitter ? data->emitter->Name() : std::string()));
            emits = false;
        }
    }

    GPUParticleEmitterBatch* emitter = data->emitter.Get();
    const int group = emitter ? emitter->sortingGroup : 0;
    auto& list = sortingGroupDic[group];
    if (!list) list = CommonPoolMgr::Get<std::vector<Ref<GPUParticleEmitterBatch>>>();
    // Looking up the group creates a null entry when there is none, hence the null test below;
    // RemoveParticleBatchData supplies the queue when a position is first freed.
    auto& freed = sortingGroupIdxQueueDic[group];
    int position;
    if (freed && !freed->empty()) {
        // A freed position is filled before the list grows, so the other members never move. If
        // the second of three emitters leaves, position 1 goes to the next arrival and the third
        // keeps position 2.
        position = freed->front();
        freed->pop_front();
        (*list)[position] = emitter;
    } else {
        position = static_cast<int>(list->size());
        list->push_back(emitter);
    }
    if (emitter) emitter->sortingGroupIdx = position;

    EmitterState& state = emitterStateList[s];
    // The record carries the emitter's own figures; "CheckEmit" keeps each slot within its 32 particles.
    state = {0, emits && emitter ? emitter->maxParticles : 0, 1, -1.0f,
             emits && emitter ? emitter->emissionRate : 0};
    // Only this record is sent. The CPU copies of the others may be behind the device, and writing
    // them would undo what the kernels have counted.
    emitterStates->Write(Bytes(emitterStateList, s, 1), s);

    // All five records of the slot are written, so that a reused slot keeps none of its last owner's bursts.
    std::fill_n(particleBurstList.begin() + size_t(MAX_BRUSTCOUNT) * s, MAX_BRUSTCOUNT,
                ParticleBrustParam{0, 0});
    if (emitter && emits) {
        const int bursts = std::min<int>(MAX_BRUSTCOUNT, std::ssize(emitter->brustList));
        if (std::ssize(emitter->brustList) > MAX_BRUSTCOUNT)
            Log::Warning(fmt::format("GPUParticleEmitterMgr: '{}' has {} bursts; only the first {} are used",
                                     emitter->Name(), emitter->brustList.size(), MAX_BRUSTCOUNT));
        for (int i = 0; i < bursts; ++i) {
            const auto& burst = emitter->brustList[i];
            // A null burst keeps its zeroed record, so later bursts stay at their own index. With
            // five records per slot, burst 1 of slot 3 is record 16.
            if (!burst) continue;
            particleBurstList[size_t(MAX_BRUSTCOUNT) * s + i] = {burst->brustTime,
                                                                 burst->brustCount,
                                                                 burst->cycles,
                                                                 burst->interval,
                                                                 -1,
                                                                 -1,
                                                                 burst->brustEndTime,
                                                                 0};
        }
    }
    // Only this slot's records: the others hold the kernels' progress through their bursts.
    brustParam->Write(Bytes(particleBurstList, size_t(MAX_BRUSTCOUNT) * s, MAX_BRUSTCOUNT),
                      MAX_BRUSTCOUNT * s);
    emitParam->Write(Bytes(paramEmitList));
}

// Frees the slot without erasing it from the list, because erasing would shift the ids of later
// slots. The device state is disabled at once, while the particles themselves wait for the next
// ClearPass. Group lists keep their length too, so no group's start changes and the update records
// need no rebuild.
void M::RemoveParticleBatchData(const std::shared_ptr<ParticleBatchData>& data) {
    if (!IsWorking()) return;
    isRemove = true;
    const auto found = std::ranges::find(subParticlesBatchDataList, data);
    // Null has to be refused even when the search succeeds, because it matches any slot that is
    // already free.
    if (!data || found == subParticlesBatchDataList.end()) return;
    const int s = static_cast<int>(found - subParticlesBatchDataList.begin());
    GPUParticleEmitterBatch* emitter = data->emitter.Get();
    // Only an emitter that registered its emission took a position in its sorting group, and it frees only the
    // position that it holds: a group number changed while enabled must not free another emitter's place.
    const bool placed = s < std::ssize(subParticlesEmitDataList) && subParticlesEmitDataList[s];
    if (emitter && placed) {
        const auto group = sortingGroupDic.find(emitter->sortingGroup);
        if (group != sortingGroupDic.end() && emitter->sortingGroupIdx < std::ssize(*group->second) &&
            (*group->second)[emitter->sortingGroupIdx].Get() == emitter) {
            (*group->second)[emitter->sortingGroupIdx] = nullptr;
            auto& freed = sortingGroupIdxQueueDic[emitter->sortingGroup];
            if (!freed) freed = CommonPoolMgr::Get<std::deque<int>>();
            freed->push_back(emitter->sortingGroupIdx);
        }
    }
    subParticlesBatchDataList[s] = nullptr;
    if (s < std::ssize(subParticlesEmitDataList)) subParticlesEmitDataList[s] = nullptr;
    clearArray[s] = 1;
    emitterStateList[s].enable = 0;
    emitterStates->Write(Bytes(emitterStateList, s, 1), s);
    insertIdxQueue.push_back(s);
    // Offsets here are in elements: one pointer per slot, but MAX_PARTICLE stack places. With 32
    // particles per slot, slot 3 resets pointer 3 and stack places 96 to 127.
    groupStackPointer->Write(Bytes(groupStackPointerInitArray), s);
    groupStack->Write(Bytes(groupStackInitArray), MAX_PARTICLE * s);
    --realParticleCount;
    if (isDebug) testList.push_back(MAX_PARTICLE * s);
}

int M::GetColorOverLifeTimeIdx(const GradientPtr& gradient) const {
    return Lookup(colorOverLifeTimeDic, gradient);
}
int M::GetColorGradientIdx(const GradientPtr& gradient) const {
    return Lookup(colorGradientDic, gradient);
}
int M::GetSizeOverLifeTimeIdx(const std::shared_ptr<TwoVector3CurveTimeData>& curves) const {
    return Lookup(sizeOverLifeTimeDic, curves);
}
// Like its three neighbours, this returns an entry number or -1. For velocity, the matching texel
// is the number times twice EntryTexels.
int M::GetVelocityOverLifeIdx(const std::shared_ptr<TwoVector3CurveTimeData>& curves) const {
    return Lookup(velocityOverLifeTimeDic, curves);
}

// Counts positions, not particles, and includes freed positions, because they still occupy texels.
// If group 0 has three positions and group 2 has two, group 2 starts at 3 and group 5 would start
// at 5.
int M::GetGroupStartIdx(int group) const {
    // Groups that nobody uses count as empty, so numbers may have gaps.
    int start = 0;
    for (const auto& [number, list] : sortingGroupDic)
        if (number < group && list) start += static_cast<int>(list->size());
    return start;
}

// This is the room the group takes up, freed positions included, not the number of living
// particles.
int M::GetGroupParticleCount(int group) const {
    const auto found = sortingGroupDic.find(group);
    return found == sortingGroupDic.end() || !found->second ? 0 : MAX_PARTICLE * int(found->second->size());
}

// Takes a snapshot of the emitter, its position included. EmitPass calls it when isAdd is set, so
// later changes to the emitter reach the device with the next such rebuild.
ParticleUpdateParam M::MakeUpdateParam(const ParticleBatchData& data) const {
    ParticleUpdateParam u;
    const GPUParticleEmitterBatch* e = data.emitter.Get();
    u.groupStartIdx = GetGroupStartIdx(e ? e->sortingGroup : 0);
    u.groupInternalIdx = e ? e->sortingGroupIdx : 0;
    u.colorOverTimeStartIdx = data.colorOverTimeStartIdx;
    u.sizeOverTimeStartIdx = data.sizeOverTimeStartIdx;
    u.velocityOverTimeStartIdx = data.velocityOverTimeStartIdx;
    if (e) {
        u.rotationVelocity = e->GetAngularVelocity();
        u.linearVelocityOverTime = e->GetLinearVelocityOverLifeTime();
        u.linearVelocityOverTimeOther = e->GetLinearVelocityOverLifeTimeOther();
        u.parentPos = e->GetTransform().Position();
        u.limitVelocity = e->GetLimitVelocity();
        // A dampen of -1 stands for "no velocity limit", so the limit needs no separate flag in
        // the record.
        u.dampen = e->isLimitVelocityOverLife ? e->dampen : -1;
        u.velocityOverTimeMode = int32_t(e->velocityOverLifeTimeMode);
        u.orbital = e->orbital;
        u.orbitalOffset = e->orbitalOffset;
    }
    u.enableTexSheetAnima = data.enableTexSheetAnima ? 1 : 0;
    u.gridSize = data.gridSize;
    u.startFrame = data.startFrame;
    u.frameCount = data.frameCount;
    u.cycles = data.cycles;
    return u;
}

// The order matters: clearing first keeps a reused slot's new particles from being wiped, and
// emission uploads the update records that UpdatePass reads. Clearing runs even with no emitters
// left, so the last one removed still disappears. A time scale of zero skips movement, while the
// emission pass still runs with a time step of zero.
void M::Update() {
    if (!IsWorking()) return;
    ClearPass();
    if (realParticleCount != 0) EmitPass();
    if (timeScale > 0 && realParticleCount > 0) UpdatePass();
}

// The mesh texture is left out on purpose: its contents are uploaded once per mesh and would not
// be written again.
void M::ClearParticleTextures() {
    Graphics::TargetScope scope;
    for (RenderTexture* texture : {particleTex.Get(), particlePosTex.Get()}) {
        Graphics::SetTarget(texture);
        Graphics::Clear(Color{0, 0, 0, 0}, false);
    }
}

void M::ClearPass() {
    if (!isRemove) return;
    clear->Write(Bytes(clearArray));
    auto& values = computeShader->KernelValues(clearKernel);
    values.SetBuffer("particles", particles.Get());
    values.SetBuffer("dead", dead.Get());
    values.SetBuffer("clear", clear.Get());
    values.SetTexture("particlesTex", particleTex.Get());
    values.SetTexture("particlesPosTex", particlePosTex.Get());
    computeShader->Dispatch(clearKernel, groupCount);
    // The removed emitters' texels go blank; the update pass writes the live particles again.
    ClearParticleTextures();
    isRemove = false;
    // Without this reset, the next removal would also clear slots that have since been given to
    // new emitters.
    std::ranges::fill(clearArray, 0);
}

// Runs two kernels over one shared queue: "CheckEmit" binds it first, and "Emit" then reads it as
// its input, so the dispatches cannot be swapped. Before that, the update records are refreshed if
// an emitter was registered.
void M::EmitPass() {
    if (isAdd) {
        for (const auto& data : subParticlesBatchDataList)
            if (data) paramUpdateList[data->id] = MakeUpdateParam(*data);
        // When emitters moved to other texels, what they left there must not be drawn.
        bool moved = _uploadedUpdates.size() != paramUpdateList.size();
        // Compares with what was last uploaded. If an emitter joins group 0 and its list grows
        // from two to three, group 1 starts at 3 instead of 2, and its old texels must be blanked.
        // After a resize the sizes differ, which counts as moved.
        for (size_t i = 0; !moved && i < paramUpdateList.size(); ++i)
            moved = paramUpdateList[i].groupStartIdx != _uploadedUpdates[i].groupStartIdx ||
                    paramUpdateList[i].groupInternalIdx != _uploadedUpdates[i].groupInternalIdx;
        if (moved) ClearParticleTextures();
        updateParam->Write(Bytes(paramUpdateList));
        _uploadedUpdates = paramUpdateList;
        isAdd = false;
    }
    // Only the time step is scaled; the second component is the unscaled current time.
    const Vector4 time(Time::DeltaTime() * timeScale, float(Time::Now()), 0, 0);
    auto& check = computeShader->KernelValues(checkEmitKernel);
    check.SetBuffer("brustParams", brustParam.Get());
    check.SetBuffer("emitterStates", emitterStates.Get());
    check.SetBuffer("particlesAliveCounter", aliveCounter.Get());
    check.SetBuffer("emitQueue", emitterId.Get());
    // This is the length of the slot list, not realParticleCount, because occupied slots can lie
    // behind free ones.
    computeShader->Values.SetFloat("particleSystemCount", float(subParticlesBatchDataList.size()));
    computeShader->Values.SetVector("time", time);
    computeShader->Dispatch(checkEmitKernel, groupCount);

    auto& emit = computeShader->KernelValues(emitKernel);
    emit.SetTexture("readMeshEmitTex", meshEmitTex.Get());
    emit.SetTexture("colorGradient", colorGradientTex.Get());
    computeShader->Values.SetFloat("meshEmitTexWidth", float(MeshTextureWidth));
    emit.SetBuffer("particles", particles.Get());
    // The shader's name for this buffer is "alive", but it receives the free list that the other
    // kernels bind as "dead".
    emit.SetBuffer("alive", dead.Get());
    emit.SetTexture("particlesTex", particleTex.Get());
    emit.SetTexture("particlesPosTex", particlePosTex.Get());
    emit.SetBuffer("emitParams", emitParam.Get());
    emit.SetBuffer("emitQueue", emitterId.Get());
    emit.SetBuffer("groupStacksPointer", groupStackPointer.Get());
    emit.SetBuffer("groupStacks", groupStack.Get());
    // The generator is seeded once and kept between frames, so each dispatch gets fresh seeds from
    // 1 up to 10000.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> seed(1, 10000);
    computeShader->Values.SetVector("seeds", Vector4(seed(random), seed(random), seed(random), 0));
    computeShader->Dispatch(emitKernel, groupCount);
    if (isDebug) ReadDebugParticles();
}

// Relies on EmitPass having run earlier in the same Update, since that is where updateParam is
// filled. It shares the free list and the per-slot stacks with emission, so a change to their
// layout affects both kernels.
void M::UpdatePass() {
    auto& values = computeShader->KernelValues(updateKernel);
    values.SetBuffer("updateParams", updateParam.Get());
    values.SetBuffer("particles", particles.Get());
    values.SetBuffer("dead", dead.Get());
    values.SetBuffer("particlesAliveCounter", aliveCounter.Get());
    values.SetTexture("particlesTex", particleTex.Get());
    values.SetTexture("particlesPosTex", particlePosTex.Get());
    values.SetTexture("colorOverLife", colorOverTimeTex.Get());
    values.SetTexture("sizeOverLife", sizeOverTimeTex.Get());
    values.SetTexture("velocityOverLife", velocityOverTimeTex.Get());
    values.SetBuffer("emitterStates", emitterStates.Get());
    values.SetBuffer("groupStacksPointer", groupStackPointer.Get());
    values.SetBuffer("groupStacks", groupStack.Get());
    computeShader->Values.SetVector("time", Vector4(Time::DeltaTime() * timeScale, float(Time::Now()), 0, 0));
    computeShader->Dispatch(updateKernel, groupCount);
}

// Copies whole buffers back from the device, which is why it runs only while debugging. Lists are
// emptied rather than erased, so a slot without living particles keeps an empty list.
void M::ReadDebugParticles() {
    // The kernels count each slot's particles in its state; the CPU list shows their figures while debugging.
    emitterStateList = FromBytes<EmitterState>(emitterStates->Read(0, emitterStates->Count()));
    for (auto& [slot, list] : debugParticleDic) list.clear();
    for (const Particle& particle : FromBytes<Particle>(particles->Read(0, bufferSize)))
        if (particle.alive == 1) debugParticleDic[particle.emitterId].push_back(particle);
}

// A material's index in the list is its sorting group number, so groups outside the list get no
// parameters and null entries are skipped. With 32 particles per slot and three positions in group
// 0, the material of group 1 gets _StartIdx 96.
void M::SetMaterialParam() {
    if (!IsWorking() || realParticleCount <= 0) return;
    for (size_t g = 0; g < sortingMaterialList.size(); ++g) {
        Material* material = sortingMaterialList[g].Get();
        if (!material) continue;
        material->Values.SetTexture("_ParticleTex", particleTex.Get());
        material->Values.SetFloat("_StartIdx", float(MAX_PARTICLE * GetGroupStartIdx(int(g))));
        material->Values.SetTexture("_testTex", particleTex.Get());
        material->Values.SetFloat("_ParticleTexWidth", float(TextureWidth));
        material->Values.SetFloat("_ParticlePosTexWidth", float(PosTextureWidth));
        material->Values.SetTexture("_ParticlePosTex", particlePosTex.Get());
        material->Values.SetArray<Vector4>("quad", quad);
    }
}

// Ends the buffers only; the textures stay until OnDestroy. Setting isRelease turns later calls
// into no-ops through IsWorking, and Wake does not reset it.
void M::Release() {
    for (Ref<ComputeBuffer>* buffer :
         {&particles, &dead, &emitterId, &aliveCounter, &counter, &clear, &emitterStates, &brustParam,
          &emitParam, &updateParam, &groupStack, &groupStackPointer, &meshBuffer})
        DestroyNow(*buffer);
    isRelease = true;
}

void M::OnDestroy() {
    if (!isSupport) return;
    Release();
    for (Ref<Texture2D>* texture :
         {&colorGradientTex, &colorOverTimeTex, &sizeOverTimeTex, &velocityOverTimeTex})
        DestroyNow(*texture);
    for (Ref<RenderTexture>* texture : {&particleTex, &particlePosTex, &meshEmitTex}) DestroyNow(*texture);
    // Another manager may have taken over Instance since, and its registration must stay.
    if (Instance.Get() == this) Instance = nullptr;
}

}  // namespace qel::GPUParticles
