/*
 * Runs one request on a libcurl easy handle that is attached to a shared multi handle. The
 * constructor sets the options and joins the multi handle; from then on libcurl calls the static
 * callbacks, which note how far the exchange has come and take in the body. Succeed or Fail stores
 * the end in `_end`, and Poll hands it out. Complete brings libcurl's own result, but an end that
 * was stored before it stands.
 */
#include "engine/http/curl_transfer.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "engine/http/curl_library.h"

#include <cstdlib>

namespace qel {
namespace {

constexpr long MaxRedirects = 20;
constexpr long ReceiveBufferSize = 256 << 10;

void Check(CURLcode result) {
    if (result != CURLE_OK) throw Failure("{}", Curl().easy_strerror(result));
}

/// What follows the version and the code in "HTTP/1.1 404 Not Found".
std::string ReasonPhrase(std::string_view statusLine) {
    // For "HTTP/1.1 404 Not Found" the first round leaves "404 Not Found" and the second "Not
    // Found". Without a further space the cut is clamped to the line's size, and the phrase is
    // empty.
    for (int word = 0; word < 2; ++word) {
        statusLine = Text::Trim(statusLine.substr(std::min(statusLine.find(' '), statusLine.size())));
    }
    return std::string(statusLine);
}

}  // namespace

CurlTransfer::CurlTransfer(CURLM* multi, std::shared_ptr<HttpTransfer> transfer)
    : _multi(multi), _transfer(std::move(transfer)), _options(_transfer->Options),
      _handle(Curl().easy_init()) {
    HttpState queued = HttpState::Queued;
    // Only Queued becomes Processing, so an Aborted that the main thread has stored meanwhile is
    // not overwritten.
    _transfer->_state.compare_exchange_strong(queued, HttpState::Processing);
    try {
        Configure();
        SetAddress();
        if (_options.Method == HttpMethod::Post) SetBody();
        if (_options.BypassCaches) AddHeader("Cache-Control: no-cache");
        Set(CURLOPT_HTTPHEADER, _headers);
        if (const CURLMcode result = Curl().multi_add_handle(_multi, _handle)) {
            throw Failure("{}", Curl().multi_strerror(result));
        }
        _prepared = true;
    } catch (const std::exception& failure) {
        // Nothing thrown while preparing leaves the constructor as an exception: it becomes the
        // end that the first Poll returns.
        Fail(HttpState::Error, failure.what());
    }
}

CurlTransfer::~CurlTransfer() {
    // The handle has to leave the multi handle before it is cleaned up, and the parts and headers
    // go last because the handle refers to them until then.
    if (_prepared) Curl().multi_remove_handle(_multi, _handle);
    Curl().easy_cleanup(_handle);
    Curl().mime_free(_parts);
    Curl().slist_free_all(_headers);
}

// easy_setopt is variadic and converts nothing, so `Value` must be the very type that the option
// expects. That is why numbers are passed as `1L` or as `long` constants.
template <class Value>
void CurlTransfer::Set(CURLoption option, Value value) {
    Check(Curl().easy_setopt(_handle, option, value));
}

void CurlTransfer::Configure() {
    // libcurl keeps `this` and `_error` by address, so the object must stay where it was built.
    Set(CURLOPT_PRIVATE, this);
    Set(CURLOPT_ERRORBUFFER, _error);
    Set(CURLOPT_PREREQFUNCTION, OnConnected);
    Set(CURLOPT_PREREQDATA, this);
    Set(CURLOPT_HEADERFUNCTION, OnHeader);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, OnBody);
    Set(CURLOPT_WRITEDATA, this);

    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, MaxRedirects);
    // An empty string turns proxies off, also those that environment variables name.
    Set(CURLOPT_PROXY, "");
    // For servers under a team's own authority. libcurl does not read this variable by itself.
    if (const char* trusted = std::getenv("SSL_CERT_FILE"); trusted && *trusted) Set(CURLOPT_CAINFO, trusted);
    Set(CURLOPT_USERAGENT, "Qel");
    // Negative times become 0, which makes libcurl use its own default limit.
    Set(CURLOPT_CONNECTTIMEOUT_MS, std::clamp<long>(_options.ConnectTimeout.count(), 0, INT32_MAX));
    // Keeps libcurl from using signals for its timeouts, which does not go with several threads.
    Set(CURLOPT_NOSIGNAL, 1L);
    // An abort does not wait for a name look-up that hangs.
    Set(CURLOPT_QUICK_EXIT, 1L);
    // A paused stream of a shared HTTP/2 connection would go on filling memory.
    Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    if (_options.Stream) Set(CURLOPT_BUFFERSIZE, ReceiveBufferSize);
}

