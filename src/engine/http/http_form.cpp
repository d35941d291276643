/*
 * Collects form fields, decides whether they need a multipart body, and writes them as URL-encoded
 * text or JSON. The multipart body itself is built by CurlTransfer.
 */
#include "engine/http/http_form.h"

#include "engine/base/failure.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/http/curl_library.h"

#include <algorithm>
#include <memory>

namespace qel {
namespace {

std::string Escape(const std::string& bytes) {
    // The text belongs to libcurl and goes back through its own `free`. For an empty input the
    // length 0 makes libcurl measure the text itself, which gives 0 again.
    const std::unique_ptr<char, void (*)(void*)> escaped(
        Curl().easy_escape(nullptr, bytes.c_str(), static_cast<int>(bytes.size())), Curl().free);
    if (!escaped) throw Failure("a form field of {} bytes is too large to be URL-encoded", bytes.size());
    return escaped.get();
}

}  // namespace

void HttpForm::AddField(std::string name, std::string value) {
    Fields.push_back({std::move(name), std::move(value)});
}

void HttpForm::AddBinaryData(std::string name, std::string content, std::string fileName,
                             std::string mimeType) {
    if (mimeType.find_first_of("\r\n") != std::string::npos) {
        throw Failure("the MIME type of the part '{}' holds a line break", name);
    }
    // Has to come before `name` is moved into the field, since the file name may be a copy of it.
    Upload file{fileName.empty() ? name : std::move(fileName),
                mimeType.empty() ? "application/octet-stream" : std::move(mimeType)};
    Fields.push_back({std::move(name), std::move(content), std::move(file)});
}

bool HttpForm::IsMultipart() const {
    // An explicit choice wins over the fields: with UrlEncoded, even a byte-array part is sent as
    // a plain value.
    if (Usage != FormUsage::Automatic && Usage != FormUsage::WebForm) return Usage == FormUsage::Multipart;
    return std::ranges::any_of(Fields, [](const Field& field) { return field.File.has_value(); });
}

std::string HttpForm::ToUrlEncoded() const {
    std::string text;
    for (const Field& field : Fields) {
        // The fields a="1 2" and b="x&y" give "a=1%202&b=x%26y".
        text += fmt::format("{}{}={}", text.empty() ? "" : "&", Escape(field.Name), Escape(field.Value));
    }
    return text;
}

std::string HttpForm::ToJson() const {
    Json object = Json::Object();
    for (const Field& field : Fields)
        object.Set(Text::ToValidUtf8(field.Name), Text::ToValidUtf8(field.Value));
    return object.ToString();
}

}  // namespace qel
