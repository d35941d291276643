#pragma once

#include <cstdint>
#include <string>

/// The application package, through the package reader `kalvento`. Main thread only. A missing library or
/// export throws, and is looked for again by the next call.
namespace qel::ApkUtils {

bool IsFileExist(const std::string& fn, bool isLua = false);

/// A missing file is empty. A damaged one throws.
uint32_t GetFileSize(const std::string& fn, bool isLua = false);
std::string GetFileContent(const std::string& fn, bool isLua = false);

/// Loads the reader now, when nothing else is loading, if it can be had; a failure is left to the first call.
void Preload();

std::string GetLuaStatus();
void* CreateInstance();
void DestroyInstance();

}  // namespace qel::ApkUtils
