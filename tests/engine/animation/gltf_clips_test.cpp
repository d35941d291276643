/*
 * Two tests run real glTF models through a scripted client. The first plays the clips of a shipped
 * soldier and compares bone positions, angles and mesh height after a number of frames. The second
 * builds a tiny model in memory, with its keys encoded as base64, so that the expected value at
 * each sampled time can be worked out by hand. Script variables carry state from one Run to the
 * next, and Eval returns text, which the tests compare or turn into numbers.
 */
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

constexpr char Soldier[] = "examples/siege/assets/Soldiers/soldier_001/soldier_001.gltf";

TEST(GltfClips, TheSoldierBringsItsFiveClipsAndPlaysThem) {
    // The file is mounted under assets/, while the scripts name it without that folder and without
    // the extension.
    TestClient client({.Files = {{"assets/Soldiers/soldier_001/soldier_001.gltf", SourceFile(Soldier)}}});
    // These names are deliberately not local: later Run and Eval calls read soldier, anim and hips
    // again.
    client.Run(R"(
        soldier = ResCache.AddSceneObject(SceneObject.New("army"), "Soldiers/soldier_001/soldier_001")
        anim = soldier:GetComponent(Animation)
        hips = QelUtils.FindDeepChild(soldier, "hips").Transform
        names = {}
        for _, state in ipairs(anim:GetStates()) do
            names[#names + 1] = ("%s %.2f"):format(state.name, state.length)
        end
    )");
    EXPECT_EQ(client.Eval("table.concat(names, ', '), anim.clip.Name, anim.isPlaying"),
              "moving 1.00, idle 2.00, attack 1.00, die 1.20, victory 1.00, moving, false");
    // The path names the whole model, which has five clips, and the first of them is what comes
    // back.
    EXPECT_EQ(client.Eval("ResCache.LoadAnimationClip(soldier, 'Soldiers/soldier_001/soldier_001').Name"),
              "moving");

    // The fall ends on its back: the hips sink and turn about x, in the engine's space.
    client.Run("anim:Play('die')");
    client.Step(70);
    EXPECT_NEAR(std::stod(client.Eval("hips.LocalPosition.y")), 0.18, 1e-3);
    EXPECT_NEAR(std::stod(client.Eval("hips.LocalPosition.z")), -0.3, 1e-3);
    // Euler angles read back in the range 0 to 360, so a turn of -85 degrees about x appears as
    // 275.
    EXPECT_NEAR(std::stod(client.Eval("hips.LocalEulerAngles.x")), 360 - 85, 0.1);

    // A walk swings the legs one way and then the other, and the skinned mesh follows its bones.
    client.Run(R"(
        anim:GetState('moving').wrapMode = WrapMode.Loop
        anim:Play('moving')
        leg = QelUtils.FindDeepChild(soldier, "leg_l").Transform
        mesh = soldier:GetComponentInChildren(SkinnedMeshRenderer)
    )");
    client.Step(12);  // A quarter of a step.
    const double forward = std::stod(client.Eval("leg.LocalRotation.x"));
    // If 12 steps are a quarter of the walk, 25 more are about half of it, so the leg must now be
    // on the opposite side and the sign of x must have changed.
    client.Step(25);
    EXPECT_GT(forward, 0.25);
    EXPECT_LT(std::stod(client.Eval("leg.LocalRotation.x")), -0.25);
    // Extents are half sizes, so doubling y gives the full height of the posed mesh.
    EXPECT_NEAR(std::stod(client.Eval("mesh.Bounds.extents.y * 2")), 1.85, 0.2);
}

TEST(GltfClips, ReadsStepAndCubicTracksAndRefusesDamagedOnes) {
    // One node with two keys of each kind: translation steps, scale follows a cubic with slopes.
    const std::string model = R"({
        "asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"name": "box"}],
        "animations": [{"name": "pulse", "channels": [
            {"sampler": 0, "target": {"node": 0, "path": "translation"}},
            {"sampler": 1, "target": {"node": 0, "path": "scale"}}],
          "samplers": [{"input": 0, "output": 1, "interpolation": "STEP"},
                       {"input": 0, "output": 2, "interpolation": "CUBICSPLINE"}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR"},
                      {"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"},
                      {"bufferView": 2, "componentType": 5126, "count": 6, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 8}, {"buffer": 0, "byteOffset": 8, "byteLength": 24},
                        {"buffer": 0, "byteOffset": 32, "byteLength": 72}],
        "buffers": [{"byteLength": 104, "uri": "data:application/octet-stream;base64,BUFFER"}]})";
    // The order must match the buffer views: 2 floats of times (8 bytes), 6 of steps (24) and 18
    // of cubic data (72), which start at offsets 0, 8 and 32 and make 104 bytes in all.
    const std::vector<float> numbers = {0, 1,                       // times
                                        1, 2, 3, 4, 5, 6,           // steps
                                        0, 0, 0, 1, 1, 1, 3, 3, 3,  // in, value, out
                                        3, 3, 3, 2, 2, 2, 0, 0, 0};
    std::string bytes(reinterpret_cast<const char*>(numbers.data()), numbers.size() * sizeof(float));
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string base64;
    // Three bytes become four digits. The 104 bytes leave two over at i = 102, where 136 + k < 139
    // holds for k up to 2, so the last group is three digits and one '='. The uint8_t casts stop
    // bytes above 127, such as the 0x80 in 1.0f, from spreading sign bits over the chunk.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= uint8_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= uint8_t(bytes[i + 2]);
        for (int k = 0; k < 4; ++k)
            base64 += i * 4 / 3 + k < (bytes.size() * 4 + 2) / 3 ? Digits[(chunk >> (18 - 6 * k)) & 63] : '=';
    }
    std::string text = model;
    text.replace(text.find("BUFFER"), 6, base64);
    std::string damaged = text;
    // A cubic track needs three vectors a key, so 2 keys take 6 vectors or 18 numbers. With a
    // count of 5 there are only 15. Just the last accessor has a count of 6, so the search cannot
    // hit another one.
    damaged.replace(damaged.find(R"("count": 6)"), 10, R"("count": 5)");

    const TempDirectory directory;
    EXPECT_THAT(
        [&] {
            // The bad track is refused while the game is packed, before any client runs.
            Pack(directory, {{"assets/pulse.gltf", damaged}});
        },
        testing::ThrowsMessage<std::exception>(testing::HasSubstr("15 numbers for 2 keys")));

    TestClient client({.Files = {{"assets/pulse.gltf", text}}});
    client.Run(R"(
        box = ResCache.AddSceneObject(SceneObject.New("holder"), "pulse")
        clip = box:GetComponent(Animation):GetClip("pulse")
        inner = box.Transform:GetChild(0)
        clip:SampleAnimation(box, 0.99)
    )");
    // The step holds the first key, and x is turned round into the engine's space.
    EXPECT_EQ(client.Eval("inner.LocalPosition.x, inner.LocalPosition.y"), "-1, 2");
    client.Run("clip:SampleAnimation(box, 0.5)");
    // The cubic from 1 with slope 3 to 2 with slope 3: 1.5 + (3 - 3) / 8 = 1.5.
    EXPECT_NEAR(std::stod(client.Eval("inner.LocalScale.x")), 1.5, 1e-5);
}

}  // namespace
}  // namespace qel::test
