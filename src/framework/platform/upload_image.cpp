#include "framework/platform/upload_image.h"

#include "engine/base/files.h"
#include "engine/base/image.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/host/device.h"
#include "engine/host/file_dialog.h"
#include "framework/core/qel_co.h"
#include "framework/core/qel_def.h"
#include "framework/platform/qel_sdk.h"

#include <ctime>

namespace qel {
namespace {

/// Paths from the dialog have backslashes, and are padded with NULs.
std::string CleanPath(std::string_view path) {
    std::string clean = Text::Replace(path, "\\", "/");
    std::erase(clean, '\0');
    return clean;
}

Image Decode(const std::string& path, std::string_view bytes) {
    try {
        return Image::Decode(bytes);
    } catch (const Failure& failure) {
        throw Failure("cannot import '{}': {}", path, failure.what());
    }
}

void WriteToPath(std::string_view bytes, const std::string& newPath) {
    Files::CreateDirectoryOf(newPath);
    Files::Replace(newPath, bytes);
}

/// Named ".png" whatever it holds; scripts go by the path in the answer.
std::string UnusedPicturePath() {
    const std::string stem = fmt::format("{}upload_{}", QelDef::PicturePath(), std::time(nullptr));
    std::string path = stem + ".png";
    for (int suffix = 2; Files::IsFile(path); ++suffix) path = fmt::format("{}_{}.png", stem, suffix);
    return path;
}

/// Replaces an answer that is still pending under the same name.
void AnswerLater(const std::string& name, std::string answer) {
    QelCo::WaitForFrame(
        2, [answer = std::move(answer)] { QelSDK::Instance()->BeCallFunc(answer); }, name);
}

}  // namespace

void UploadImage::Upload(const std::string& path) {
    const std::string source = CleanPath(path), bytes = Files::Read(source);
    const Image picture = Decode(source, bytes);
    const std::string copy = UnusedPicturePath();
    WriteToPath(bytes, copy);
    AnswerLater("UploadImage", fmt::format(R"({{"opCode":100002, "height":{}, "width":{}, "path":{}}})",
                                           picture.Height, picture.Width, Json(copy).ToString()));
}

void UploadImage::Download(const std::string& path, const std::string& name) {
    if (name.find_first_of("/\\") != name.npos) throw Failure("the name '{}' must hold no separator", name);
    const std::string source = CleanPath(QelDef::DataPath() + "/" + path);
    if (!Files::IsWithin(QelDef::DataPath(), source)) {
        throw Failure("the path '{}' leaves the data directory", path);
    }
    WriteToPath(Files::Read(source), Device::PicturesDirectory() + "/" + name + ".png");
    AnswerLater("DownloadImage", R"({"opCode":103, "status":1})");
}

void QelUtils::OpenFileWin() {
    using namespace std::string_literals;
    constexpr int32_t MaxFile = 1024, MaxFileTitle = 64;
    OpenFileName request{.structSize = OpenFileName::MarshalledSize,
                         .filter = "(*.jpg*.png)\0*.jpg;*.png\0\0"s,
                         .file = std::string(MaxFile, '\0'),
                         .maxFile = MaxFile,
                         .fileTitle = std::string(MaxFileTitle, '\0'),
                         .maxFileTitle = MaxFileTitle,
                         .initialDir = Text::Replace(QelDef::StrPath(), "/", "\\"),
                         .title = "Open Project",
                         .flags = OpenFileName::KeepCurrentDirectory,
                         .defExt = "JPG"};
    if (ShowOpenFileDialog(request)) UploadImage::Upload(request.file);
}

}  // namespace qel
