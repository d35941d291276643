#include "framework/core/file_utils.h"

#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "framework/core/apk_utils.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"

namespace qel::FileUtils {
namespace {

Bytes ReadBytes(Path path) {
    return Files::IsFile(path) ? Bytes(Files::Read(path)) : std::nullopt;
}

template <class... Operands>
bool Attempt(void (*step)(const Operands&...), const Operands&... paths) {
    try {
        step(paths...);
        return true;
    } catch (const Failure& failure) {
        LogError(failure.what(), paths...);
        return false;
    }
}

bool DeleteOne(Path path) {
    return Files::IsFile(path) && Attempt(Files::Delete, path);
}

bool Transfer(void (*step)(Path, Path), Path src, Path dest) {
    if (!Files::IsFile(src)) return false;
    Files::CreateDirectoryOf(dest);
    return Attempt(step, src, dest);
}

/// A link to a directory is not followed: it could lead back up the tree.
void CopyDirectoryInternal(Path src, Path dest) {
    Files::CreateDirectories(dest);
    for (const std::string& name : Files::List(src)) {
        const std::string from = Files::Join(src, name), to = Files::Join(dest, name);
        if (Files::IsFile(from)) Files::Copy(from, to);
        if (Files::IsDirectory(from) && !Files::IsLink(from)) CopyDirectoryInternal(from, to);
    }
}

bool CopyTree(Path src, Path dest) {
    if (!Files::IsDirectory(src)) return false;
    if (Files::IsWithin(src, dest)) throw Failure("cannot copy '{}' into itself, to '{}'", src, dest);
    CopyDirectoryInternal(src, dest);
    return true;
}

Paths ListPaths(Path dir, std::vector<std::string> (*list)(Path), bool (*wanted)(Path)) {
    const std::string root = dir.empty() ? GetResRootPath() : dir;
    if (!Files::IsDirectory(root)) return std::nullopt;
    std::vector<std::string> paths;
    for (const std::string& name : list(root)) {
        if (std::string path = Files::Join(root, name); wanted(path)) paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

std::string GetDataResPath(Path path) {
    return QelDef::DataResPath + path;
}

std::string GetDataResPath2(Path path) {
    return QelDef::DataResPathNoFileProtocol() + path;
}

std::string GetDataPath(Path path) {
    return QelDef::DataPath() + '/' + path;
}

std::string GetAppResPath(Path path) {
    return QelDef::AppResPath + path;
}

std::string GetAppResPath2(Path path) {
    return QelDef::AppResPathNoFileProtocol + path;
}

std::string GetRootPath(Path path) {
    return QelDef::RootPath + path;
}

std::string GetAppRawPath(Path path) {
    return QelDef::AppRawPath + path;
}

std::string GetAppPath(Path path) {
    return QelDef::AppPath() + '/' + path;
}

std::string GetRelativeResPath(Path path) {
    return QelDef::RelativeResPath + path;
}

std::string GetCdnResPath(const std::string& res, const std::string& md5) {
    return QelConf::CdnUrl + res + '.' + md5;
}

std::string GetResRootPath() {
    const std::string& directory = QelDef::DataResPathNoFileProtocol();
    return directory.substr(0, directory.rfind('/'));
}

std::string GetLuaStatus() {
    return ApkUtils::GetLuaStatus();
}

bool IsResInData(Path path) {
    return Files::IsFile(GetDataResPath2(path));
}

bool IsResInApp(Path path) {
    return IsFileInApp(GetRelativeResPath(path));
}

bool IsFileInData(Path path) {
    return Files::IsFile(GetDataPath(path));
}

bool IsFileInApp(Path path) {
    return ApkUtils::IsFileExist(path);
}

bool IsFileInRoot(Path) {
    return false;
}

Bytes ReadResBytes(Path path) {
    return !IsResInData(path) && IsResInApp(path) ? ReadResBytesInApp(path) : ReadResBytesInData(path);
}

std::string ReadResString(Path path) {
    return !IsResInData(path) && IsResInApp(path) ? ReadResBytesInApp(path) : ReadResStringInData(path);
}

Bytes ReadResBytesInData(Path path) {
    return ReadBytes(GetDataResPath2(path));
}

Bytes ReadFileBytesInData(Path path) {
    return ReadBytes(GetDataPath(path));
}

std::string ReadResStringInData(Path path) {
    return ReadFileStringInRoot(GetDataResPath2(path));
}

std::string ReadFileStringInData(Path path) {
    return ReadFileStringInRoot(GetDataPath(path));
}

std::string ReadFileStringInRoot(Path path) {
    return Text::DecodeFile(ReadBytes(path).value_or(""));
}

std::string ReadResStringInRoot(Path) {
    return {};
}

std::string ReadResBytesInApp(Path path) {
    return ReadFileBytesInApp(GetRelativeResPath(path));
}

std::string ReadFileBytesInApp(Path path) {
    return ApkUtils::GetFileContent(path);
}

void WriteRes(Path path, std::string_view content) {
    WriteFile2Root(GetDataResPath2(path), content);
}

void WriteFile(Path path, std::string_view content) {
    WriteFile2Root(GetDataPath(path), content);
}

void WriteFile2Root(Path path, std::string_view content) {
    Files::CreateDirectoryOf(path);
    Files::Replace(path, content);
}

void WriteFileBytes(Path path, std::string_view bytes) {
    const std::string target = GetDataPath(path);
    try {
        Files::CreateDirectoryOf(target);
        Files::Replace(target, bytes);
    } catch (const Failure& failure) {
        LogError(failure.what(), target);
    }
}

bool DeleteRes(Path path) {
    return DeleteOne(GetDataResPath2(path));
}

bool DeleteFile(Path path) {
    return DeleteOne(GetDataPath(path));
}

bool DeleteResDirectory(Path path) {
    return DeleteFileDirectoryInRoot(GetDataResPath2(path));
}

bool DeleteFileDirectory(Path path) {
    return DeleteFileDirectoryInRoot(GetDataPath(path));
}

bool DeleteFileDirectoryInRoot(Path path) {
    return Files::IsDirectory(path) && Attempt(Files::DeleteTree, path);
}

bool CopyRes(Path src, Path dest) {
    return CopyRootFile2Root(GetDataResPath2(src), GetDataResPath2(dest));
}

bool CopyFile(Path src, Path dest) {
    return CopyRootFile2Root(GetDataPath(src), GetDataPath(dest));
}

bool CopyRes2File(Path src, Path dest) {
    return CopyRootFile2Root(GetDataResPath2(src), GetDataPath(dest));
}

bool MoveRes2File(Path src, Path dest) {
    return MoveRootFile2Root(GetDataResPath2(src), GetDataPath(dest));
}

bool CopyFile2Res(Path src, Path dest) {
    return CopyRootFile2Root(GetDataPath(src), GetDataResPath2(dest));
}

bool CopyFile2Root(Path src, Path dest) {
    return CopyRootFile2Root(GetDataPath(src), dest);
}

bool CopyRootFile2Root(Path src, Path dest) {
    return Transfer(Files::Copy, src, dest);
}

bool MoveRootFile2Root(Path src, Path dest) {
    return Transfer(Files::Move, src, dest);
}

void CreateResDirectory(Path path) {
    Files::CreateDirectories(GetDataResPath2(path));
}

void CreateFileDirectory(Path path) {
    Files::CreateDirectories(GetDataPath(path));
}

bool CopyResDirectory(Path src, Path dest) {
    return CopyTree(GetDataResPath2(src), GetDataResPath2(dest));
}

bool CopyFileDirectory(Path src, Path dest) {
    return CopyTree(GetDataPath(src), GetDataPath(dest));
}

bool CopyRes2FileDirectory(Path src, Path dest) {
    return CopyTree(GetDataResPath2(src), GetDataPath(dest));
}

bool CopyFile2ResDirectory(Path src, Path dest) {
    return CopyTree(GetDataPath(src), GetDataResPath2(dest));
}

std::string ListFiles(Path path) {
    Json::Array names;
    for (const std::string& file : GetResTopFilePaths(GetDataPath(path)).value_or(Paths::value_type())) {
        names.emplace_back(file.substr(file.rfind('/') + 1));
    }
    return Json(std::move(names)).ToString();
}

Paths GetResFullFilePaths(Path dir) {
    return ListPaths(dir, Files::ListTree, Files::IsFile);
}

Paths GetResTopFilePaths(Path dir) {
    return ListPaths(dir, Files::List, Files::IsFile);
}

Paths GetResTopDirPaths(Path dir) {
    return ListPaths(dir, Files::List, Files::IsDirectory);
}

uint64_t GetFileSizeByPath(Path filePath) {
    return Files::IsFile(filePath) ? Files::Size(filePath) : 0;
}

void LogError(std::string_view e, Path filePath) {
    QelLog::Error("FileUtils", "path:{0}\n{1}", filePath, e);
}

void LogError(std::string_view e, Path src, Path dest) {
    LogError(e, src + "to" + dest);
}

}  // namespace qel::FileUtils
