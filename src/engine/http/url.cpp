/*
 * Checks an absolute URL with libcurl's parser and derives its origin, by which requests are
 * grouped when no server address is given.
 */
#include "engine/http/url.h"

#include "engine/base/failure.h"
#include "engine/http/curl_library.h"

#include <memory>

namespace qel {
namespace {

std::string PartOf(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* part = nullptr;
    Curl().url_get(url, which, &part, flags);
    // `part` stays null when the URL has no such part, and the result is then empty.
    const std::unique_ptr<char, void (*)(void*)> owner(part, Curl().free);
    return part ? part : "";
}

}  // namespace

Url Url::Parse(const std::string& text) {
    constexpr unsigned Flags = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_URLENCODE;
    const std::unique_ptr<CURLU, void (*)(CURLU*)> url(Curl().url(), Curl().url_cleanup);
    // `c_str()` would end at a zero byte and let the rest of the text pass unseen.
    const CURLUcode result = text.find('\0') == std::string::npos
                                 ? Curl().url_set(url.get(), CURLUPART_URL, text.c_str(), Flags)
                                 : CURLUE_MALFORMED_INPUT;
    if (result != CURLUE_OK) {
        throw Failure("'{}' is not an absolute URL: {}", text.c_str(), Curl().url_strerror(result));
    }
    Curl().url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
    return {PartOf(url.get(), CURLUPART_URL),
            fmt::format("{}://{}:{}", PartOf(url.get(), CURLUPART_SCHEME), PartOf(url.get(), CURLUPART_HOST),
                        PartOf(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT))};
}

}  // namespace qel
