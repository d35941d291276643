#pragma once

#include "engine/http/http.h"
#include "engine/reflect/object.h"

namespace qel {

class HttpRequest;

/// How a request ended. It answers safely when the server did not.
class HttpResponse : public Shared {
public:
    HttpResponse(HttpState state, std::shared_ptr<const HttpAnswer> answer)
        : _state(state), _answer(std::move(answer)) {}

    /// A new view with the state of `request` and the answer of `response`, which may be null.
    static std::shared_ptr<HttpResponse> Response(const HttpRequest& request, const HttpResponse* response);

    /// -1 without an answer.
    int StatusCode() const { return _answer ? _answer->StatusCode : -1; }

    /// 200 to 299, or 304.
    bool IsSuccess() const;

    std::optional<std::string_view> Data() const;
    const std::string& DataAsText() const;
    std::string Message() const { return _answer ? _answer->Message : ""; }
    HttpState ReqState() const { return _state; }

private:
    HttpState _state;
    std::shared_ptr<const HttpAnswer> _answer;
    mutable std::optional<std::string> _text;
};

/// A script's GET or POST request: made, filled in, given callbacks, and sent once. Main thread only.
class HttpRequest : public Shared {
public:
    using FinishDelegate = Delegate<std::shared_ptr<HttpResponse>>;

    /// The requests that have had a callback added and have not completed.
    static std::vector<std::shared_ptr<HttpRequest>> CallbackRequestList;

    /// Throws for a URL that is not absolute, and for a method other than "GET" and "POST".
    HttpRequest(const std::string& url, std::string_view method, FormUsage formUsage, std::string serverUrl);
    static std::shared_ptr<HttpRequest> Request(const std::string& url, std::string_view method,
                                                FormUsage formUsage = FormUsage::Automatic,
                                                std::string serverUrl = "");

    /// Forgets the callbacks of the listed requests, which go on all the same.
    static void Reset();

    /// 20 and 60 seconds at first.
    void SetConnectTimeout(int32_t seconds) { _options.ConnectTimeout = std::chrono::seconds(seconds); }
    void SetTimeout(int32_t seconds) { _options.Timeout = std::chrono::seconds(seconds); }

    void SetDisableCache(bool disable) { _options.BypassCaches = disable; }
    void AddField(std::string fieldName, std::string value);
    void AddBinaryData(std::string fieldName, std::string content, std::optional<std::string> fileName,
                       std::optional<std::string> mimeType);

    void AddCallback(const FinishDelegate& callback);
    void ClearCallbacks() { _finishCallbacks.clear(); }

    /// The request lives on until it completes, whoever else holds it. Throws when it was sent before.
    void Send();
    HttpState State() const { return _transfer ? _transfer->State() : HttpState::Initial; }

private:
    std::shared_ptr<HttpRequest> Self() { return std::static_pointer_cast<HttpRequest>(shared_from_this()); }
    void Complete(HttpOutcome outcome);

    HttpOptions _options;
    std::shared_ptr<HttpTransfer> _transfer;
    std::vector<FinishDelegate> _finishCallbacks;
};

}  // namespace qel