void CurlTransfer::SetAddress() {
    std::string address = _options.Address.Text;
    if (_options.Method == HttpMethod::Get && !_options.Form.Fields.empty()) {
        address += (Text::Contains(address, "?") ? "&" : "?") + _options.Form.ToUrlEncoded();
    }
    Set(CURLOPT_URL, address.c_str());
}

void CurlTransfer::SetBody() {
    AddHeader("Expect:");  // Spares large bodies a round trip.
    if (_options.Form.IsMultipart()) return SetMultipartBody();
    const bool isJson = _options.Form.Usage == FormUsage::RawJson;
    if (isJson) AddHeader("Content-Type: application/json");
    // libcurl does not copy the data of CURLOPT_POSTFIELDS, so the body lives in a member until
    // the handle is gone.
    _requestBody = isJson ? _options.Form.ToJson() : _options.Form.ToUrlEncoded();
    Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_requestBody.size()));
    Set(CURLOPT_POSTFIELDS, _requestBody.c_str());
}

void CurlTransfer::SetMultipartBody() {
    _parts = Curl().mime_init(_handle);
    for (const HttpForm::Field& field : _options.Form.Fields) {
        curl_mimepart* part = Curl().mime_addpart(_parts);
        Check(Curl().mime_name(part, field.Name.c_str()));
        // The explicit size lets the content hold zero bytes.
        Check(Curl().mime_data(part, field.Value.data(), field.Value.size()));
        if (!field.File) continue;
        Check(Curl().mime_filename(part, field.File->FileName.c_str()));
        Check(Curl().mime_type(part, field.File->MimeType.c_str()));
    }
    Set(CURLOPT_MIMEPOST, _parts);
}

void CurlTransfer::AddHeader(const char* line) {
    // On failure slist_append returns null and leaves the old list intact; `_headers` still points
    // to it, so the destructor can free it.
    curl_slist* longer = Curl().slist_append(_headers, line);
    if (!longer) throw std::bad_alloc();
    _headers = longer;
}

int CurlTransfer::OnConnected(void* self, char*, char*, int, int) {
    static_cast<CurlTransfer*>(self)->_step = Step::Connected;
    return CURL_PREREQFUNC_OK;
}

size_t CurlTransfer::OnHeader(char* bytes, size_t, size_t count, void* self) {
    // Each answer of a redirect chain brings its own status line, so the phrase of the last one
    // remains.
    if (const std::string_view line(bytes, count); line.starts_with("HTTP/")) {
        auto& transfer = *static_cast<CurlTransfer*>(self);
        transfer._step = Step::StatusRead;
        transfer._answer.Message = ReasonPhrase(line);
    }
    return count;
}

size_t CurlTransfer::OnBody(char* bytes, size_t, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    try {
        return transfer.Receive({bytes, count});
    } catch (const std::exception& failure) {
        // An exception must not pass through libcurl's C code. The end is stored here, and
        // Complete then ignores the write error that the return value causes.
        transfer.Fail(HttpState::Error, failure.what());
        return CURL_WRITEFUNC_ERROR;
    }
}

