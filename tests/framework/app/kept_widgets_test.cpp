#include "engine/gfx/material.h"
#include "engine/widgets/text/bitmap_font.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/world/scene_object.h"
#include "framework/resources/res_manager.h"
#include "support/art.h"
#include "support/picture.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <functional>

namespace qel::test {
namespace {

/// How many pixels are near the colour, and how many are magenta, the colour of a missing material.
std::pair<int, int> Count(const Picture& picture, Color wanted) {
    int near = 0, magenta = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Color pixel = picture.Pixel(x, y);
            near += std::abs(pixel.r - wanted.r) < 0.1f && std::abs(pixel.g - wanted.g) < 0.1f &&
                    std::abs(pixel.b - wanted.b) < 0.1f;
            magenta += pixel.r > 0.8f && pixel.b > 0.8f && pixel.g < 0.2f;
        }
    }
    return {near, magenta};
}

/// Shows the green text, restarts, and shows no magenta, neither before `refont` gives the label a font again
/// nor after, when the text is back.
void ExpectTextAgainOnceItHasAFont(TestClient& client, const std::function<void()>& refont) {
    client.Step(2);
    const auto [greenBefore, magentaBefore] = Count(Picture::OfScreen(), {0, 1, 0, 1});
    EXPECT_GT(greenBefore, 1000);
    EXPECT_EQ(magentaBefore, 0);

    client.Restart();
    client.Step(2);
    EXPECT_EQ(Count(Picture::OfScreen(), {0, 1, 0, 1}).second, 0);
    refont();
    client.Step(2);
    const auto [greenAfter, magentaAfter] = Count(Picture::OfScreen(), {0, 1, 0, 1});
    EXPECT_EQ(magentaAfter, 0);
    EXPECT_GT(greenAfter, greenBefore * 9 / 10);
}

// The restart ends the main font and makes a new one; until the script hands it to the label, the label shows
// nothing, and then it shows its text again. With considerZOff (the parameter) it draws with the shared material
// that the restart forgets, else with its font's own.
class KeptLabel : public testing::TestWithParam<bool> {};

TEST_P(KeptLabel, DrawsNoBlocksAfterARestartAndItsTextOnceItHasAFont) {
    TestClient client;
    client.Run(fmt::format("considerZOff = {}", GetParam()));
    client.Run(R"(
        ui = WidgetTools.CreateUI()
        ui.SceneObject:KeepAcrossScenes()
        ui.SceneObject.Name = "kept"
        label = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), "", 1)
        label.fontSize = 80
        label.overflowMethod = LabelOverflow.ResizeFreely
        label.text = "WWWW"
        label.color = Color.New(0, 1, 0, 1)
        label.considerZOff = considerZOff
        label.SceneObject.Name = "words"
    )");
    ExpectTextAgainOnceItHasAFont(client, [&] {
        client.Run("label = SceneObject.Find('kept/words'):GetComponent(WidgetLabel) "
                   "label.font = FontsManager.Instance:GetFont()");
    });
    EXPECT_EQ(client.Eval("label.material == WidgetLabel.fontZOffMat and label.material ~= nil"),
              GetParam() ? "true" : "false");
}

INSTANTIATE_TEST_SUITE_P(KeptWidgets, KeptLabel, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithoutDepthOffset" : "WithItsFont"; });

BitmapFont* LoadDigits() {
    BitmapFont* digits = nullptr;
    ResManager::LoadAsset<BitmapFont>("fonts/digits.asset", [&](bool, Object* asset, AbstractLoader*) {
        digits = static_cast<BitmapFont*>(asset);
    });
    return digits;
}

// A bitmap font is a packaged asset, which the restart unloads with its material.
TEST(KeptWidgets, ALabelWithABitmapFontDrawsNoBlocksAfterARestartAndItsTextOnceItHasAFont) {
    TestClient client(
        {.Files = {
             {"assets/fonts/digits.png", Paint({"wwww", "wwww", "wwww", "wwww"}).EncodePng()},
             {"assets/fonts/digits.asset",
              R"({"Class": "BitmapFont", "Texture": "fonts/digits.png", "Size": 4, "Baseline": 4,
                                "LineHeight": 5, "Glyphs": [
                                {"Char": 49, "X": 0, "Y": 0, "Width": 4, "Height": 4, "Advance": 5}]})"},
         }});
    client.Run(R"(
        local ui = WidgetTools.CreateUI()
        ui.SceneObject:KeepAcrossScenes()
        ui.SceneObject.Name = "kept"
        local label = WidgetTools.AddLabel(ui.SceneObject, nil, "1111", 1)
        label.fontSize = 80
        label.overflowMethod = LabelOverflow.ResizeFreely
        label.color = Color.New(0, 1, 0, 1)
        label.SceneObject.Name = "digits"
    )");
    auto* label = SceneObject::Find("kept/digits")->GetComponent<WidgetLabel>();
    label->SetFont(LoadDigits());
    ASSERT_TRUE(label->GetFont());
    ExpectTextAgainOnceItHasAFont(client, [&] { label->SetFont(LoadDigits()); });
}

int LiveZOffMaterials() {
    int live = 0;
    for (Object* object : Objects::All()) {
        const auto* material = dynamic_cast<Material*>(object);
        live += material && !material->IsEnding() && material->Name() == "Font Zoff";
    }
    return live;
}

// Each run makes the shared material anew; the one that a restart forgot ends once no label draws with it.
TEST(KeptWidgets, RestartsLeaveNoForgottenDepthOffsetFreeMaterialsBehind) {
    TestClient client;
    client.Run(R"(
        local ui = WidgetTools.CreateUI()
        ui.SceneObject:KeepAcrossScenes()
        ui.SceneObject.Name = "kept"
        local label = WidgetTools.AddLabel(ui.SceneObject, FontsManager.Instance:GetFont(), "WWWW", 1)
        label.considerZOff = true
        label.SceneObject.Name = "words"
    )");
    client.Step(2);
    ASSERT_EQ(LiveZOffMaterials(), 1);
    for (int restart = 0; restart < 4; ++restart) {
        client.Restart();
        client.Run("SceneObject.Find('kept/words'):GetComponent(WidgetLabel).font = "
                   "FontsManager.Instance:GetFont()");
        client.Step(2);
        EXPECT_EQ(client.Eval("SceneObject.Find('kept/words'):GetComponent(WidgetLabel).material == "
                              "WidgetLabel.fontZOffMat"),
                  "true");
        EXPECT_LE(LiveZOffMaterials(), 2) << "after restart " << restart + 1;
    }
}

}  // namespace
}  // namespace qel::test
