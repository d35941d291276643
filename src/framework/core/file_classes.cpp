#include "engine/reflect/classes.h"
#include "engine/script/script_classes.h"
#include "framework/core/core_classes.h"
#include "framework/core/file_utils.h"

namespace qel {

void DeclareFileClasses(Classes& classes) {
    using namespace FileUtils;
    classes.Static("FileUtils")
        .Function<&GetLuaStatus>("GetLuaStatus")
        .Function<&GetResRootPath>("GetResRootPath")
        .Function<&GetCdnResPath>("GetCdnResPath", "res", "md5")
        .Function<&GetDataResPath>("GetDataResPath", "path")
        .Function<&GetDataResPath2>("GetDataResPath2", "path")
        .Function<&GetDataPath>("GetDataPath", "path")
        .Function<&GetAppResPath>("GetAppResPath", "path")
        .Function<&GetAppResPath2>("GetAppResPath2", "path")
        .Function<&GetRootPath>("GetRootPath", "path")
        .Function<&GetAppRawPath>("GetAppRawPath", "path")
        .Function<&GetAppPath>("GetAppPath", "path")
        .Function<&GetRelativeResPath>("GetRelativeResPath", "path")
        .Function<&IsResInApp>("IsResInApp", "path")
        .Function<&IsResInData>("IsResInData", "path")
        .Function<&IsFileInApp>("IsFileInApp", "path")
        .Function<&IsFileInRoot>("IsFileInRoot", "path")
        .Function<&IsFileInData>("IsFileInData", "path")
        .Function<&ReadResBytes>("ReadResBytes", "path")
        .Function<&ReadResString>("ReadResString", "path")
        .Function<&ReadResBytesInApp>("ReadResBytesInApp", "path")
        .Function<&ReadResBytesInData>("ReadResBytesInData", "path")
        .Function<&ReadResStringInData>("ReadResStringInData", "path")
        .Function<&ReadResStringInRoot>("ReadResStringInRoot", "path")
        .Function<&ReadFileBytesInApp>("ReadFileBytesInApp", "path")
        .Function<&ReadFileBytesInData>("ReadFileBytesInData", "path")
        .Function<&ReadFileStringInData>("ReadFileStringInData", "path")
        .Function<&ReadFileStringInRoot>("ReadFileStringInRoot", "path")
        // A Lua string is bytes and text alike, and every read here shares its file with other readers and
        // writers.
        .Function<&ReadResBytesInApp>("ReadResStringInApp", "path")
        .Function<&ReadFileBytesInApp>("ReadFileStringInApp", "path")
        .Function<&ReadFileBytesInData>("ReadShareFileBytesInData", "path")
        .Function<&ReadFileStringInData>("ReadShareFileStringInData", "path")
        .Function<&WriteRes>("WriteRes", "path", "content")
        .Function<&WriteFile>("WriteFile", "path", "content")
        .Function<&WriteFile2Root>("WriteFile2Root", "path", "content")
        .Function<&DeleteRes>("DeleteRes", "path")
        .Function<&DeleteFile>("DeleteFile", "path")
        .Function<&DeleteResDirectory>("DeleteResDirectory", "path")
        .Function<&DeleteFileDirectory>("DeleteFileDirectory", "path")
        .Function<&DeleteFileDirectoryInRoot>("DeleteFileDirectoryInRoot", "path")
        .Function<&CreateResDirectory>("CreateResDirectory", "path")
        .Function<&CreateFileDirectory>("CreateFileDirectory", "path")
        .Function<&ListFiles>("ListFiles", "path")
        .Function<&CopyRes>("CopyRes", "src", "dest")
        .Function<&CopyFile>("CopyFile", "src", "dest")
        .Function<&CopyRes2File>("CopyRes2File", "src", "dest")
        .Function<&MoveRes2File>("MoveRes2File", "src", "dest")
        .Function<&CopyFile2Res>("CopyFile2Res", "src", "dest")
        .Function<&CopyFile2Root>("CopyFile2Root", "src", "dest")
        .Function<&CopyRootFile2Root>("CopyRootFile2Root", "src", "dest")
        .Function<&MoveRootFile2Root>("MoveRootFile2Root", "src", "dest")
        .Function<&CopyResDirectory>("CopyResDirectory", "src", "dest")
        .Function<&CopyFileDirectory>("CopyFileDirectory", "src", "dest")
        .Function<&CopyRes2FileDirectory>("CopyRes2FileDirectory", "src", "dest")
        .Function<&CopyFile2ResDirectory>("CopyFile2ResDirectory", "src", "dest")
        .Function<&GetResFullFilePaths>("GetResFullFilePaths", Arg("dir", ""))
        .Function<&GetResTopFilePaths>("GetResTopFilePaths", Arg("dir", ""))
        .Function<&GetResTopDirPaths>("GetResTopDirPaths", Arg("dir", ""))
        .Function<&GetFileSizeByPath>("GetFileSizeByPath", "filePath")
        .Function<[](const LuaValue& e, Path filePath) { LogError(ToErrorText(e), filePath); }>(
            "LogError", "e", "filePath")
        .Function<[](const LuaValue& e, Path src, Path dest) { LogError(ToErrorText(e), src, dest); }>(
            "LogError", "e", "src", "dest");
}

}  // namespace qel
