/*
 * Answers named questions about the machine from one fixed table, in which each entry pairs a name
 * with the function that works out its answer. Many answers are read from the kernel's text files,
 * uname or sysconf at the moment they are asked for. An entry marked as graphics first gives the
 * device a chance to start, then prefers what the device handed to SetGraphics over the table's
 * own "no", 0 or "None". The device's answers, the start hook and the sound flag are plain shared
 * state without a lock.
 */
#include "engine/host/system_info.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "engine/host/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace qel::SystemInfo {
namespace {

// Both the answer for an unknown model and the value of "unsupportedIdentifier", so a caller can
// compare the two.
constexpr const char* Unsupported = "n/a";

// Stays false until SetSupportsAudio reports a device.
bool hasSoundDevice = false;

/// What follows `label` and its `separator` in one of the system's text files; without a label, the first
/// line.
std::string ReadSetting(const std::string& path, std::string_view label = "", char separator = ':') {
    // A file that cannot be opened yields no lines, so the caller gets the same empty text as for
    // a label that is not there.
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const std::string_view text = line;
        if (label.empty()) return std::string(Text::Trim(text));
        const size_t cut = text.find(separator);
        // The whole trimmed label has to match: "model name" finds "model name : X", but "model"
        // does not. The first match wins, so in /proc/cpuinfo the first processor speaks for all.
        if (cut != text.npos && Text::Trim(text.substr(0, cut)) == label) {
            return std::string(Text::Trim(text.substr(cut + 1)));
        }
    }
    return "";
}

// Parsing stops at the first character that is no digit, so "2400.123" gives 2400. An unreadable
// file or a missing label gives 0.
int ReadNumber(const std::string& path, std::string_view label = "") {
    return static_cast<int>(std::strtol(ReadSetting(path, label).c_str(), nullptr, 10));
}

utsname Kernel() {
    utsname names{};
    uname(&names);
    return names;
}

/// The directory of the machine's own battery, as opposed to that of a mouse; empty when it has none.
std::string Battery() {
    std::error_code none;
    // With the error code, a machine that lacks this directory gives an empty loop instead of an
    // exception.
    for (const auto& supply : std::filesystem::directory_iterator("/sys/class/power_supply", none)) {
        const std::string path = supply.path();
        // A supply without a scope file reads as "" and passes; only one that says "Device" is
        // taken for a peripheral's.
        if (ReadSetting(path + "/type") == "Battery" && ReadSetting(path + "/scope") != "Device") return path;
    }
    return "";
}

Json BatteryLevel() {
    const std::string battery = Battery();
    // A fraction from 0 to 1, so a capacity of 57 gives 0.57. Having no battery gives -1, which is
    // still a number and keeps the answer's kind.
    return battery.empty() ? -1.0 : ReadNumber(battery + "/capacity") / 100.0;
}

Json BatteryStatus() {
    const std::string battery = Battery();
    const std::string status = battery.empty() ? "" : ReadSetting(battery + "/status");
    if (status == "Charging" || status == "Discharging" || status == "Full") return status;
    // The kernel's spelling has a space, the enumeration's member has none. No battery, or a
    // status not listed here, ends as "Unknown".
    return status == "Not charging" ? "NotCharging" : "Unknown";
}

Json DeviceModel() {
    const std::string model = ReadSetting("/sys/class/dmi/id/product_name");
    return model.empty() ? Unsupported : model;
}

Json OperatingSystem() {
    const utsname kernel = Kernel();
    // The os-release format uses '=' and may quote its values, hence the other separator and the
    // removal of the quotes.
    const std::string release = Text::Replace(ReadSetting("/etc/os-release", "PRETTY_NAME", '='), "\"", "");
    // Trimming drops the space that would be left at the end when there is no release name.
    return Text::Trim(fmt::format("{} {} {}", kernel.sysname, kernel.release, release));
}

