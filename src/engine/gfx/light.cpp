/*
 * Keeps the shared list of enabled lights, which OnEnable and OnDisable maintain, and runs the
 * command buffers attached to a light for a given event.
 */
#include "engine/gfx/light.h"

#include "engine/base/failure.h"

namespace qel {
namespace {

std::vector<Light*> lights;

}  // namespace

const std::vector<Light*>& Light::All() {
    return lights;
}

void Light::OnEnable() {
    lights.push_back(this);
}

void Light::OnDisable() {
    std::erase(lights, this);
}

void Light::AddCommandBuffer(LightEvent event, std::shared_ptr<CommandBuffer> commands) {
    if (!commands) throw Failure("the command buffer is missing");
    _commandBuffers.emplace_back(event, std::move(commands));
}

void Light::RemoveCommandBuffer(LightEvent event, const CommandBuffer* commands) {
    // Removes every matching pair, so a buffer added twice for one event goes at once.
    std::erase_if(_commandBuffers,
                  [&](const auto& entry) { return entry.first == event && entry.second.get() == commands; });
}

void Light::ExecuteCommandBuffers(LightEvent event) const {
    for (size_t i = 0; i < _commandBuffers.size(); ++i) {
        // The index and the copied entry stay valid if the commands change this light's list while
        // they run.
        const auto [when, commands] = _commandBuffers[i];
        if (when == event) commands->Execute();
    }
}

}  // namespace qel
