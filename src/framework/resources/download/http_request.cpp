/*
 * Turns a script's request into one engine transfer and its outcome into a response. The request
 * gathers its options first; Send moves them into the transfer, and Complete wraps the outcome in
 * one response that is handed to the finish callbacks in turn. CallbackRequestList holds requests
 * from their first callback until they complete, so that Reset can find them and drop their
 * callbacks without stopping the transfers.
 */
#include "framework/resources/download/http_request.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/world/application.h"

#include <utility>

namespace qel {
namespace {

HttpMethod MethodNamed(std::string_view name) {
    if (name == "GET") return HttpMethod::Get;
    if (name == "POST") return HttpMethod::Post;
    throw Failure("the method must be \"GET\" or \"POST\", got \"{}\"", name);
}

}  // namespace

std::shared_ptr<HttpResponse> HttpResponse::Response(const HttpRequest& request,
                                                     const HttpResponse* response) {
    // The new view shares the answer and does not copy the body. Its state comes from the request,
    // so the two may differ from those of the response passed in.
    return std::make_shared<HttpResponse>(request.State(), response ? response->_answer : nullptr);
}

bool HttpResponse::IsSuccess() const {
    const int code = StatusCode();
    // 299 passes and 300 does not, but 304 passes although it lies outside the range.
    return (code >= 200 && code <= 299) || code == 304;
}

std::optional<std::string_view> HttpResponse::Data() const {
    // The view points into the shared answer's body, so it is good only while something still
    // holds that answer. No answer gives nullopt, which differs from an answer with an empty body.
    return _answer ? std::optional<std::string_view>(_answer->Body) : std::nullopt;
}

const std::string& HttpResponse::DataAsText() const {
    if (!_text) _text = Text::ToValidUtf8(Data().value_or(""));
    return *_text;
}

std::vector<std::shared_ptr<HttpRequest>> HttpRequest::CallbackRequestList;

HttpRequest::HttpRequest(const std::string& url, std::string_view method, FormUsage formUsage,
                         std::string serverUrl)
    : _options{.Address = Url::Parse(url),
               .Method = MethodNamed(method),
               .ServerAddress = std::move(serverUrl),
               .Form = {formUsage}} {}

std::shared_ptr<HttpRequest> HttpRequest::Request(const std::string& url, std::string_view method,
                                                  FormUsage formUsage, std::string serverUrl) {
    return std::make_shared<HttpRequest>(url, method, formUsage, std::move(serverUrl));
}

void HttpRequest::Reset() {
    // The list is emptied before the loop, so nothing that runs while callbacks are destroyed can
    // disturb the iteration.
    for (const auto& request : std::exchange(CallbackRequestList, {})) {
        if (request) request->ClearCallbacks();  // A list that a script wrote may have holes.
    }
}

void HttpRequest::AddField(std::string fieldName, std::string value) {
    _options.Form.AddField(std::move(fieldName), std::move(value));
}

void HttpRequest::AddBinaryData(std::string fieldName, std::string content,
                                std::optional<std::string> fileName, std::optional<std::string> mimeType) {
    _options.Form.AddBinaryData(std::move(fieldName), std::move(content), fileName.value_or(""),
                                mimeType.value_or(""));
}

void HttpRequest::AddCallback(const FinishDelegate& callback) {
    if (!callback) return;
    _finishCallbacks.push_back(callback);
    // Relies on the order of the HttpState values: those up to Processing count as not yet ended.
    // A request is listed once however many callbacks it gets.
    const bool isPending = State() <= HttpState::Processing;
    if (isPending && !std::ranges::count(CallbackRequestList, Self())) CallbackRequestList.push_back(Self());
}

void HttpRequest::Send() {
    if (_transfer) throw Failure("the request was sent before");
    // The options are moved out, so settings changed after this no longer reach the transfer. The
    // callback holds a strong reference, which keeps the request alive until Complete has run.
    _transfer = Http::Send(std::move(_options),
                           [self = Self()](HttpOutcome outcome) { self->Complete(std::move(outcome)); });
}

void HttpRequest::Complete(HttpOutcome outcome) {
    const auto response = std::make_shared<HttpResponse>(
        outcome.State, outcome.Answer ? std::make_shared<HttpAnswer>(std::move(*outcome.Answer)) : nullptr);
    // Taken off the list before the callbacks run, so a Reset made by one of them does not find
    // this request there.
    std::erase(CallbackRequestList, Self());
    // By index, because a callback may add further ones, which are called too.
    for (size_t i = 0; i < _finishCallbacks.size() && !Application::IsQuitting(); ++i) {
        // The callback is copied, because one that adds another may make the vector reallocate
        // while it is being called.
        Log::Guard([&, callback = _finishCallbacks[i]] { callback(response); });
    }
    // Frees what the callbacks captured, which may include this very request.
    ClearCallbacks();
}

}  // namespace qel
