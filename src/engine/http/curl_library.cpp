/*
 * Opens the shared library with dlopen and fills a table of function pointers, one dlsym look-up
 * for each name in the header's list.
 */
#include "engine/http/curl_library.h"

#include "engine/base/failure.h"

#include <dlfcn.h>

namespace qel::CurlLibrary {
namespace {

Functions Load() {
    // Kept for the process, as a linked library would be.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) throw Failure("cannot load libcurl: {}", dlerror());
    Functions functions;
#define QEL_CURL_FIND(name)                                                                                  \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, "curl_" #name));              \
    if (!functions.name) throw Failure("libcurl has no function curl_{}", #name);
    QEL_CURL_FUNCTIONS(QEL_CURL_FIND)
#undef QEL_CURL_FIND
    return functions;
}

}  // namespace

const Functions& Get() {
    // When Load throws, the static stays uninitialised, so the next call runs Load again.
    static const Functions functions = Load();
    return functions;
}

}  // namespace qel::CurlLibrary
