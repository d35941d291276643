// The package reader. It reads the package that the environment names, and is called from one thread.
// Scripts are stored like any other file, so the script flag changes nothing.

#include "engine/assets/package.h"

#include <fmt/core.h>

#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

/// The size of a file that is there but cannot be read. The status text then says why.
constexpr uint32_t Unreadable = UINT32_MAX;

std::optional<qel::Package> package;
std::string lastFailure;

/// The size query reads the file, so that the content call that follows it cannot fail.
std::string heldName, heldContent;

/// What each size query answered: the caller sizes its buffer by it, so no content call writes more.
std::unordered_map<std::string, uint32_t> toldSizes;

template <class Action>
bool Attempt(Action action) {
    try {
        const char* path = std::getenv(qel::Package::PathVariable);
        if (!package) package.emplace(path ? path : "");
        action();
        lastFailure.clear();
    } catch (const std::exception& failure) {
        lastFailure = failure.what();
    }
    return lastFailure.empty();
}

bool Hold(const char* name) {
    heldName = name;
    heldContent.clear();
    return Attempt([&] { heldContent = package->Contains(name) ? package->Read(name) : ""; });
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

void* DllAUCreateInstance() {
    return Attempt([] {}) ? &*package : nullptr;
}

void DllAUDestroyInstance() {
    package.reset();
}

char* DllAUGetLuaStatus() {
    std::string status;
    if (lastFailure.empty())
        Attempt([&] { status = fmt::format("The package holds {} files.", package->FileCount()); });
    return strdup((lastFailure.empty() ? status : lastFailure).c_str());
}

int32_t DllAUIsFileExist(const char* name, int32_t /*isLua*/) {
    bool exists = false;
    Attempt([&] { exists = package->Contains(name); });
    return exists;
}

uint32_t DllAUGetFileSize(const char* name, int32_t /*isLua*/) {
    const uint32_t size = Hold(name) ? static_cast<uint32_t>(heldContent.size()) : Unreadable;
    toldSizes[name] = size;
    return size;
}

void DllAUGetFileContent(const char* name, char* content, int32_t /*isLua*/) {
    const auto told = toldSizes.find(name);
    if (told == toldSizes.end()) {
        lastFailure = fmt::format("the content of {} was asked for before its size", name);
        return;
    }
    if (heldName != name) Hold(name);
    if (content) heldContent.copy(content, std::min<size_t>(heldContent.size(), told->second));
    heldName.clear();
    std::string().swap(heldContent);
}

}  // extern "C"
#pragma GCC visibility pop
