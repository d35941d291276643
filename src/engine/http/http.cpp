#include "engine/http/http.h"

#include "engine/base/main_thread.h"
#include "engine/http/network_thread.h"

#include <unordered_map>

namespace qel {
namespace {

/// The requests that have neither reported nor been aborted. Their handlers stay here, on the main thread,
/// because they may hold Lua functions.
std::unordered_map<HttpTransfer*, std::function<void(HttpOutcome)>> handlers;

}  // namespace

/// A request's end, on its way to the main thread.
struct HttpDelivery {
    std::shared_ptr<HttpTransfer> Transfer;
    TransferEnd End;

    void operator()() {
        const auto handler = handlers.extract(Transfer.get());
        if (!handler) return;
        Transfer->_state = End.Outcome.State;
        if (!End.ReportLine.empty()) Http::OnFailure(End.ReportLine);
        handler.mapped()(std::move(End.Outcome));
    }
};

std::string_view NameOf(HttpState state) {
    constexpr std::string_view Names[] = {"Initial", "Queued",  "Processing",         "Finished",
                                          "Error",   "Aborted", "ConnectionTimedOut", "TimedOut"};
    return Names[static_cast<int>(state)];
}

void HttpTransfer::Abort() {
    const auto handler = handlers.extract(this);
    if (!handler) return;
    _state = HttpState::Aborted;
    NetworkThread::Wake();
}

Delegate<const std::string&> Http::OnFailure;

std::shared_ptr<HttpTransfer> Http::Send(HttpOptions options, std::function<void(HttpOutcome)> done) {
    auto transfer = std::make_shared<HttpTransfer>(std::move(options));
    NetworkThread::Perform(transfer, [transfer](TransferEnd end) {
        MainThread::Post(HttpDelivery{transfer, std::move(end)});
    });
    handlers.emplace(transfer.get(), std::move(done));
    return transfer;
}

void Http::AbortAll() {
    while (!handlers.empty()) handlers.begin()->first->Abort();
}

void Http::Shutdown() {
    AbortAll();
    NetworkThread::Stop();
}

}  // namespace qel
