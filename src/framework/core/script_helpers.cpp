/*
 * Free functions that scripts call for object look-up, paths, interpolation, time and text. Both
 * path functions share Ancestry and differ in where they stop and in which direction they join the
 * names. Nothing is stored between calls, so a caller that smooths a value has to keep the
 * velocity itself.
 */
#include "framework/core/script_helpers.h"

#include "engine/base/text.h"
#include "engine/world/time.h"
#include "framework/core/core_hooks.h"
#include "framework/core/lua_manager.h"

#include <fmt/format.h>
#include <malloc.h>

#include <chrono>

namespace qel::QelUtils {
namespace {

/// The names of the object and its ancestors, upward.
template <class IsEnd>
std::vector<std::string_view> Ancestry(SceneObject* object, IsEnd isEnd) {
    constexpr size_t MaxAncestors = 10;
    if (!object) return {};
    std::vector<std::string_view> names = {object->Name()};
    const Transform* node = object->GetTransform().Parent();
    // The list starts with the object itself, so it holds at most eleven names. The end test is
    // applied only to ancestors: the object's own name is always included, and the ancestor that
    // ends the climb is not.
    for (; node && names.size() <= MaxAncestors && !isEnd(node->Name()); node = node->Parent())
        names.push_back(node->Name());
    return names;
}

auto SinceEpoch() {
    return std::chrono::system_clock::now().time_since_epoch();
}

}  // namespace

void SetTransformParent(Transform& child, Transform* parent) {
    child.SetParent(parent);
    // Has to follow SetParent, which may change the local scale to keep the world placement.
    child.SetLocalScale(Vector3(1));
}

SceneObject* FindChild(SceneObject& object, std::string_view name) {
    // Names are compared whole, so a "/" is no path here, and the first of several children with
    // the same name wins.
    Transform* child = object.GetTransform().FirstChild();
    while (child && child->Name() != name) child = child->NextSibling();
    return child ? &child->GetSceneObject() : nullptr;
}

Transform* FindDeepChild(SceneObject& object, std::string_view name) {
    Transform* found = nullptr;
    object.GetTransform().Walk([&](Transform& node) {
        // Each visited node searches from itself, so a path may begin at any depth. Once there is
        // a match, no later node can replace it.
        if (!found) found = node.Find(name);
        return !found;
    });
    return found;
}

std::string GetFullPath(SceneObject* object) {
    const auto names =
        Ancestry(object, [](const auto& name) { return Text::Contains(name, "WindowLayer_"); });
    return fmt::format("{}", fmt::join(names, "/"));
}

std::string GetChildPath(SceneObject* object, std::string_view rootName) {
    const auto names = Ancestry(object, [&](const auto& name) { return name == rootName; });
    return fmt::format("{}", fmt::join(names.rbegin(), names.rend(), "/"));
}

std::tuple<float, float> SmoothDamp1(float current, float target, float velocity, float smoothTime) {
    // The velocity parameter is a local copy that SmoothDamp updates, so the caller must pass the
    // returned one in the next frame.
    const float value = SmoothDamp(current, target, velocity, smoothTime, Time::DeltaTime());
    return {value, velocity};
}

Vector3 SmoothDamp3(Vector3 current, Vector3 target, Vector3 velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Time::DeltaTime());
}

float LinearInterpokation(float d1, float d2, float a1, float a2, float d, bool limit) {
    // The range may run downward: with d1 = 10, d2 = 0, a1 = 0 and a2 = 1, a d of 12 lies beyond
    // d1 and gives 0, while 5 gives 0.5. The two ends must differ, as their difference is the
    // divisor below.
    if (limit && d > std::max(d1, d2)) return d1 < d2 ? a2 : a1;
    if (limit && d < std::min(d1, d2)) return d1 < d2 ? a1 : a2;
    return (a2 - a1) * (d - d1) / (d2 - d1) + a1;
}

Vector3 Tracing(Vector3 direction, Vector3 point) {
    // A nearly level direction would make the division below blow up.
    if (std::abs(direction.y) < 1e-6f) return {};
    // From (0, 10, 0) along (1, -2, 0) this is -5, so the line meets the ground at (5, 0, 0). The
    // opposite direction gives the same point.
    const float steps = point.y / direction.y;
    return {point.x - steps * direction.x, 0, point.z - steps * direction.z};
}

int64_t TimeStamp() {
    // Rounding can put the result up to half a second ahead of the clock.
    return std::chrono::round<std::chrono::seconds>(SinceEpoch()).count();
}

std::string GetNowTicks() {
    return std::to_string(std::chrono::floor<std::chrono::milliseconds>(SinceEpoch()).count());
}

std::string Str2Byte(std::string_view text) {
    std::string bytes;
    for (const char16_t unit : Text::ToUtf16(text)) {
        // A character beyond 16 bits takes two units; skipping the low one makes it a single "?"
        // instead of two.
        if (!Text::IsLowSurrogate(unit)) bytes += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return bytes;
}

std::string DoTranslate(const std::vector<std::string>& texts) {
    LuaManager* host = LuaManager::Instance();
    // Before there is a Lua manager the translation is empty.
    return host ? host->InvokeWithAll<std::string>("__", texts) : std::string();
}

void CollectGarbage() {
    // Trims the C heap only; no Lua collection is started here.
    malloc_trim(0);
}

void QuitGame() {
    CoreHooks::QuitGame();
}

}  // namespace qel::QelUtils
