#include "framework/core/apk_utils.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"

#include <dlfcn.h>

#include <memory>

namespace qel::ApkUtils {
namespace {

void* OpenLibrary() {
    void* library = dlopen((Files::ProgramDirectory() + "/libkalvento.so").c_str(), RTLD_NOW);
    if (!library) throw Failure("cannot load the package reader: {}", dlerror());
    return library;
}

/// Opened once for every function.
void* Library() {
    static void* const library = OpenLibrary();
    return library;
}

enum Export {
    IsFileExistExport,
    GetFileSizeExport,
    GetFileContentExport,
    GetLuaStatusExport,
    CreateExport,
    DestroyExport,
    ExportCount
};

constexpr const char* ExportNames[ExportCount] = {"DllAUIsFileExist",    "DllAUGetFileSize",
                                                  "DllAUGetFileContent", "DllAUGetLuaStatus",
                                                  "DllAUCreateInstance", "DllAUDestroyInstance"};

/// Each function is looked up until it is found, and then kept: a look-up waits while another thread loads a
/// library.
void* Find(Export which) {
    static void* found[ExportCount] = {};
    if (!found[which]) {
        found[which] = dlsym(Library(), ExportNames[which]);
        if (!found[which]) throw Failure("the package reader has no function {}", ExportNames[which]);
    }
    return found[which];
}

template <class Function>
Function* Bind(Export which) {
    return reinterpret_cast<Function*>(Find(which));
}

/// A name with a NUL in it names no file, rather than the one before the NUL.
const char* ToName(const std::string& fn) {
    return fn.find('\0') == std::string::npos ? fn.c_str() : "";
}

}  // namespace

bool IsFileExist(const std::string& fn, bool isLua) {
    const auto call = Bind<int32_t(const char*, int32_t)>(IsFileExistExport);
    return call(ToName(fn), isLua) != 0;
}

uint32_t GetFileSize(const std::string& fn, bool isLua) {
    const auto call = Bind<uint32_t(const char*, int32_t)>(GetFileSizeExport);
    const uint32_t size = call(ToName(fn), isLua);
    if (size == UINT32_MAX) throw Failure("{}", GetLuaStatus());
    return size;
}

std::string GetFileContent(const std::string& fn, bool isLua) {
    const auto call = Bind<void(const char*, char*, int32_t)>(GetFileContentExport);
    std::string content(GetFileSize(fn, isLua), 0);
    call(ToName(fn), content.data(), isLua);
    return content;
}

void Preload() {
    try {
        for (int which = 0; which < ExportCount; ++which) Find(static_cast<Export>(which));
    } catch (const Failure&) {
    }
}

std::string GetLuaStatus() {
    const auto call = Bind<char*()>(GetLuaStatusExport);
    const std::unique_ptr<char, void (*)(void*)> status(call(), std::free);
    return status ? status.get() : "";
}

void* CreateInstance() {
    const auto call = Bind<void*()>(CreateExport);
    return call();
}

void DestroyInstance() {
    const auto call = Bind<void()>(DestroyExport);
    call();
}

}  // namespace qel::ApkUtils
