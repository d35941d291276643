/*
 * Adds an interface and a small sprite atlas to the stage through Lua, relying on the camera, V
 * and RGB that the stage's own script has defined by then.
 */
#include "support/widget_stage.h"

namespace qel::test {
namespace {

// The pixels are given from the bottom row up, while the atlas entries count y from the top: "red"
// at y = 1 is the first colour listed, and "square" spans both rows. Point filtering keeps
// neighbouring colours from mixing when a one-pixel sprite is drawn at 20 by 20.
constexpr const char* UiScript = R"(
    camera.CullingMask = 1
    ui = WidgetTools.CreateUI(nil, 5, 10)
    ui.minimumHeight = 1
    ui:UpdateScale()
    uiCamera = WidgetTools.FindCamera(ui)
    sheet = Texture2D.New(6, 2)
    sheet.Filter = FilterMode.Point
    sheet:SetPixels({RGB(1, 0, 0), RGB(0, 1, 0), RGB(0, 0, 1), RGB(1, 1, 1), RGB(1, 1, 0), RGB(0, 1, 1),
                     RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(1, 0, 1), RGB(0, 0, 0, 0)})
    sheet:Apply()
    sheetMaterial = Material.New(Shader.Find("Unlit/Transparent Colored"))
    sheetMaterial.MainTexture = sheet
    atlas = SceneObject.New("atlas"):AddComponent(WidgetAtlas)
    atlas.spriteMaterial = sheetMaterial
    local function entry(name, x, y, width, height)
        return { name = name, x = x, y = y, width = width, height = height, borderLeft = 0, borderRight = 0,
                 borderTop = 0, borderBottom = 0, paddingLeft = 0, paddingRight = 0, paddingTop = 0,
                 paddingBottom = 0 }
    end
    atlas.spriteList = { entry("red", 0, 1, 1, 1), entry("green", 1, 1, 1, 1), entry("blue", 2, 1, 1, 1),
                         entry("white", 3, 1, 1, 1), entry("square", 4, 0, 2, 2) }
    function sprite(name, x, y, w, h, parent, depth)
        local made = WidgetTools.AddSprite(parent or ui.SceneObject, atlas, name, depth or 0)
        made:SetDimensions(w or 20, h or 20)
        made.Transform.LocalPosition = V(x or 0, y or 0, 0)
        return made
    end
)";

}  // namespace

WidgetStage::WidgetStage() {
    Run(UiScript);
    // Gives the new objects one frame before a test adds to them.
    Step();
}

}  // namespace qel::test
