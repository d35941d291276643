/*
 * Checks curves and gradients against values worked out by hand, before, between and after their
 * keys, and that two gradients with the same keys are equal in whatever order these were added.
 */
#include "engine/gfx/curves.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(Curves, EvaluateBetweenAndBeyondTheirKeys) {
    AnimationCurve curve;
    curve.AddKey(1, 2);
    curve.AddKey(0, 0, 0, 4);  // out of order, and steep at its start
    EXPECT_EQ(curve.Length(), 2);
    struct Case {
        // Between its keys the curve is a cubic through both values and slopes: at 0.5, half of
        // the end value 2 gives 1 and an eighth of the starting slope 4 adds 0.5. Outside the keys
        // the nearest value holds.
        float time, value;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 1.5f}, {1, 2}, {3, 2}};
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5) << "at " << c.time;
    EXPECT_NEAR(AnimationCurve::Linear(0, 1, 2, 0)->Evaluate(0.5f), 0.75f, 1e-5);
    EXPECT_EQ(*AnimationCurve::Linear(0, 1, 2, 0), *AnimationCurve::Linear(0, 1, 2, 0));
    EXPECT_FALSE(*AnimationCurve::Linear(0, 1, 2, 0) == *AnimationCurve::Constant(0, 2, 1));
}

TEST(Curves, GradientsBlendColourAndAlphaApart) {
    Gradient gradient;
    EXPECT_EQ(gradient.Evaluate(0.3f), (Color{1, 1, 1, 1})) << "without keys";
    gradient.AddColorKey({1, 0, 0, 1}, 0);
    gradient.AddColorKey({0, 0, 1, 1}, 1);
    // The alpha comes first and its time second: alpha is 1 up to 0.5 and falls to 0 at 1, so 0.75
    // lies halfway.
    gradient.AddAlphaKey(1, 0.5f);
    gradient.AddAlphaKey(0, 1);
    const Color middle = gradient.Evaluate(0.25f);
    EXPECT_NEAR(middle.r, 0.75f, 1e-5);
    EXPECT_NEAR(middle.b, 0.25f, 1e-5);
    EXPECT_EQ(middle.a, 1) << "before the first alpha key";
    EXPECT_NEAR(gradient.Evaluate(0.75f).a, 0.5f, 1e-5);
    Gradient other;
    other.AddColorKey({0, 0, 1, 1}, 1);
    other.AddColorKey({1, 0, 0, 1}, 0);
    other.AddAlphaKey(0, 1);
    other.AddAlphaKey(1, 0.5f);
    EXPECT_TRUE(other == gradient) << "the same keys, entered in another order";
    other.AddAlphaKey(0.5f, 0);
    EXPECT_FALSE(other == gradient);
}

}  // namespace
}  // namespace qel
