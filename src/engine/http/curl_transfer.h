#pragma once

#include "engine/http/network_thread.h"

#include <curl/curl.h>

namespace qel {

/// One request while libcurl performs it. It lives on the network thread.
class CurlTransfer {
public:
    /// Joins `multi` until it is destroyed.
    CurlTransfer(CURLM* multi, std::shared_ptr<HttpTransfer> transfer);
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer();

    /// Tells the transfer behind `handle` that libcurl has finished with it.
    static void Complete(CURL* handle, CURLcode result);

    /// Resumes a paused stream that has room again, and watches the time. Gives the end once there is one.
    std::optional<TransferEnd> Poll();

private:
    using Clock = std::chrono::steady_clock;
    enum class Step { Begun, Connected, StatusRead, ReadingBody };
    enum class FailurePoint { Preparing = 1, Connecting, Talking };

    template <class Value>
    void Set(CURLoption option, Value value);
    void Configure();
    void SetAddress();
    void SetBody();
    void SetMultipartBody();
    void AddHeader(const char* line);

    static int OnConnected(void* self, char*, char*, int, int);
    static size_t OnHeader(char* bytes, size_t, size_t count, void* self);
    static size_t OnBody(char* bytes, size_t, size_t count, void* self);
    size_t Receive(std::string_view bytes);
    int StatusCode() const;

    void Succeed();
    void Fail(HttpState state, const std::string& reason);

    CURLM* _multi;
    std::shared_ptr<HttpTransfer> _transfer;
    const HttpOptions& _options;
    CURL* _handle = nullptr;
    curl_slist* _headers = nullptr;
    curl_mime* _parts = nullptr;
    std::string _requestBody;
    char _error[CURL_ERROR_SIZE] = "";

    bool _prepared = false;
    bool _paused = false;
    Step _step = Step::Begun;
    Clock::time_point _timedFrom = Clock::now();
    HttpAnswer _answer;
    std::optional<TransferEnd> _end;
};

}  // namespace qel
