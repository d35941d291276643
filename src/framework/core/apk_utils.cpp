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

template <class Function>
Function* Bind(const char* name) {
    static void* const library = OpenLibrary();
    void* symbol = dlsym(library, name);
    if (!symbol) throw Failure("the package reader has no function {}", name);
    return reinterpret_cast<Function*>(symbol);
}

/// A name with a NUL in it names no file, rather than the one before the NUL.
const char* ToName(const std::string& fn) {
    return fn.find('\0') == std::string::npos ? fn.c_str() : "";
}

}  // namespace

bool IsFileExist(const std::string& fn, bool isLua) {
    static const auto call = Bind<int32_t(const char*, int32_t)>("DllAUIsFileExist");
    return call(ToName(fn), isLua) != 0;
}

uint32_t GetFileSize(const std::string& fn, bool isLua) {
    static const auto call = Bind<uint32_t(const char*, int32_t)>("DllAUGetFileSize");
    const uint32_t size = call(ToName(fn), isLua);
    if (size == UINT32_MAX) throw Failure("{}", GetLuaStatus());
    return size;
}

std::string GetFileContent(const std::string& fn, bool isLua) {
    static const auto call = Bind<void(const char*, char*, int32_t)>("DllAUGetFileContent");
    std::string content(GetFileSize(fn, isLua), 0);
    call(ToName(fn), content.data(), isLua);
    return content;
}

std::string GetLuaStatus() {
    static const auto call = Bind<char*()>("DllAUGetLuaStatus");
    const std::unique_ptr<char, void (*)(void*)> status(call(), std::free);
    return status ? status.get() : "";
}

void* CreateInstance() {
    static const auto call = Bind<void*()>("DllAUCreateInstance");
    return call();
}

void DestroyInstance() {
    static const auto call = Bind<void()>("DllAUDestroyInstance");
    call();
}

}  // namespace qel::ApkUtils
