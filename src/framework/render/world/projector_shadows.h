#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/renderer.h"

namespace qel {

/// Owns an orthographic shadow camera that renders the casters through a replacement shader into a texture,
/// and after the frame's updates draws every receiving surface once more with a material that multiplies that
/// texture onto it. The casters and receivers are the objects tagged "ShadowProjector" and "ShadowReciver"
/// when it wakes.
class ShadowCameraCtrl final : public Component {
public:
    static constexpr int TextureSize = 1024;

    Color32 _shadowColor, _editorShaderColor;

    void AddProjector(MeshFilter* filter);
    void RemoveProjector(MeshFilter* filter);
    void AddReceiver(MeshFilter* filter);
    void RemoveReceiver(MeshFilter* filter);
    void RefreshMeshRender();

    Camera* ProjectorCamera() const { return _ProjectorCamera.Get(); }
    size_t ProjectorCount() const { return _ShadowProjectors.size(); }
    size_t ReceiverCount() const { return _ShadowReceivers.size(); }

private:
    void Wake() override { Initialize(); }
    void LateUpdate() override;
    void OnDestroy() override;

    void Initialize();
    void CreateProjectorEyeTexture();
    void RenderProjectors();
    void Render();

    Ref<RenderTexture> _Tex;
    Ref<Material> _ProjectorMaterialShadow;
    Matrix4x4 _ProjectorMatrix{0}, _BiasMatrix{0}, _ViewMatrix{0}, _BPV{0}, _ModelMatrix{0}, _FinalMatrix{0};
    ShaderValues _MBP;
    Ref<Camera> _ProjectorCamera;
    std::vector<Ref<MeshFilter>> _ShadowProjectors, _ShadowReceivers;
};

/// Keeps a projector above a character's skeleton root, at its own height.
class ProjectorRootFollower final : public Component {
public:
    Ref<Transform> mSkinRoot;
    Vector3 mPosition{0};

private:
    void Start() override;
    void Update() override { Follow(); }
    void Follow();
};

/// The blob-shadow settings of one object. Only its material is ever applied.
class ShadowProjector final : public Component {
public:
    Vector3 _GlobalProjectionDir{0, -1, 0};
    int32_t _GlobalShadowResolution = 1;
    bool _EnableCutOff = false;
    float _GlobalCutOffDistance = 0;
    float _ShadowSize = 1;
    Color _ShadowColor{1, 1, 1, 0};
    float _ShadowOpacity = 1;
    Ref<qel::Material> _Material;
    bool _IsLight = false;
    Vector3 _ShadowLocalOffset{0};
    Quaternion _RotationAngleOffset{0, 0, 0, 0};
    bool _FreezeXRot = true, _FreezeYRot = false, _FreezeZRot = true;
    Rect _UVRect{0, 0, 1, 1};
    bool _AutoSizeOpacity = false;
    float _AutoSOCutOffDistance = 10;
    float _AutoSORayOriginOffset = 0;
    float _AutoSOMaxScaleMultiplier = 2;
    int32_t _AutoSORaycastLayer = 0;
    Ref<MeshRenderer> _Renderer;

    /// Gives the renderer, when there is one, its own copy of the material.
    void SetRenderMaterial(qel::Material* material);
};

/// A receiving surface, with its mesh or, under static batching, the holder's copy of it.
class ShadowReceiver final : public Component {
public:
    Ref<MeshFilter> _meshFilter;
    Ref<Mesh> _mesh, _meshCopy;
    Ref<MeshRenderer> _meshRenderer;
    int32_t _id = 0;

    Mesh* GetMesh() const { return _meshCopy ? _meshCopy.Get() : _mesh.Get(); }

private:
    void Wake() override;
    void Start() override;
};

/// The meshes of its children, by the number that each child's name is.
class ProjectorStaticMeshHolder final : public Component {
public:
    int32_t receiverID = 0;

    static ProjectorStaticMeshHolder* Get() { return _instance.Get(); }
    Mesh* GetMesh(int id) const;

private:
    void Wake() override;

    static inline Ref<ProjectorStaticMeshHolder> _instance;
    std::map<int, Ref<Mesh>> _meshLinks;
};

/// Static batching is not offered, so no renderer is part of a batch.
inline bool IsPartOfStaticBatch(const Renderer&) {
    return false;
}

}  // namespace qel
