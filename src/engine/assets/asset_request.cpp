/*
 * Loads wanted assets together with the entries they refer to, either at once or spread over
 * frames. Begin has Plan list the entries with needs before their users, and Advance then decodes,
 * builds and uploads them in that order. Background requests wait in `pending`, where AdvanceAll
 * moves them on within time budgets that they share. A request raises Holders on its planned
 * entries, and LetGo lowers it again on failure, unloading or destruction.
 */
#include "engine/assets/asset_request.h"

#include "engine/assets/asset_entry.h"
#include "engine/assets/bundle.h"
#include "engine/base/failure.h"
#include "engine/base/main_thread.h"
#include "engine/world/application.h"
#include "engine/world/time.h"

#include <cmath>

namespace qel {
namespace {

/// While it holds any, AdvanceAll is posted for the next frame.
std::vector<std::weak_ptr<AssetRequest>> pending;

double SecondsPerFrame(Application::LoadingPriority priority) {
    using enum Application::LoadingPriority;
    return priority == Low ? 0.002 : priority == Normal ? 0.010 : 0.050;
}

/// Seconds to spend. The first piece of work always fits, so that every load gets on.
class Allowance {
public:
    explicit Allowance(double seconds) : _left(std::max(seconds, 0.0)) {}

    template <class Work>
    bool Spend(Work work) {
        // Work is not cut short, so the balance can fall below zero: with 2 ms left, a piece of 5
        // ms runs in full and the next one is refused.
        if (_left < 0) return false;
        const double start = Time::RealTime();
        work();
        _left -= Time::RealTime() - start;
        return true;
    }

private:
    double _left;
};

}  // namespace

struct AssetRequest::Step {
    AssetEntry::Pointer Entry;
    std::vector<AssetEntry::Pointer> Needs;
    std::shared_ptr<AssetEntry::Decoding> Decoding;
};

struct AssetRequest::Budget {
    bool MayWait;
    Allowance Building, Uploading;
};

AssetRequest::AssetRequest(std::vector<Wanted> wanted) : _wanted(std::move(wanted)) {}

AssetRequest::~AssetRequest() {
    LetGo();
}

AssetRequest::Pointer AssetRequest::Begin(std::vector<Wanted> wanted, Mode mode) {
    const Pointer request(new AssetRequest(std::move(wanted)));
    request->Plan(mode == Mode::Background);
    if (mode == Mode::Background) {
        // AdvanceAll posts itself again while requests remain, so only the first one has to start
        // it. Posting for each would run it several times per frame.
        if (pending.empty()) MainThread::Post(AdvanceAll);
        pending.push_back(request);
    } else {
        // An infinite allowance stays infinite after each piece, so this call ends with the
        // request done or failed.
        Budget unlimited{true, Allowance(INFINITY), Allowance(INFINITY)};
        request->Advance(unlimited);
    }
    return request;
}

std::vector<Object*> AssetRequest::Assets() const {
    std::vector<Object*> assets;
    for (const auto& [entry, index] : _wanted) {
        Object* asset = _done && index < entry->Assets().size() ? entry->Assets()[index].Get() : nullptr;
        if (asset) assets.push_back(asset);
    }
    return assets;
}

Object* AssetRequest::Asset() const {
    const std::vector<Object*> assets = Assets();
    return assets.empty() ? nullptr : assets.front();
}

void AssetRequest::Unload() {
    // LetGo clears _wanted, so the list is copied first. It must also run before the check below,
    // or this request's own hold would keep the entries loaded.
    const std::vector<Wanted> wanted = _wanted;
    LetGo();
    for (const auto& [entry, index] : wanted) {
        if (entry->Holders == 0 && entry->Users == 0) entry->Unload();
    }
}

void AssetRequest::AdvanceAll() {
    Budget budget{false, Allowance(SecondsPerFrame(Application::BackgroundLoadingPriority)),
                  Allowance(Application::UploadTimeSlice / 1000.0)};
    // Places are only reset in this loop and erased after it. Going by index stays valid even if
    // the list grows while a request advances.
    for (size_t i = 0; i < pending.size(); ++i) {
        const Pointer request = pending[i].lock();
        if (request) request->Advance(budget);
        if (request && request->_done) pending[i].reset();
    }
    std::erase_if(pending, [](const auto& request) { return request.expired(); });
    if (!pending.empty()) MainThread::Post(AdvanceAll);
}

/// Lists the entries depth first, without recursion, since a downloaded index says how deep it goes.
void AssetRequest::Plan(bool inBackground) {
    // False means that the entry is still on the current path, true that it is already listed.
    // Meeting a false one again is a cycle, while a true one is a shared need and is skipped.
    std::unordered_map<const AssetEntry*, bool> isPlanned;
    std::vector<Step> path;
    const auto visit = [&](AssetEntry::Pointer entry) {
        const auto [state, isNew] = isPlanned.try_emplace(entry.get(), false);
        if (isNew) return path.push_back({std::move(entry)});
        if (!state->second) throw Failure("its reference to '{}' closes a cycle", entry->Record.Path);
    };
    try {
        for (const Wanted& wanted : _wanted) {
            for (visit(wanted.Entry); !path.empty();) {
                Step& step = path.back();
                const auto& references = step.Entry->Record.References;
                if (!step.Entry->IsBuilt() && step.Needs.size() < references.size()) {
                    // Needs doubles as the counter of references visited so far. The visit may
                    // grow `path` and leave `step` dangling, so the loop starts over at once.
                    visit(step.Needs.emplace_back(Bundle::FindEntry(references[step.Needs.size()])));
                    continue;
                }
                // Decoding of the whole plan is asked for here, so that in the background later
                // entries can decode while earlier ones are built.
                if (!step.Entry->IsBuilt()) step.Decoding = step.Entry->Decode(inBackground);
                isPlanned[step.Entry.get()] = true;
                // Holders rises only for entries that enter _steps, which are those that LetGo
                // lowers. Entries still on the path after a failure have nothing to undo.
                ++step.Entry->Holders;
                _steps.push_back(std::move(step));
                path.pop_back();
            }
        }
    } catch (const Failure& failure) {
        Fail(*path.back().Entry, failure.what());
    }
}

void AssetRequest::Advance(Budget& budget) {
    try {
        while (_next < _steps.size() && Advance(_steps[_next], budget)) _steps[_next++].Decoding.reset();
        _done = _next >= _steps.size();
    } catch (const std::exception& failure) {
        // _next moves on only after a step succeeds, so it still points at the one that threw.
        Fail(*_steps[_next].Entry, failure.what());
    }
}

/// False when the step has to go on in a later frame.
bool AssetRequest::Advance(Step& step, Budget& budget) {
    AssetEntry& entry = *step.Entry;
    if (!entry.IsBuilt()) {
        // Asked again, because another request may have used up the decoding on a failure.
        step.Decoding = entry.Decode(!budget.MayWait);
        if (!budget.MayWait && !step.Decoding->IsDone()) return false;
        if (!budget.Building.Spend([&] { entry.Build(step.Needs); })) return false;
    }
    while (entry.HasUploads()) {
        // Steps left over stay in the entry. It counts as built by then, so a later frame goes
        // straight on with its uploads.
        if (!budget.Uploading.Spend([&] { entry.UploadNext(); })) return false;
    }
    return true;
}

void AssetRequest::Fail(const AssetEntry& entry, std::string_view reason) {
    // The message is made first, because LetGo may drop the last pointer to the entry.
    _error = fmt::format("cannot load '{}': {}", entry.Record.Path, reason);
    LetGo();
}

void AssetRequest::LetGo() {
    // Emptying _steps keeps the destructor from lowering the counts again after a failure or
    // Unload.
    for (const Step& step : std::exchange(_steps, {})) --step.Entry->Holders;
    _wanted.clear();
    _done = true;
}

}  // namespace qel