Json ProcessorFrequency() {
    const int kilohertz = ReadNumber("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // In megahertz either way: 3600000 kHz gives 3600. Without the cpufreq file the first number
    // is 0, and the speed in /proc/cpuinfo, which is already in megahertz, takes over.
    return kilohertz > 0 ? kilohertz / 1000 : ReadNumber("/proc/cpuinfo", "cpu MHz");
}

Json ProcessorType() {
    const std::string model = ReadSetting("/proc/cpuinfo", "model name");
    return model.empty() ? Kernel().machine : model;
}

// One row of the table. What `Answer` returns also fixes the kind that SetGraphics demands for
// this name.
struct Query {
    std::string_view Name;
    Json (*Answer)();
    bool IsGraphics = false;  ///< Then `Answer` holds only until the graphics device gives its own.
};

// clang-format off
Json No() { return false; }
Json Zero() { return 0; }
Json None() { return "None"; }
// The fallback has to be of the query's proper kind, since SetGraphics compares the device's
// answer with it: a query left at No takes only a boolean, one with Zero only a number.
constexpr Query OfGraphics(std::string_view name, Json (*absent)() = No) { return {name, absent, true}; }
// clang-format on

// This host drives no sensors, location service or vibrator, whatever the machine has.
constexpr Query Queries[] = {
    {"batteryLevel", BatteryLevel},
    {"batteryStatus", BatteryStatus},
    OfGraphics("constantBufferOffsetAlignment", Zero),
    OfGraphics("copyTextureSupport", None),
    {"deviceModel", DeviceModel},
    {"deviceName", [] { return Json(Kernel().nodename); }},
    {"deviceType", [] { return Json("Desktop"); }},
    {"deviceUniqueIdentifier", [] { return Json(Device::UniqueIdentifier()); }},
    OfGraphics("graphicsDeviceID", Zero),
    OfGraphics("graphicsDeviceName", None),
    OfGraphics("graphicsDeviceType", None),
    OfGraphics("graphicsDeviceVendor", None),
    OfGraphics("graphicsDeviceVendorID", Zero),
    OfGraphics("graphicsDeviceVersion", None),
    OfGraphics("graphicsMemorySize", Zero),
    OfGraphics("graphicsMultiThreaded"),
    OfGraphics("graphicsShaderLevel", Zero),
    OfGraphics("graphicsUVStartsAtTop"),
    OfGraphics("hasDynamicUniformArrayIndexingInFragmentShaders"),
    OfGraphics("hasHiddenSurfaceRemovalOnGPU"),
    OfGraphics("hasMipMaxLevel"),
    OfGraphics("hdrDisplaySupportFlags", None),
    OfGraphics("maxComputeBufferInputsCompute", Zero),
    OfGraphics("maxComputeBufferInputsDomain", Zero),
    OfGraphics("maxComputeBufferInputsFragment", Zero),
    OfGraphics("maxComputeBufferInputsGeometry", Zero),
    OfGraphics("maxComputeBufferInputsHull", Zero),
    OfGraphics("maxComputeBufferInputsVertex", Zero),
    OfGraphics("maxComputeWorkGroupSize", Zero),
    OfGraphics("maxComputeWorkGroupSizeX", Zero),
    OfGraphics("maxComputeWorkGroupSizeY", Zero),
    OfGraphics("maxComputeWorkGroupSizeZ", Zero),
    OfGraphics("maxCubemapSize", Zero),
    OfGraphics("maxTextureSize", Zero),
    OfGraphics("npotSupport", None),
    {"operatingSystem", OperatingSystem},
    {"operatingSystemFamily", [] { return Json(Kernel().sysname); }},
    {"processorCount", [] { return Json(int64_t{sysconf(_SC_NPROCESSORS_ONLN)}); }},
    {"processorFrequency", ProcessorFrequency},
    {"processorType", ProcessorType},
    OfGraphics("renderingThreadingMode", None),
    OfGraphics("supportedRandomWriteTargetCount", Zero),
    OfGraphics("supportedRenderTargetCount", Zero),
    OfGraphics("supports2DArrayTextures"),
    OfGraphics("supports32bitsIndexBuffer"),
    OfGraphics("supports3DRenderTextures"),
    OfGraphics("supports3DTextures"),
    {"supportsAccelerometer", No},
    OfGraphics("supportsAsyncCompute"),
    OfGraphics("supportsAsyncGPUReadback"),
    {"supportsAudio", [] { return Json(hasSoundDevice); }},
    OfGraphics("supportsCompressed3DTextures"),
    OfGraphics("supportsComputeShaders"),
    OfGraphics("supportsConservativeRaster"),
    OfGraphics("supportsCubemapArrayTextures"),
    OfGraphics("supportsGeometryShaders"),
    OfGraphics("supportsGpuRecorder"),
    OfGraphics("supportsGraphicsFence"),
    {"supportsGyroscope", No},
    OfGraphics("supportsHardwareQuadTopology"),
    OfGraphics("supportsInstancing"),
    {"supportsLocationService", No},
    OfGraphics("supportsMipStreaming"),
    OfGraphics("supportsMotionVectors"),
    OfGraphics("supportsMultisampleAutoResolve"),
    OfGraphics("supportsMultisampled2DArrayTextures"),
    OfGraphics("supportsMultisampledTextures", Zero),
    OfGraphics("supportsMultiview"),
    OfGraphics("supportsRawShadowDepthSampling"),
    OfGraphics("supportsRayTracing"),
    OfGraphics("supportsRenderTargetArrayIndexFromVertexShader"),
    OfGraphics("supportsSeparatedRenderTargetsBlend"),
    OfGraphics("supportsSetConstantBuffer"),
    OfGraphics("supportsShadows"),
    OfGraphics("supportsSparseTextures"),
    OfGraphics("supportsStoreAndResolveAction"),
    OfGraphics("supportsTessellationShaders"),
    OfGraphics("supportsTextureWrapMirrorOnce", Zero),
    {"supportsVibration", No},
    {"systemMemorySize", [] { return Json(MemorySize()); }},
    {"unsupportedIdentifier", [] { return Json(Unsupported); }},
    OfGraphics("usesLoadStoreActions"),
    OfGraphics("usesReversedZBuffer"),
};

// NameOf indexes the table without a check, so callers rely on this count: valid indices are 0 to
// 82. A new row needs the constant in the header raised too.
static_assert(std::size(Queries) == QueryCount);

Graphics device;

const Query& Find(std::string_view name) {
    const auto found = std::ranges::find(Queries, name, &Query::Name);
    if (found == std::end(Queries)) throw Failure("'{}' is no system information", name);
    return *found;
}

// Two answers are of one kind when these three flags agree; the values themselves do not matter.
auto KindOf(const Json& answer) {
    return std::tuple(answer.AsBool().has_value(), answer.AsNumber().has_value(),
                      answer.AsString() != nullptr);
}

/// Lets the device describe itself before the first graphics answer.
void AwaitGraphics() {
    static bool started = false;
    // While no hook is set nothing is marked as done, so one that is set later still runs. The
    // mark also comes after the call: if the start throws, the next graphics query tries again.
    if (started || !StartGraphics) return;
    StartGraphics();
    started = true;
}

Json Ask(const Query& query) {
    if (query.IsGraphics) AwaitGraphics();
    // No check of IsGraphics is needed here, because SetGraphics lets no other name into these
    // answers.
    const auto given = std::ranges::find(device.Answers, query.Name, &Json::Object::value_type::first);
    return given == device.Answers.end() ? query.Answer() : given->second;
}

}  // namespace

