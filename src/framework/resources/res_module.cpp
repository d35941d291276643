#include "framework/resources/res_module.h"

#include "engine/http/http.h"
#include "framework/resources/download/abstract_downloader.h"
#include "framework/resources/download/download_queue.h"
#include "framework/resources/download/http_request.h"

namespace qel {
namespace {

void EndNetworking() {
    DownloadQueue::ReleaseAll();
    AbstractDownloader::ReleaseAll();
    HttpRequest::Reset();
    Http::Shutdown();
}

}  // namespace

void ResModule::Reset() {
    DownloadQueue::ReleaseAll();
    AbstractDownloader::ReleaseAll();
    Http::AbortAll();
}

void ResModule::Update() {
    AbstractDownloader::CheckDownloadProgress();
}

// Before the pool is drained, which a running download would keep busy.
void ResModule::OnApplicationQuit() {
    EndNetworking();
}

// Again, for what the scripts began while quitting.
void ResModule::OnDestroy() {
    EndNetworking();
}

}  // namespace qel
