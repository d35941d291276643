#include "engine/gfx/command_buffer.h"

#include "engine/gfx/graphics.h"

namespace qel {

void CommandBuffer::Execute() const {
    const Graphics::TargetScope scope;
    // A logged error may reach a script that changes the list.
    for (size_t i = 0; i < _commands.size(); ++i) {
        const std::function<void()> command = _commands[i];
        command();
    }
}

}  // namespace qel
