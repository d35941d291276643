#include "framework/audio/clip_loan.h"

#include "framework/resources/loaders/asset_loaders.h"
#include "framework/resources/res_manager.h"

namespace qel {

ClipLoan::ClipLoan(const std::string& path) {
    if (ResManager::LoadAsset<AudioClip>(path)) {
        _loader = AbstractLoader::GetCacheLoader<AssetLoader>(path, ClassOf<AudioClip>());
    }
}

ClipLoan::~ClipLoan() {
    if (_loader) _loader->Release();
}

AudioClip* ClipLoan::Clip() const {
    return _loader ? _loader->GetResultObject<AudioClip>() : nullptr;
}

}  // namespace qel
