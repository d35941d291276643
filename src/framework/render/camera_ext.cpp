#include "framework/render/camera_ext.h"

#include "engine/pipeline/camera_data.h"

namespace qel {
namespace {

CameraExt::Point Spread(Vector3 point) {
    return {point.x, point.y, point.z};
}

}  // namespace

std::tuple<float, float, float, float, float, float> CameraExt::ScreenPointToRay(const Camera& camera,
                                                                                 float x, float y, float z) {
    const Ray ray = camera.ScreenPointToRay({x, y, z});
    return std::tuple_cat(Spread(ray.origin), Spread(ray.direction));
}

CameraExt::Point CameraExt::ScreenToWorldPoint(const Camera& camera, float x, float y, float z) {
    return Spread(camera.ScreenToWorldPoint({x, y, z}));
}

CameraExt::Point CameraExt::WorldToScreenPoint(const Camera& camera, float x, float y, float z) {
    return Spread(camera.WorldToScreenPoint({x, y, z}));
}

CameraExt::Point CameraExt::WorldToViewportPoint(const Camera& camera, float x, float y, float z) {
    return Spread(camera.WorldToViewportPoint({x, y, z}));
}

void CameraExtensions::EnablePostProcessing(Camera& camera, bool enable) {
    CameraPipelineData::Of(camera).PostProcessing = enable;
}

void CameraExtensions::SetAntialiasing(Camera& camera, int mode, int quality) {
    CameraPipelineData& data = CameraPipelineData::Of(camera);
    data.Antialiasing = static_cast<AntialiasingMode>(mode);
    data.Quality = static_cast<AntialiasingQuality>(quality);
}

SceneObject& QelUtils::CreateCamera(std::string name, std::string tag) {
    SceneObject& object = SceneObject::Create(std::move(name));
    object.AddComponent<Camera>();
    object.Tag = std::move(tag);
    return object;
}

}  // namespace qel
