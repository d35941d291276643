#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// File access below a root, which the name of each function tells:
///
///     Res            the hot-update directory; with InApp, the package's bundle directory
///     File           the persistent data directory; with InApp, the package's asset root
///     Root           none: the path is used as it is
///
/// A missing file is no failure. A delete, copy or move of one file that fails is logged and gives false, and a
/// failed write of `WriteFileBytes` is logged and the call goes on; all other failures throw. Files are replaced as a whole or not at all. Main thread only.
namespace qel::FileUtils {

using Path = const std::string&;
using Bytes = std::optional<std::string>;
using Paths = std::optional<std::vector<std::string>>;

std::string GetDataResPath(Path path);   ///< As a URL.
std::string GetDataResPath2(Path path);  ///< As a plain path.
std::string GetDataPath(Path path);
std::string GetAppResPath(Path path);   ///< As a URL.
std::string GetAppResPath2(Path path);  ///< As a plain path.
std::string GetRootPath(Path path);
std::string GetAppRawPath(Path path);
std::string GetAppPath(Path path);
std::string GetRelativeResPath(Path path);
std::string GetCdnResPath(const std::string& res, const std::string& md5);
std::string GetResRootPath();
std::string GetLuaStatus();

bool IsResInData(Path path);
bool IsResInApp(Path path);
bool IsFileInData(Path path);
bool IsFileInApp(Path path);
bool IsFileInRoot(Path path);  ///< Always false.

/// These two look in the hot-update directory first, and then in the package.
Bytes ReadResBytes(Path path);
std::string ReadResString(Path path);

Bytes ReadResBytesInData(Path path);
Bytes ReadFileBytesInData(Path path);
std::string ReadResStringInData(Path path);
std::string ReadFileStringInData(Path path);
std::string ReadFileStringInRoot(Path path);
std::string ReadResStringInRoot(Path path);  ///< Always empty.

/// Bytes and text alike. A missing file is empty.
std::string ReadResBytesInApp(Path path);
std::string ReadFileBytesInApp(Path path);

void WriteRes(Path path, std::string_view content);
void WriteFile(Path path, std::string_view content);
void WriteFile2Root(Path path, std::string_view content);

/// `WriteFile` for pictures and other bytes that the caller can do without: a failure to write them, the folder
/// in front included, is logged and the call returns.
void WriteFileBytes(Path path, std::string_view bytes);

bool DeleteRes(Path path);
bool DeleteFile(Path path);
bool DeleteResDirectory(Path path);
bool DeleteFileDirectory(Path path);
bool DeleteFileDirectoryInRoot(Path path);

bool CopyRes(Path src, Path dest);
bool CopyFile(Path src, Path dest);
bool CopyRes2File(Path src, Path dest);
bool MoveRes2File(Path src, Path dest);
bool CopyFile2Res(Path src, Path dest);
bool CopyFile2Root(Path src, Path dest);
bool CopyRootFile2Root(Path src, Path dest);
bool MoveRootFile2Root(Path src, Path dest);

void CreateResDirectory(Path path);
void CreateFileDirectory(Path path);

/// These throw for a target inside the source.
bool CopyResDirectory(Path src, Path dest);
bool CopyFileDirectory(Path src, Path dest);
bool CopyRes2FileDirectory(Path src, Path dest);
bool CopyFile2ResDirectory(Path src, Path dest);

/// A JSON array of the file names in a directory below the persistent data directory.
std::string ListFiles(Path path);

/// `dir` is used as it is; empty stands for the hot-update directory.
Paths GetResFullFilePaths(Path dir);
Paths GetResTopFilePaths(Path dir);
Paths GetResTopDirPaths(Path dir);

uint64_t GetFileSizeByPath(Path filePath);

void LogError(std::string_view e, Path filePath);
void LogError(std::string_view e, Path src, Path dest);

}  // namespace qel::FileUtils
