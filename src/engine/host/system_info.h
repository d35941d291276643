#pragma once

#include "engine/base/json.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

/// What the device is and what it can do. Main thread only.
///
/// Each query has a name, such as "processorCount" or "supportsShadows", and always answers in one kind: a
/// number, a boolean, or a text, which also stands for an enumeration's member.
namespace qel::SystemInfo {

inline constexpr size_t QueryCount = 83;
std::string_view NameOf(size_t query);

/// Throws a Failure when there is no such query.
Json Get(std::string_view name);

/// Every query with its answer, in the order of the capability record.
Json::Object All();

/// In megabytes.
int MemorySize();

struct Graphics {
    /// By query name. A query that is left out answers no, 0 or "None", as it does without a graphics device.
    Json::Object Answers;

    /// The compressed formats that textures can have: "ASTC_4x4", "PVRTC_RGB4" and their like.
    std::set<std::string, std::less<>> CompressedFormats;
};

/// The graphics device describes itself here when it starts, and passes `{}` when it ends. Throws a Failure
/// for a name that is no graphics query, and for an answer of the wrong kind.
void SetGraphics(Graphics graphics);

/// Starts the graphics device, which then describes itself. The graphics queries call it once before their
/// first answer, so that the device may start late: a headless start loads its driver while other work goes
/// on. What it throws reaches the query.
extern std::function<void()> StartGraphics;

/// The sound output says here whether it has a device.
void SetSupportsAudio(bool supported);

bool SupportsCompressedFormat(std::string_view name);

}  // namespace qel::SystemInfo
