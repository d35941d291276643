#pragma once

#include "engine/script/lua_state.h"

#include <functional>

/// What the core needs from the folders above it. All are wired before the start scene wakes.
namespace qel::CoreHooks {

inline std::function<std::string(const std::string& path)> ReadSDCardFile;
inline std::function<std::string()> GetDeviceLang;
inline std::function<std::string()> GetDeviceID;  ///< Also called from a pool thread.
inline std::function<void()> QuitGame;
inline std::function<std::string(const std::string& method, const std::string& param)>
    CallAndroidSDKResultFunc;
inline std::function<void(const std::string& info, int32_t stageId, const std::string& appVersion)>
    LogGameLoginEvent;
inline std::function<void()> ReloadManifest;

/// The fonts for the game language, and the warm-up of the main font.
inline std::function<void()> InitFontTexture;

/// The steps of the core's reset and run that belong to the rendering.
inline std::function<void()> ResetRenderSettings;
inline std::function<void()> ReloadPipeline;

/// A new, empty script-file lookup for a new Lua state.
inline std::function<std::unique_ptr<ScriptFiles>()> CreateScriptFiles;

}  // namespace qel::CoreHooks
