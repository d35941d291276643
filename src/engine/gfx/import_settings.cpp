/*
 * Fetches the settings text beside an asset's source and fills a reflected struct from it.
 */
#include "engine/gfx/import_settings.h"

#include "engine/assets/asset_path.h"
#include "engine/base/failure.h"
#include "engine/base/text.h"

namespace qel {
namespace {

struct NoReferences final : ContentReader {
    Object* Resolve(const Json&, const ClassInfo&) override { return nullptr; }
};

}  // namespace

std::string ReadImportSettings(AssetImport& import) {
    const std::string name = fmt::format("{}.import", AssetPath::FileName(import.Path));
    // A missing companion becomes an empty object, so the text still parses as JSON.
    return Text::DecodeFile(import.ReadCompanion(name).value_or("{}"));
}

void ParseImportSettings(std::string_view text, const ClassInfo& type, void* settings) {
    try {
        NoReferences reader;
        detail::ReadStruct(Json::Parse(text), type, settings, reader);
    } catch (const Failure& failure) {
        // Puts the context before the message; exceptions of types other than Failure pass through
        // unchanged.
        throw Failure("in its import settings: {}", failure.what());
    }
}

}  // namespace qel
