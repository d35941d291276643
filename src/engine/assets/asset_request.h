#pragma once

#include "engine/reflect/object.h"

namespace qel {

class AssetEntry;

/// The load of some assets of a bundle, with all that they refer to. While it exists, only unloading the
/// bundle takes them away. Main thread only.
///
/// In the background, the pool reads and decodes, and each frame finishes as much as
/// Application::BackgroundLoadingPriority and Application::UploadTimeSlice allow, oldest request first.
class AssetRequest {
public:
    using Pointer = std::shared_ptr<AssetRequest>;
    enum class Mode { Blocking, Background };

    /// One asset of an entry.
    struct Wanted {
        std::shared_ptr<AssetEntry> Entry;
        size_t Index;
    };

    /// For Bundle. A blocking request is done when this returns, a background one in a later frame.
    static Pointer Begin(std::vector<Wanted> wanted, Mode mode);
    ~AssetRequest();

    bool IsDone() const { return _done; }

    /// The file and the reason; empty unless it failed.
    const std::string& Error() const { return _error; }

    /// Empty or null before it is done, after a failure, and when the bundle has no such asset.
    std::vector<Object*> Assets() const;
    Object* Asset() const;

    /// Lets go, and frees the assets at once unless another request or a loaded asset needs them.
    void Unload();

private:
    struct Step;
    struct Budget;

    explicit AssetRequest(std::vector<Wanted> wanted);

    static void AdvanceAll();
    void Plan(bool inBackground);
    void Advance(Budget& budget);
    bool Advance(Step& step, Budget& budget);
    void Fail(const AssetEntry& entry, std::string_view reason);
    void LetGo();

    std::vector<Wanted> _wanted;
    std::vector<Step> _steps;  ///< Each after those that it refers to.
    size_t _next = 0;
    bool _done = false;
    std::string _error;
};

}  // namespace qel