std::function<void()> StartGraphics;

std::string_view NameOf(size_t query) {
    return Queries[query].Name;
}

Json Get(std::string_view name) {
    return Ask(Find(name));
}

Json::Object All() {
    Json::Object answers;
    // Reaching the first graphics entry starts the device, so this call can take as long as that
    // start and throw what it throws.
    for (const Query& query : Queries) answers.emplace_back(query.Name, Ask(query));
    return answers;
}

int MemorySize() {
    // The product is formed in 64 bits and then shifted: 4194304 pages of 4096 bytes are 16 GiB,
    // which gives 16384. In 32 bits it would overflow.
    return static_cast<int>(int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE) >> 20);
}

void SetGraphics(Graphics graphics) {
    // Everything is checked before anything is stored, so a refused set of answers leaves the
    // former ones in force.
    for (const auto& [name, answer] : graphics.Answers) {
        const Query& query = Find(name);
        if (!query.IsGraphics) throw Failure("'{}' is not for the graphics device to answer", name);
        if (KindOf(answer) != KindOf(query.Answer()))
            throw Failure("'{}' takes another kind of answer", name);
    }
    // The new answers replace the old ones as a whole. After `{}` the table's fallbacks speak
    // again, and AwaitGraphics does not run the hook a second time once it has succeeded.
    device = std::move(graphics);
}

void SetSupportsAudio(bool supported) {
    hasSoundDevice = supported;
}

bool SupportsCompressedFormat(std::string_view name) {
    // Formats come from the device as well, so asking before it has started would find an empty
    // set.
    AwaitGraphics();
    return device.CompressedFormats.contains(name);
}

}  // namespace qel::SystemInfo
