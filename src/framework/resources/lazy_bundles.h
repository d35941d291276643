#pragma once

#include "framework/resources/download/res_downloader.h"

/// The bundles that are downloaded when they are first needed. Each has a record in the preference store
/// until it has arrived. Main thread only.
namespace qel::LazyBundles {

struct Record {
    std::string Bundle, Res, Md5;
    int32_t Size = 0;
};

/// Whether it has a record.
///
/// The package-update check writes the records, but passes over a new installation. So a bundle that the
/// version list calls lazy and that is nowhere on the device gets its record here.
bool IsPending(const std::string& bundle);

bool HasWholeRecord(const std::string& bundle);

/// Deletes a record that lacks a field.
std::optional<Record> CheckOut(const std::string& bundle);

/// Queues it. Its success deletes the record before anyone is told.
std::shared_ptr<ResDownloader> Download(const Record& record, bool isGroup, bool isSilent = false);

/// The version list is read again when it is next needed.
void Reset();

}  // namespace qel::LazyBundles