size_t CurlTransfer::Receive(std::string_view bytes) {
    _step = Step::ReadingBody;
    curl_off_t announced = 0;
    Curl().easy_getinfo(_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // libcurl gives -1 for an unknown length, which becomes 0.
    _transfer->_announced = std::max<curl_off_t>(announced, 0);

    if (!_options.Stream) {
        // The announced length stops a body that is too large at its first piece; the sum catches
        // one that came without a length.
        if (std::max<size_t>(_transfer->_announced, _answer.Body.size() + bytes.size()) > Http::MaxBodySize) {
            throw Failure("the answer is larger than {} bytes", Http::MaxBodySize);
        }
        _answer.Body += bytes;
    } else if (StatusCode() >= 400) {
        // An error status still ends as Finished, with its code and phrase but no body. The
        // returned error only makes libcurl stop reading.
        Succeed();
        return CURL_WRITEFUNC_ERROR;
    } else if (_options.Stream->IsFull()) {
        // libcurl keeps these bytes and delivers them again after the pause, so they are neither
        // stored nor counted now.
        _paused = true;
        return CURL_WRITEFUNC_PAUSE;
    } else {
        _options.Stream->Append(bytes);
        // Restarting the clock at each piece turns the limit into one on silence. Without a stream
        // it runs from construction and covers the whole request.
        _timedFrom = Clock::now();
    }
    _transfer->_received += std::ssize(bytes);
    return bytes.size();
}

int CurlTransfer::StatusCode() const {
    long code = 0;
    Curl().easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
}

void CurlTransfer::Complete(CURL* handle, CURLcode result) {
    CurlTransfer* self = nullptr;
    Curl().easy_getinfo(handle, CURLINFO_PRIVATE, &self);
    if (self->_end) return;
    if (result == CURLE_OK) return self->Succeed();
    // The time for connecting is the only one that libcurl is given.
    const bool connectTimedOut = result == CURLE_OPERATION_TIMEDOUT;
    self->Fail(connectTimedOut ? HttpState::ConnectionTimedOut : HttpState::Error,
               self->_error[0] ? self->_error : Curl().easy_strerror(result));
}

std::optional<TransferEnd> CurlTransfer::Poll() {
    if (!_end && _paused && !_options.Stream->IsFull()) {
        // Cleared before the call, because easy_pause may run OnBody at once, and that may pause
        // the stream again.
        _paused = false;
        _timedFrom = Clock::now();
        if (const CURLcode result = Curl().easy_pause(_handle, CURLPAUSE_CONT)) Complete(_handle, result);
    }
    // A paused stream is not timed, since it waits for the reader and not for the server.
    if (!_end && !_paused && _options.Timeout.count() > 0 && Clock::now() - _timedFrom > _options.Timeout) {
        Fail(HttpState::TimedOut, fmt::format("timed out after {} ms", _options.Timeout.count()));
    }
    // `_end` still counts as set after the move, so the transfer must be dropped once Poll has
    // given an end.
    return std::move(_end);
}

void CurlTransfer::Succeed() {
    // Puts the short last fragment into the queue before the end is reported.
    if (_options.Stream) _options.Stream->EndFragment();
    _answer.StatusCode = StatusCode();
    _end = TransferEnd{{HttpState::Finished, std::move(_answer)}};
}

void CurlTransfer::Fail(HttpState state, const std::string& reason) {
    // A server that falls silent within the body under a limit of 60000 ms gives "HttpError3:
    // timed out after 60000 ms progress:3".
    const FailurePoint point = !_prepared             ? FailurePoint::Preparing
                               : _step == Step::Begun ? FailurePoint::Connecting
                                                      : FailurePoint::Talking;
    _end = TransferEnd{
        {state, std::nullopt, reason},
        fmt::format("HttpError{}: {} progress:{}", static_cast<int>(point), reason, static_cast<int>(_step))};
}

}  // namespace qel
