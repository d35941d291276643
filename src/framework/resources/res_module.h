#pragma once

#include "framework/core/singleton.h"

#include <optional>

namespace qel {

enum class PathType { Invalid = 0, InApp = 1, InData = 2 };

/// Where a bundle or a script was found.
struct ResInfo {
    std::string Url;
    qel::PathType PathType = PathType::Invalid;
};

/// The resource layer's component: it finds files, and hosts the layer's routines.
class ResModule final : public Singleton<ResModule> {
public:
    /// Looks in the hot-update directory, then in the package. Scripts lie at the package's asset root, all
    /// else in its bundle directory.
    static std::optional<ResInfo> GetResInfo(const std::string& url, bool withFileProtocol, bool isLua);
    static ResInfo GetInDataResInfo(const std::string& url, bool withFileProtocol);
    static ResInfo GetInAppResInfo(const std::string& url, bool withFileProtocol, bool isLua);

    /// The resource layer's clean-up at a restart. Nothing is called back.
    static void Reset();

private:
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

}  // namespace qel
