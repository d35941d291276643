/*
 * Registers the asset classes of this folder for reflection, and then the asset types that read
 * bundle manifests, fields, templates and scenes.
 */
#include "engine/assets/asset_classes.h"

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/object_content.h"
#include "engine/base/text.h"
#include "engine/reflect/classes.h"

namespace qel {

void DeclareAssetClasses(Classes& classes) {
    classes.Add<Bundle, Object>("Bundle").WithoutGlobal();
    classes.Add<BundleManifest, Object>("BundleManifest").WithoutGlobal();
    classes.Add<SceneAsset, Object>("SceneAsset").WithoutGlobal();
    // Text is not stored: each read decodes the bytes anew, so a caller that needs it often should
    // keep the result.
    classes.Add<TextAsset, Object>("TextAsset")
        .WithoutFactory()
        .Property<&TextAsset::Bytes>("Bytes")
        .Property<[](TextAsset& self) { return Text::DecodeFile(self.Bytes); }>("Text");

    AssetTypes::Add(BundleManifest::Type());
    AssetTypes::Add(FieldsAssetType());
    AssetTypes::Add(TemplateAssetType());
    AssetTypes::Add(SceneAssetType());
}

}  // namespace qel
