#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qel {

/// How the fields of a POST become its body. Scripts pass these numbers.
enum class FormUsage {
    Automatic,  ///< Multipart when there is a byte-array part, else URL-encoded.
    UrlEncoded,
    Multipart,
    RawJson,  ///< One object with a text member for each field.
    WebForm,  ///< The engine's own encoding, which makes the same choice as Automatic.
};

/// The fields of a request. A GET has no body, so it carries them in its query.
struct HttpForm {
    struct Upload {
        std::string FileName;
        std::string MimeType;
    };

    struct Field {
        std::string Name;
        std::string Value;
        std::optional<Upload> File;  ///< Set for a byte-array part.
    };

    FormUsage Usage = FormUsage::Automatic;
    std::vector<Field> Fields;

    void AddField(std::string name, std::string value);

    /// The file name defaults to the field's name, the type to "application/octet-stream". Throws for a type
    /// that would break out of its header line.
    void AddBinaryData(std::string name, std::string content, std::string fileName, std::string mimeType);

    bool IsMultipart() const;
    std::string ToUrlEncoded() const;
    std::string ToJson() const;
};

}  // namespace qel
