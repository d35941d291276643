#pragma once

#include "engine/gfx/compute.h"
#include "engine/gfx/material.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/gfx/render_texture.h"
#include "framework/render/particles/gpu_particle_emitter_batch.h"
#include "framework/render/particles/gpu_particle_records.h"

#include <array>
#include <deque>
#include <map>

namespace qel::GPUParticles {

/// Simulates the particles of every enabled GPU emitter with the kernels of its compute shader, and writes
/// them into two textures that the sorting groups' materials draw from. The emitters register themselves;
/// all of its work runs on the main thread, and each frame costs the same few dispatches however many
/// emitters there are.
class GPUParticleEmitterMgr final : public Component {
public:
    static constexpr int THREAD_COUNT = 64, MAX_PARTICLE = 32, MAX_BRUSTCOUNT = 5, TextureWidth = 1024,
                         PosTextureWidth = 512, OverLifeTimetexureWidth = 128, MeshTextureWidth = 256,
                         overLifeTimeStep = 10;
    /// The most vertices, and apart the most triangles, of an emission mesh.
    static constexpr int MaxMeshElements = 250;

    /// The manager that initialised last; null once it is destroyed.
    static inline Ref<GPUParticleEmitterMgr> Instance;

    bool isDebug = false;
    int32_t currentBufferCount = 128;
    Ref<RenderTexture> particleTex, particlePosTex;
    Ref<Texture2D> colorGradientTex, colorOverTimeTex, sizeOverTimeTex, velocityOverTimeTex;
    Ref<RenderTexture> meshEmitTex;
    std::vector<std::pair<Ref<Mesh>, MeshIdxData>> meshDic;
    /// Keys in the order they were entered, with their entry indices; entries are never removed.
    std::vector<std::pair<std::shared_ptr<TwoVector3CurveTimeData>, int>> sizeOverLifeTimeDic;
    int32_t sizeOverLifeTimeStartIdx = 0;
    std::vector<std::pair<GradientPtr, int>> colorOverLifeTimeDic;
    int32_t colorOverLifeTimeStartIdx = 0;
    std::vector<std::pair<GradientPtr, int>> colorGradientDic;
    int32_t colorGradientIdx = 0;
    std::vector<std::pair<std::shared_ptr<TwoVector3CurveTimeData>, int>> velocityOverLifeTimeDic;
    int32_t velocityOverLifeTimeStartIdx = 0;
    std::vector<std::shared_ptr<ParticleEmitData>> subParticlesEmitDataList;
    std::vector<std::shared_ptr<ParticleBatchData>> subParticlesBatchDataList;
    Ref<ComputeBuffer> emitParam, updateParam, groupStack, groupStackPointer;
    float timeScale = 1;
    std::map<int, std::shared_ptr<std::vector<Ref<GPUParticleEmitterBatch>>>> sortingGroupDic;
    std::map<int, std::shared_ptr<std::deque<int>>> sortingGroupIdxQueueDic;
    std::vector<int32_t> clearEmitArray;
    uint32_t currentMeshAddIdx = 0;
    std::vector<Vector3> meshAddList;
    int initKernel = -1, emitKernel = -1, updateKernel = -1, clearKernel = -1, checkEmitKernel = -1,
        updateMeshTexKernel = -1;
    Ref<ComputeBuffer> particles, dead, emitterId, aliveCounter, counter, clear, emitterStates, brustParam,
        meshBuffer;
    std::vector<int32_t> clearArray;
    int32_t bufferSize = 0, groupCount = 0;
    std::vector<int32_t> counterArray;
    std::deque<int> insertIdxQueue;
    bool isRemove = false, isAdd = false, isSupport = false, isRelease = false;
    int32_t realParticleCount = 0;
    std::vector<ParticleEmitParam> paramEmitList;
    std::vector<ParticleUpdateParam> paramUpdateList;
    std::vector<EmitterState> emitterStateList;
    std::vector<ParticleBrustParam> particleBurstList;
    std::vector<int32_t> groupStackPointerInitArray{MAX_PARTICLE - 1},
        groupStackInitArray = std::vector<int32_t>(MAX_PARTICLE, 0);
    Ref<ComputeShader> computeShader;
    std::vector<Ref<Material>> sortingMaterialList;
    std::vector<int> testList;
    std::map<int, std::vector<Particle>> debugParticleDic;
    std::array<Vector4, 4> quad{Vector4(-0.5f, 0.5f, 0, 0), Vector4(0.5f, 0.5f, 0, 0),
                                Vector4(0.5f, -0.5f, 0, 0), Vector4(-0.5f, -0.5f, 0, 0)};

    /// Logs what the device offers; true when it has float textures, compute shaders and texture arrays.
    static bool IsSupport();

    void AddParticleBatchData(const std::shared_ptr<ParticleBatchData>& data);
    void AddParticleEmitData(const std::shared_ptr<ParticleEmitData>& data);
    void RemoveParticleBatchData(const std::shared_ptr<ParticleBatchData>& data);
    int GetColorOverLifeTimeIdx(const GradientPtr& gradient) const;
    int GetColorGradientIdx(const GradientPtr& gradient) const;
    int GetSizeOverLifeTimeIdx(const std::shared_ptr<TwoVector3CurveTimeData>& curves) const;
    int GetVelocityOverLifeIdx(const std::shared_ptr<TwoVector3CurveTimeData>& curves) const;
    void CheckResizeBuffer();
    int GetGroupStartIdx(int group) const;
    int GetGroupParticleCount(int group) const;
    void SetMaterialParam();
    void RefreshUpdateParam() { isAdd = true; }
    void Release();

    /// Supported, not released, and with all its buffers and textures.
    bool IsWorking() const;

private:
    void Wake() override;
    void Update() override;
    void OnDestroy() override;

    void Resize(int capacity);
    std::vector<int32_t> CarriedCount(ComputeBuffer& from, int count);
    void StoreLookups(ParticleBatchData& data);
    void UploadMesh(const Ref<Mesh>& mesh);
    const MeshIdxData* FindMesh(const Mesh* mesh) const;
    ParticleUpdateParam MakeUpdateParam(const ParticleBatchData& data) const;
    void ClearPass();
    void EmitPass();
    void UpdatePass();
    void ReadDebugParticles();
    void ClearParticleTextures();

    std::vector<ParticleUpdateParam> _uploadedUpdates;
};

}  // namespace qel::GPUParticles
