/*
 * Registers the download and HTTP interface under the names that scripts use. Where a C++
 * signature does not suit scripts, a small template adapts it: one pair turns missing texts into
 * empty ones, another splits the thread pool limits into two integers. Each template takes its
 * target function as a template argument, so every registered name gets a wrapper of its own that
 * needs no state. The string names are the contract with scripts and must survive a renaming in
 * C++.
 */
#include "framework/resources/download/download_classes.h"

#include "engine/base/thread_pool.h"
#include "engine/reflect/classes.h"
#include "framework/resources/download/download_calls.h"
#include "framework/resources/download/download_queue.h"
#include "framework/resources/download/http_request.h"

namespace qel {
namespace {

using MaybeText = std::optional<std::string>;

// Scripts pass nil for the texts that they have no use for.

template <auto Download>
void ToFile(MaybeText url, MaybeText md5, MaybeText path, std::string filePath,
            ResManager::DownloadDelegate callback, ResManager::DownloadProgressDelegate progressCallback,
            MaybeText serverUrl, int64_t totalSize) {
    // A missing text becomes an empty one, which DownloadInfo already reads as "not given": a nil
    // `md5`, for instance, switches the check off. `filePath` is no optional, because a file
    // download needs a target.
    Download(url.value_or(""), md5.value_or(""), path.value_or(""), filePath, callback, progressCallback,
             serverUrl.value_or(""), totalSize);
}

// The callback type is a parameter because DownloadBytes hands over optional bytes and
// DownloadString a plain text.
template <auto Download, class Callback>
void ToMemory(MaybeText url, Callback callback, ResManager::DownloadProgressDelegate progressCallback,
              MaybeText serverUrl, int64_t totalSize) {
    Download(url.value_or(""), callback, progressCallback, serverUrl.value_or(""), totalSize);
}

template <auto Download>
void DeclareFileDownload(Classes& classes, const char* name) {
    // The names follow the order of ToFile's parameters, so a change to one list must be made in
    // the other. The last three have defaults, which lets scripts stop after `callback`.
    classes.Static("ResManager")
        .Function<&ToFile<Download>>(name, "url", "md5", "path", "filePath", "callback",
                                     Arg("progressCallback", nullptr), Arg("serverUrl", ""),
                                     Arg("totalSize", 0));
}

template <auto Download, class Callback>
void DeclareMemoryDownload(Classes& classes, const char* name) {
    // These defaults repeat the ones in the C++ header, since a default argument is not part of a
    // function's type and is lost when its address is taken.
    classes.Static("ResManager")
        .Function<&ToMemory<Download, Callback>>(name, "url", "callback", Arg("progressCallback", nullptr),
                                                 Arg("serverUrl", ""), Arg("totalSize", 0));
}

// The using-directives let the C++ functions appear under the same short names as their script
// strings.
void DeclareDownloadCalls(Classes& classes) {
    using enum DownloadStatus;
    using namespace ResManager;
    classes.Enum<DownloadStatus>("DownloadStatus",
                                 {{"Progress", Progress}, {"Success", Success}, {"Failed", Failed}});
    DeclareFileDownload<DownloadRes>(classes, "DownloadRes");
    DeclareFileDownload<DownloadFile>(classes, "DownloadFile");
    DeclareFileDownload<DownloadFile2Root>(classes, "DownloadFile2Root");
    DeclareMemoryDownload<DownloadBytes, DownloadBytesDelegate>(classes, "DownloadBytes");
    DeclareMemoryDownload<DownloadString, DownloadStringDelegate>(classes, "DownloadString");
    // Needs no adapter: its one parameter is already a delegate. Setting it replaces the previous
    // observer, since a single one is kept.
    classes.Static("ResManager")
        .Function<&AbstractDownloader::SetDownloadAssetCallback>("SetDownloadAssetCallback", "callback");
    // The delegate types used by the calls above are registered by name as well, the observer's
    // included.
    classes.DelegateType("ResManager.DownloadDelegate");
    classes.DelegateType("ResManager.DownloadProgressDelegate");
    classes.DelegateType("ResManager.DownloadBytesDelegate");
    classes.DelegateType("ResManager.DownloadStringDelegate");
    classes.DelegateType("ResManager.DownloadAssetDelegate");
}

// Hands the pair back through two reference parameters. Get is ThreadPool::GetMin or GetMax.
template <auto Get>
void GetPoolLimits(int32_t& workerThreads, int32_t& completionPortThreads) {
    const ThreadPool::Limits limits = Get();
    workerThreads = limits.Workers;
    completionPortThreads = limits.CompletionPorts;
}

// Sets both limits at once. To change just the workers, a script first reads the pair and passes
// the second number back unchanged.
template <auto Set>
void SetPoolLimits(int32_t workerThreads, int32_t completionPortThreads) {
    // The braces fill the limits by position, so workers must come first.
    Set({workerThreads, completionPortThreads});
}

void DeclareDownloadControls(Classes& classes) {
    using namespace AbstractDownloader;
    constexpr const char* Workers = "workerThreads";
    constexpr const char* Ports = "completionPortThreads";
    // ResCache serves as one front for several owners: its own switch, the settings of
    // AbstractDownloader, the thread pool and the download queue. Some script names differ from
    // the C++ ones, as GetDownloadErrorMessages does from GetDownloadErrorMsg. `limitNum` has no
    // default here, so the 99 of the C++ header does not apply to scripts. ClearDownloadQueue
    // drops the waiting downloads and leaves the running ones alone.
    classes.Static("ResCache")
        .Function<&ResCache::SetDownloadEnabled>("SetDownloadEnabled", "enabled")
        .Function<&ResCache::SetDownloadSwitchTest>("SetDownloadSwitchTest", "test")
        .Function<&ResCache::IsDownloadEnabled>("IsDownloadEnabled")
        .Function<&SetUseThreadDownload>("SetUseThreadDownload", "enabled")
        .Function<&SetDownloadErrorMsgEnabled>("SetDownloadErrorMsgEnabled", "enabled")
        .Function<&GetDownloadErrorMsg>("GetDownloadErrorMessages")
        .Function<&SetDownloadErrorMsg>("SetDownloadErrorMessages", "str")
        .Function<&GetPoolLimits<ThreadPool::GetMin>>("GetThreadPoolMinNum", Workers, Ports)
        .Function<&GetPoolLimits<ThreadPool::GetMax>>("GetThreadPoolMaxNum", Workers, Ports)
        .Function<&SetPoolLimits<ThreadPool::SetMin>>("SetThreadPoolMinNum", Workers, Ports)
        .Function<&SetPoolLimits<ThreadPool::SetMax>>("SetThreadPoolMaxNum", Workers, Ports)
        .Function<&DownloadQueue::SetEnabled>("SetDownloadQueueEnabled", "enabled", "limitNum")
        .Function<&DownloadQueue::ReleaseAll>("ClearDownloadQueue")
        .Function<&DownloadQueue::PauseDownload>("PauseDownloadQueue", "pause")
        .Function<&DownloadQueue::GetMaxDownloadingNum>("GetDownloadQueueMaxNum");
}

void DeclareHttpValues(Classes& classes) {
    Classes::Values<HttpState> states;
    // Walks the states by number, which relies on them being consecutive from 0 with TimedOut as
    // the last. A state added behind TimedOut would not reach scripts unless this bound moves too.
    for (int i = 0; i <= static_cast<int>(HttpState::TimedOut); ++i)
        states.emplace_back(NameOf(HttpState(i)), HttpState(i));
    classes.Enum<HttpState>("HttpState", states);

    using enum FormUsage;
    classes.Enum<FormUsage>("FormUsage", {{"Automatic", Automatic},
                                          {"UrlEncoded", UrlEncoded},
                                          {"Multipart", Multipart},
                                          {"RawJson", RawJson},
                                          {"WebForm", WebForm}});
}

void DeclareHttpRequest(Classes& classes) {
    // Request is registered twice: under its own name `formUsage` may be left out, under "New" it
    // must be given. Both lead to the same C++ function, so a change to its parameters affects
    // both entries.
    classes.Add<HttpRequest>("HttpRequest")
        .Function<&HttpRequest::Request>("Request", "url", "method", Arg("formUsage", 0),
                                         Arg("serverUrl", ""))
        .Function<&HttpRequest::Request>("New", "url", "method", "formUsage", Arg("serverUrl", ""))
        .Function<&HttpRequest::Reset>("Reset")
        .Field<&HttpRequest::CallbackRequestList>("CallbackRequestList")
        .Property<&HttpRequest::State>("State")
        .Method<&HttpRequest::SetConnectTimeout>("SetConnectTimeout", "sec")
        .Method<&HttpRequest::SetTimeout>("SetTimeout", "sec")
        .Method<&HttpRequest::SetDisableCache>("SetDisableCache", "val")
        .Method<&HttpRequest::AddField>("AddField", "fieldName", "value")
        .Method<&HttpRequest::AddBinaryData>("AddBinaryData", "fieldName", "content",
                                             Arg("fileName", nullptr), Arg("mimeType", nullptr))
        .Method<&HttpRequest::AddCallback>("AddCallback", "callback")
        .Method<&HttpRequest::ClearCallbacks>("ClearCallbacks")
        .Method<&HttpRequest::Send>("Send");
    classes.DelegateType("HttpRequest.FinishDelegate");

    // Apart from the Response function, scripts get properties here and no methods.
    classes.Add<HttpResponse>("HttpResponse")
        .Function<&HttpResponse::Response>("Response", "request", "response")
        .Property<&HttpResponse::StatusCode>("StatusCode")
        .Property<&HttpResponse::IsSuccess>("IsSuccess")
        .Property<&HttpResponse::Data>("Data")
        .Property<&HttpResponse::DataAsText>("DataAsText")
        .Property<&HttpResponse::Message>("Message")
        .Property<&HttpResponse::ReqState>("ReqState");
}

}  // namespace

// The one entry point; the four steps share nothing but the registry passed to them.
void DeclareDownloadClasses(Classes& classes) {
    DeclareDownloadCalls(classes);
    DeclareDownloadControls(classes);
    DeclareHttpValues(classes);
    DeclareHttpRequest(classes);
}

}  // namespace qel
