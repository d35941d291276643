/*
 * Holds the process-wide state of the rich-text layout: the current device, the link settings and
 * a pool of compilers for reuse. Compilers fetch the device when they compile. GiveBack clears a
 * compiler before pooling it, so an idle one holds no device.
 */
#include "engine/html/html_engine.h"

#include "engine/html/html_compiler.h"

#include <vector>

namespace qel::HtmlEngine {
namespace {

std::shared_ptr<HtmlDevice> device;
LinkSettings links;
std::vector<std::unique_ptr<HtmlCompiler>> pool;

constexpr size_t MaxPooled = 64;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void RegisterDevice(std::shared_ptr<HtmlDevice> replacement) {
    // Registering the current device again must not release it.
    if (device && device != replacement) ReleaseDevice();
    device = std::move(replacement);
}

const std::shared_ptr<HtmlDevice>& Device() {
    return device;
}

void ReleaseDevice() {
    if (!device) return;
    // The global is emptied before OnRelease runs, so a nested call finds no device and returns.
    const auto released = std::move(device);
    device = nullptr;
    released->OnRelease();
}

LinkSettings& Links() {
    return links;
}

std::optional<HtmlColor> ParseColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Indices 1, 3, 5 and 7 map to channels 0 to 3; "#FF8000" gives 255, 128, 0 and keeps
        // alpha 255.
        channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return HtmlColor{channels[0], channels[1], channels[2], channels[3]};
}

std::unique_ptr<HtmlCompiler> TakeCompiler() {
    if (pool.empty()) return std::make_unique<HtmlCompiler>();
    auto compiler = std::move(pool.back());
    pool.pop_back();
    return compiler;
}

void GiveBack(std::unique_ptr<HtmlCompiler> compiler) {
    if (!compiler) return;
    compiler->Clear();
    compiler->MergeSameTextChunks = false;
    if (pool.size() < MaxPooled) pool.push_back(std::move(compiler));
}

}  // namespace qel::HtmlEngine
