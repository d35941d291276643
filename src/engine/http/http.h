#pragma once

#include "engine/base/delegate.h"
#include "engine/http/fragment_queue.h"
#include "engine/http/http_form.h"
#include "engine/http/url.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace qel {

enum class HttpMethod { Get, Post };

/// Scripts see these numbers.
enum class HttpState { Initial, Queued, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

std::string_view NameOf(HttpState state);

/// What to ask a server, and how.
struct HttpOptions {
    Url Address;
    HttpMethod Method = HttpMethod::Get;

    /// Requests with one server address take turns on Http::ConnectionsPerServer connections, which always go
    /// to the URL's host. Empty stands for the URL's origin.
    std::string ServerAddress;

    HttpForm Form;

    /// The client keeps no answers itself; this asks the caches on the way for a fresh one too.
    bool BypassCaches = false;

    /// Both count from the request's turn, and zero or less sets no limit of ours. For a streamed body
    /// `Timeout` is the longest silence of the server instead of the time for the whole.
    std::chrono::milliseconds ConnectTimeout = std::chrono::seconds(20);
    std::chrono::milliseconds Timeout = std::chrono::seconds(60);

    /// When set, the body goes here instead of into the answer. That of an error status is not read.
    std::shared_ptr<FragmentQueue> Stream;
};

/// A server's last answer, after the redirects.
struct HttpAnswer {
    int StatusCode = 0;
    std::string Message;  ///< The reason phrase of the status line.
    std::string Body;
};

struct HttpOutcome {
    HttpState State = HttpState::Error;
    std::optional<HttpAnswer> Answer;  ///< There exactly when the state is Finished.
    std::string Reason;                ///< Why there is none.
};

/// A request that was sent.
class HttpTransfer {
public:
    explicit HttpTransfer(HttpOptions options) : Options(std::move(options)) {}

    const HttpOptions Options;

    HttpState State() const { return _state; }

    /// Bytes of the body so far, and the length that the server announced (0 when it did not).
    int64_t Received() const { return _received; }
    int64_t Announced() const { return _announced; }

    /// Stops the request; its handler is dropped without a call. Nothing happens to one that has ended.
    void Abort();

private:
    friend class CurlTransfer;
    friend struct HttpDelivery;

    std::atomic<HttpState> _state = HttpState::Queued;
    std::atomic<int64_t> _received = 0;
    std::atomic<int64_t> _announced = 0;
};

/// The HTTP client. It is used from the main thread and does its work on a thread of its own. It speaks http
/// and https only, also after a redirect, checks certificates, and reuses connections.
namespace Http {

constexpr int ConnectionsPerServer = 16;

/// The largest body that is kept in memory.
constexpr size_t MaxBodySize = 1 << 30;

/// Returns at once. `done` is called once, at the start of a later frame, and never leaves the main thread.
std::shared_ptr<HttpTransfer> Send(HttpOptions options, std::function<void(HttpOutcome)> done);

void AbortAll();

/// Aborts all requests, closes the connections and joins the thread. Send starts a new one.
void Shutdown();

/// Gets a line for the crash report when a request fails without an answer: "HttpError<point>: <reason>
/// progress:<step>". The points are 1 preparing, 2 connecting, 3 talking to the server; the steps 0 begun,
/// 1 connected, 2 status line read, 3 reading the body.
extern Delegate<const std::string&> OnFailure;

}  // namespace Http
}  // namespace qel
