#pragma once

#include "engine/gfx/graphics_device.h"
#include "engine/host/system_info.h"

namespace qel {

/// The answers to the graphics queries. A feature counts as supported when the driver has it.
SystemInfo::Graphics ReportOf(const GraphicsDevice& device);

}  // namespace qel
