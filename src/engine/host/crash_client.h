#pragma once

#include <functional>
#include <string>

/// The crash-reporting client. It writes each recorded exception, with the user id, the keys and the newest
/// log lines, as a JSON file, and keeps the newest hundred of those. From any thread.
namespace qel::CrashClient {

enum class Status { Available, DirectoryUnavailable };
const char* ToString(Status status);

/// Makes the directory of the reports ready, and then runs `continuation`, both on a pool thread.
void CheckDependencies(std::string directory, std::function<void(Status)> continuation);

void SetUserId(std::string id);
void SetCustomKey(const std::string& key, std::string value);
void AddLog(std::string line);

/// Throws when the report cannot be written.
void RecordException(const std::string& message);

}  // namespace qel::CrashClient
