/*
 * Tracks bundles that are left out of the install and fetched from the web when needed. IsPending
 * looks for a stored record, then for the file, then in the version list, which is read once and
 * kept until Reset. CheckOut turns a stored record into the values that Download hands to the
 * queue.
 */
#include "framework/resources/lazy_bundles.h"

#include "engine/base/log.h"
#include "engine/world/application.h"
#include "framework/core/file_utils.h"
#include "framework/core/json_utils.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_core.h"
#include "framework/core/qel_def.h"
#include "framework/core/resource_versions.h"
#include "framework/core/stream_prefs.h"
#include "framework/resources/download/download_queue.h"

namespace qel::LazyBundles {
namespace {

/// The lazy entries of the version list, by path.
std::optional<std::unordered_map<std::string, Json>> listed;

// ResDownloader builds the same key from ABUrl when it deletes the record, so the two have to stay
// alike.
std::string KeyOf(const std::string& bundle) {
    return QelDef::LazyWebDownloadPrefix + bundle;
}

/// The hot-update directory's, unless it is missing or damaged; then the package's.
Json ReadVersionList() {
    Json list = JsonUtils::DecodeOrNull(FileUtils::ReadResStringInData(QelCore::VERSION_FILE));
    // An array under "resources", even an empty one, is enough to accept this list.
    if (list["resources"].IsArray()) return list;
    return JsonUtils::DecodeOrNull(FileUtils::ReadResBytesInApp(QelCore::VERSION_FILE));
}

const Json* FindListed(const std::string& bundle) {
    if (!listed) {
        // Filled in before the read, so a list that cannot be read counts as empty and is not
        // tried again until Reset.
        listed.emplace();
        Json list;
        Log::Guard([&] { list = ReadVersionList(); });
        // Of entries with the same path the first one wins, as try_emplace leaves an existing one
        // alone.
        for (const Json& entry : list["resources"].Elements()) {
            if (JsonUtils::IntegerOf(entry["type"]) == QelUtils::VersionInfo::LazyWeb)
                listed->try_emplace(JsonUtils::TextOf(entry["path"]), entry);
        }
    }
    const auto found = listed->find(bundle);
    // The pointer leads into the cached map and is good until Reset.
    return found == listed->end() ? nullptr : &found->second;
}

}  // namespace

bool IsPending(const std::string& bundle) {
    if (StreamPrefs::HasKey(KeyOf(bundle))) return true;
    if (FileUtils::IsResInApp(bundle) || FileUtils::IsResInData(bundle)) return false;
    const Json* entry = FindListed(bundle);
    // More than a query: a bundle known only from the list is passed on to be set up for lazy
    // download.
    if (entry) QelCore::SetLazyDownload(Application::Info.Version, *entry);
    return entry;
}

bool HasWholeRecord(const std::string& bundle) {
    const Json record = JsonUtils::DecodeOrNull(StreamPrefs::GetString(KeyOf(bundle)).value_or(""));
    // Tests only that the three fields are present, not what they hold.
    return !record["res"].IsNull() && !record["md5"].IsNull() && !record["size"].IsNull();
}

std::optional<Record> CheckOut(const std::string& bundle) {
    Record record{bundle};
    const bool isWhole =
        StreamPrefs::CheckOutVersionPrefs(KeyOf(bundle), record.Res, record.Md5, record.Size);
    // A record filled in part is not given out.
    return isWhole ? std::optional(record) : std::nullopt;
}

std::shared_ptr<ResDownloader> Download(const Record& record, bool isGroup, bool isSilent) {
    // Passing the bundle as ABUrl makes a successful download delete its pending record. A
    // positive record size is used for the progress in place of the server's.
    const auto download = DownloadQueue::Add({.Url = FileUtils::GetCdnResPath(record.Res, record.Md5),
                                              .MD5 = record.Md5,
                                              .Path = record.Bundle,
                                              .FilePath = FileUtils::GetDataResPath2(record.Bundle),
                                              .ABUrl = record.Bundle,
                                              .ServerUrl = QelConf::ResDomain,
                                              .TotalSize = record.Size,
                                              .IsGroup = isGroup,
                                              .IsSilenceDownload = isSilent,
                                              .Root = DownloadRoot::Bundles});
    DownloadQueue::Start();
    return download;
}

// The next lookup that needs the list reads it afresh, so this is needed for a changed version
// list to take effect.
void Reset() {
    listed.reset();
}

}  // namespace qel::LazyBundles
