#pragma once

#include <curl/curl.h>

/// libcurl, loaded when the first request or URL needs it. Many runs make none, and loading libcurl with the many
/// libraries that it brings takes a large part of a start. Any thread.
namespace qel::CurlLibrary {

// clang-format off
#define QEL_CURL_FUNCTIONS(X)                                                                                \
    X(easy_cleanup) X(easy_escape) X(easy_getinfo) X(easy_init) X(easy_pause) X(easy_setopt) X(easy_strerror) \
    X(free) X(global_cleanup) X(global_init) X(mime_addpart) X(mime_data) X(mime_filename) X(mime_free)       \
    X(mime_init) X(mime_name) X(mime_type) X(multi_add_handle) X(multi_cleanup) X(multi_info_read)            \
    X(multi_init) X(multi_perform) X(multi_poll) X(multi_remove_handle) X(multi_setopt) X(multi_strerror)     \
    X(multi_wakeup) X(slist_append) X(slist_free_all) X(url) X(url_cleanup) X(url_get) X(url_set)             \
    X(url_strerror)
// clang-format on

/// The functions that the HTTP client calls, by their names without "curl_".
struct Functions {
#define QEL_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    QEL_CURL_FUNCTIONS(QEL_CURL_POINTER)
#undef QEL_CURL_POINTER
};

/// Loads the library on the first call. Throws a Failure, and tries again next time, when it cannot.
const Functions& Get();

}  // namespace qel::CurlLibrary

namespace qel {

inline const CurlLibrary::Functions& Curl() {
    return CurlLibrary::Get();
}

}  // namespace qel
