/*
 * Feeds markup to an HtmlRichLabel through Lua and checks the child objects it lays out for text,
 * images, boxes, links and clocks. Each test starts a client of its own and runs MakeLine, which
 * leaves ui, camera, line, rich and bridge as Lua globals for the chunks after it. Results come
 * back from Eval as strings, and frames are stepped where a change needs one. Some tests count the
 * references on the emoticon atlas, held both by the engine's device and by the pieces. The
 * fixture near the end puts that atlas behind a scripted server, so a line is laid out before it
 * arrives.
 */
#include "engine/base/files.h"
#include "engine/html/html_engine.h"
#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"
#include "framework/resources/loaders/asset_loaders.h"
#include "framework/ui/html/html_link_bridge.h"
#include "support/scripted_server.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

namespace qel::test {
namespace {

using testing::HasSubstr;

// Takes the emoticon atlas from the siege example and places it at the same path below the test
// game's assets. The tests rely on the sprite names in it: smile, heart, crown and the laugh_
// series.
GameFiles ChatGame() {
    GameFiles files;
    for (const char* name :
         {"emoticons.object", "emoticons.asset", "emoticons.png", "emoticons.png.import"}) {
        files[std::string("assets/Atlases/emoticons/") + name] =
            Files::Read(SourcePath(std::string("examples/siege/assets/Atlases/emoticons/") + name));
    }
    return files;
}

/// What the piece at `index` of the line below holds as its link, when it is one.
const HtmlLinkText* LinkOf(int index) {
    // A missing line throws, so that a null result can mean one thing: the piece is there but
    // carries no link.
    const SceneObject* line = SceneObject::Find("line");
    if (!line) throw std::runtime_error("no line");
    return line->GetTransform().GetChild(index).GetSceneObject().GetComponent<HtmlLinkText>();
}

/// A rich label in a UI of its own, as a chat line would be.
constexpr const char* MakeLine = R"(
    ui = WidgetTools.CreateUI(nil)
    camera = WidgetTools.FindCamera(ui)
    line = WidgetTools.AddChild(ui.SceneObject, "line")
    rich = line:AddComponent(HtmlRichLabel)
    bridge = line:AddComponent(HtmlLinkBridge)
    rich.maxLineWidth = 400
    function pieces()
        local names = {}
        for i = 0, line.Transform.ChildCount - 1 do
            local child = line.Transform:GetChild(i)
            if child.LocalScale.x > 0 then
                local x, y, z = child:GetLocalPosition()
                names[#names + 1] = ("%s@%d,%d,%d"):format(child.SceneObject.Name, x, y, z)
            end
        end
        return table.concat(names, " ")
    end)";

// The markup holds one run with a background, one image with a usable atlas and three images
// without one, so three pieces are due.
TEST(RichLabel, MakesAPieceForEachRunImageAndBox) {
    TestClient client({.Files = ChatGame()});
    client.Run(MakeLine);
    client.Run(R"(rich.html = '<font bgcolor="#FF0000" id="warn">Alarm</font> <img src="emoticons/smile">'
                  .. '<img src="smile"><img src="../emoticons/smile"><img src="emoticons/../x/smile">')");
    // The box lies two pixels below its run; images without an atlas draw nothing.
    const std::string shown = client.Eval("pieces()");
    // The whole string has to match, so a fourth piece would fail here. The box comes first and is
    // called image like the smile; the run takes its name from the font's id. Images lie at z -1
    // and text at 0.
    EXPECT_THAT(shown, testing::MatchesRegex(
                           "image@[0-9]+,-[0-9]+,-1 warn@[0-9]+,-[0-9]+,0 image@[0-9]+,-[0-9]+,-1"));
    // Eval joins several results with a comma and a space, the form that the comparisons in these
    // tests expect.
    EXPECT_EQ(client.Eval("rich:getLineNum(), rich:getMaxWidth() > 0, rich:getCompilerHeight() >= 34"),
              "1, true, true");
    // select(2, ...) passes on both y and z, so the string holds two numbers; stoi stops at the
    // comma and keeps y.
    const std::string box = client.Eval("select(2, line.Transform:GetChild(0):GetLocalPosition())");
    const std::string run = client.Eval("select(2, line.Transform:GetChild(1):GetLocalPosition())");
    EXPECT_EQ(std::stoi(box), std::stoi(run) - 2);

    // The same text again changes nothing; the empty text clears the pieces.
    client.Run("first = line.Transform:GetChild(1).SceneObject; rich.html = rich.html");
    // Compares the object itself, because a rebuilt line would have pieces that look the same but
    // are new objects.
    EXPECT_EQ(client.Eval("line.Transform:GetChild(1).SceneObject == first"), "true");
    client.Run("rich.html = ''");
    client.Step();
    EXPECT_EQ(client.Eval("line.Transform.ChildCount"), "0");
}

// Sets a small pool, lays out a line with a link and an outline, then replaces it, so that used
// pieces have to serve again.
TEST(RichLabel, PoolsPiecesAndResetsThemForTheirNextUse) {
    TestClient client({.Files = ChatGame()});
    client.Run(MakeLine);
    client.Run(R"(
        rich.useCache = true
        HtmlRichLabel.MaxCacheNum = 2
        rich.html = '<a href="a">one</a> <font effect="outline">two</font> three<br>four<br>five'
        rich.html = 'plain')");
    client.Step();
    // The pool has room for two pieces. Once 'plain' has taken one of them, one is left.
    EXPECT_EQ(client.Eval("HtmlRichLabel.GetCachedNums()[1], HtmlRichLabel.MaxLabelNum"), "1, 5");
    // A pooled piece is hidden by a scale of zero, not destroyed. That is why pieces() and the
    // loop below pass over children whose scale is not above zero.
    EXPECT_EQ(
        client.Eval("#HtmlRichLabel.cacheLabelList, HtmlRichLabel.cacheLabelList[1].Transform.LocalScale"),
        "1, (0, 0, 0)");
    // The piece that was a link with an outline comes back as a plain label.
    client.Run(R"(
        for i = 0, line.Transform.ChildCount - 1 do
            local child = line.Transform:GetChild(i)
            if child.LocalScale.x > 0 then shown, shownAt = child, i end
        end)");
    EXPECT_EQ(client.Eval("shown.SceneObject.Name"), "label");
    // The index comes from the loop above, since hidden pieces may stand before the visible one
    // among the line's children.
    EXPECT_EQ(LinkOf(std::stoi(client.Eval("shownAt"))), nullptr);
    EXPECT_EQ(client.Eval("shown:GetComponent(WidgetLabel).effectStyle == LabelEffect.None"), "true");
    client.Run("rich.html = '<b>x</b> <i>y</i> z'");
    client.Step();
    EXPECT_THAT(client.Eval("pieces()"), HasSubstr("label@"));
    // With the limit at 0 the next layout leaves the pool empty. Run hands back what its chunk
    // returns, so the count is read in the same chunk, without a frame in between.
    EXPECT_EQ(
        client.Run("HtmlRichLabel.MaxCacheNum = 0; rich.html = 'q'; return HtmlRichLabel.GetCachedNums()[1]"),
        "0");
}

// Child 0 is the text before the clock and child 1 the clock, a WidgetLabel that the bridge
// rewrites while updateTime is set.
TEST(RichLabel, KeepsAClockGoing) {
    TestClient client({.Files = ChatGame()});
    client.Run(MakeLine);
    client.Run(R"(
        rich.useCache = true
        HtmlRichLabel.MaxCacheNum = 5
        bridge.updateTime = true
        rich.html = 'Now: <img src="#TIME">'
        clock = line.Transform:GetChild(1):GetComponent(WidgetLabel))");
    EXPECT_EQ(client.Eval("clock.SceneObject.Name, rich:getMaxWidth() >= 120"), "time, true");
    // The time differs from run to run, so its form is matched instead: hours, minutes, seconds
    // and three digits after the point.
    EXPECT_THAT(client.Eval("clock.text"),
                testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\.[0-9]{3}"));
    // Writing a text that no clock would show is the probe: if it is still there after the frames,
    // nothing refreshed the label.
    client.Run("clock.text = 'stopped'");
    client.Step(2);
    EXPECT_NE(client.Eval("clock.text"), "stopped");
    // Scripts may run the bridge's physics step themselves.
    EXPECT_NE(client.Run("clock.text = 'stopped' bridge:FixedUpdate() return clock.text"), "stopped");
    // A pooled clock comes back as an ordinary label, which the bridge leaves alone.
    client.Run("rich.html = 'one two<br>three'");
    client.Step(2);
    // pieces() lists names and not texts, so a reused clock that was still called time would be
    // caught here.
    EXPECT_THAT(client.Eval("pieces()"), testing::Not(HasSubstr("time")));
}

// Clicks are made at screen positions worked out by the camera from the pieces' own places, so the
// test does not depend on font widths.
TEST(RichLabel, HandsAClickedLinkToLua) {
    TestClient client({.Files = ChatGame()});
    client.Run(MakeLine);
    client.Run(R"(
        heard = {}
        bridge.onLinkClick = function(link) heard[#heard + 1] = link end
        rich.html = 'Go to <a href="castle:12">the keep</a> now'
        local link = line.Transform:GetChild(1)
        local at = camera:WorldToScreenPoint(link.Position)
        local other = camera:WorldToScreenPoint(line.Transform:GetChild(0).Position)
        x, y, ox, oy = at.x, at.y, other.x, other.y)");
    // Stops the test here if the piece is no link, because the next line reads through the
    // pointer.
    ASSERT_NE(LinkOf(1), nullptr);
    EXPECT_EQ(LinkOf(1)->linkText, "castle:12");
    // Reads a point from two Lua globals by prefix: an empty prefix gives x and y, on the link,
    // and "o" gives ox and oy, on the text before it.
    const auto at = [&](const char* which) {
        return Vector2(std::stof(client.Eval(std::string(which) + "x")),
                       std::stof(client.Eval(std::string(which) + "y")));
    };
    // Press and release get a frame each, so that the interface sees two separate touches of the
    // same finger. Passing two points allows a release away from the press.
    const auto click = [&](Vector2 down, Vector2 up) {
        Input::Report::Finger(0, TouchPhase::Began, down);
        client.Step();
        Input::Report::Finger(0, TouchPhase::Ended, up);
        client.Step();
    };
    click(at(""), at(""));
    click(at("o"), at("o"));  // Not a link.
    click(at(""), at("o"));   // Pressed on the link, let go elsewhere.
    // Of the three clicks above, the first alone both begins and ends on the link, hence one
    // entry.
    EXPECT_EQ(client.Eval("#heard, heard[1]"), "1, castle:12");
    EXPECT_THAT(client.TakeLog(), testing::Contains(HasSubstr("castle:12")));
    // The click goes by the engine's link function name, as a button's message does.
    HtmlEngine::Links().FunctionName = "onSomethingElse";
    // Under another function name the click does not reach the bridge's callback, so the count
    // stays at 1 until the name is put back.
    click(at(""), at(""));
    EXPECT_EQ(client.Eval("#heard"), "1");
    HtmlEngine::Links().FunctionName = "onLinkClicked";
    click(at(""), at(""));
    EXPECT_EQ(client.Eval("#heard"), "2");
    client.Run("bridge.onLinkClick = nil");
    // With no callback set, the click adds nothing to heard.
    click(at(""), at(""));
    EXPECT_EQ(client.Eval("#heard"), "2");
}

// The mouse is used here because a finger has no position while it is up, and so could not hover.
TEST(RichLabel, ALinkTakesTheHoverColourUnderTheMouseAndDarkensWhilePressed) {
    TestClient client({.Files = ChatGame()});
    client.Run(MakeLine);
    client.Run(R"(
        rich.html = '<font color="#40C040">Go to <a href="castle:12">the keep</a></font>'
        link = line.Transform:GetChild(1)
        local at = camera:WorldToScreenPoint(link.Position)
        x, y = at.x, at.y
        function tint()
            local c = link:GetComponent(Widget).color
            return string.format("%.2f %.2f %.2f", c.r, c.g, c.b)
        end)");
    const Vector2 link(std::stof(client.Eval("x")), std::stof(client.Eval("y")));
    // The resting colour is measured, not written down, and serves as the reference for the checks
    // below. tint() rounds to two decimals, which keeps small float differences out of the
    // comparison.
    const std::string normal = client.Eval("tint()");
    Input::Report::MouseMove(link);
    client.Step();
    EXPECT_EQ(client.Eval("tint()"), "1.00 0.27 0.27") << "the hover colour";
    Input::Report::Key(Input::MouseButton(0), true);
    client.Step();
    // The pressed colour has to differ from both the resting and the hover colour; its exact value
    // is left open.
    EXPECT_NE(client.Eval("tint()"), normal);
    EXPECT_NE(client.Eval("tint()"), "1.00 0.27 0.27") << "pressed";
    Input::Report::Key(Input::MouseButton(0), false);
    client.Step();
    EXPECT_EQ(client.Eval("tint()"), "1.00 0.27 0.27") << "still under the mouse";
    // A point in the corner of the screen, away from the link, ends the hover.
    Input::Report::MouseMove({1, 1});
    client.Step();
    EXPECT_EQ(client.Eval("tint()"), normal);
}

// The source names no single sprite but the start of several, laugh_0 to laugh_3, which are shown
// in turn at the rate given by fps.
TEST(RichLabel, AnAnimatedImageRunsThroughItsFramesInOrder) {
    TestClient client({.Files = ChatGame()});
    client.Run(MakeLine);
    client.Run(R"(rich.html = '<img src="emoticons/laugh_" fps="10">'
                  shown = {})");
    // At ten images a second a round of four takes 0.4 seconds, and 25 frames reach just into the
    // second round. The list therefore ends with laugh_0 again.
    for (int i = 0; i < 25; ++i) {
        client.Step();
        // A name is noted when it differs from the last one, so an image that stays for several
        // frames counts once.
        client.Run(R"(local name = line.Transform:Find("image"):GetComponent(WidgetSprite).spriteName
                      if shown[#shown] ~= name then shown[#shown + 1] = name end)");
    }
    EXPECT_EQ(client.Eval("table.concat(shown, ' ')"), "laugh_0 laugh_1 laugh_2 laugh_3 laugh_0");
    // What turns the frames is the image's own animation, which a new layout replaces rather than adds to.
    client.Run("rich.html = '<img src=\"emoticons/laugh_\" fps=\"10\"> '");
    // The space at the end of that text makes it differ from the one before; an equal text would
    // not be laid out again.
    client.Step(2);
    EXPECT_EQ(client.Eval("#line.Transform:Find('image').SceneObject:GetComponents('HtmlSpriteAnimation')"),
              "1");
}

TEST(RichLabel, GivesBackEveryAtlasWhenDestroyed) {
    TestClient client({.Files = ChatGame()});
    // A loader that has left the cache counts as 0, the same as one that nobody holds.
    const auto references = [] {
        const auto loader = AbstractLoader::GetCacheLoader<AssetLoader>("Atlases/emoticons/emoticons",
                                                                        ClassOf<SceneObject>());
        return loader ? loader->RefCount() : 0;
    };
    client.Run(MakeLine);
    // Three images in one atlas, one of them animated: three references for the device and three
    // for the pieces make the six expected below.
    client.Run(
        R"(rich.html = '<img src="emoticons/smile"><img src="emoticons/laugh_" fps="8"><img src="emoticons/heart">')");
    client.Step(3);
    // One for each image of the device, and one for each piece.
    EXPECT_EQ(references(), 6);
    EXPECT_EQ(client.Eval("line.Transform:GetChild(1):GetComponent(WidgetSprite).spriteName:sub(1, 6)"),
              "laugh_");
    // The line carries both the rich label and the bridge, so this one call ends the holds of the
    // pieces and of the device.
    client.Run("Object.DestroyNow(line)");
    client.Step();
    EXPECT_EQ(references(), 0);

    // A bridge that wakes replaces the device, which lets go of its images; the pieces keep theirs.
    client.Run(MakeLine);
    client.Run(R"(rich.html = '<img src="emoticons/smile"><img src="emoticons/heart">'
                  other = WidgetTools.AddChild(ui.SceneObject, "other")
                  other:AddComponent(HtmlRichLabel)
                  other:AddComponent(HtmlLinkBridge))");
    // The two pieces hold one reference each. The new device has drawn nothing yet, as the other
    // label has no text.
    EXPECT_EQ(references(), 2);
    EXPECT_EQ(client.Eval("line.Transform:GetChild(1):GetComponent(WidgetSprite).atlas ~= nil"), "true");

    // The newest bridge going leaves the device to the others, whose rich labels still draw through it.
    client.Run("Object.DestroyNow(other) rich.html = '<img src=\"emoticons/smile\"> again'");
    client.Step();
    EXPECT_EQ(client.Eval("line.Transform.ChildCount"), "2");
    // One image is left in the new text: one reference for the device and one for its piece.
    EXPECT_EQ(references(), 2);
    client.Run("Object.DestroyNow(line)");
    client.Step();
    EXPECT_EQ(references(), 0);
}

TEST(RichLabel, ShowsHostileTextInBoundedTime) {
    TestClient client({.Files = ChatGame()});
    client.Run(MakeLine);
    // Each text strains something different: deeply nested tags, sheer length, sizes out of
    // proportion, and broken entities. Among the last are 1114112, one past the highest Unicode
    // code point, and D800, half of a surrogate pair.
    client.Run(R"(
        texts = {
            ('<font color="#FF0000"><b>x'):rep(10000),
            ('word 你好 '):rep(100000),
            '<font size="999999999999">big</font><img src="emoticons/smile" width="99999999" height="-1">',
            '&#1114112;&#xD800;&bogus;&amp&lt' .. ('&'):rep(1000),
        }
        rich.maxLineNums = 200)");
    for (int i = 1; i <= 4; ++i) {
        // The steady clock does not jump when the system time is set. The span measured covers the
        // layout and one frame.
        const auto start = std::chrono::steady_clock::now();
        client.Run(fmt::format("rich.html = texts[{}]", i));
        client.Step();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20) << i;
        // At most 10000 lines are measured. maxLineNums keeps the drawn ones to about 200, so the
        // children stay within 201 lines of three pieces, 603 in number.
        EXPECT_EQ(client.Eval("rich:getLineNum() <= 10000, line.Transform.ChildCount <= 201 * 3"),
                  "true, true");
        if (i == 2) {
            // The second text is long enough to reach the cap on lines, and because far fewer are
            // drawn, the drawn height stays below the measured one.
            EXPECT_EQ(client.Eval("rich:getLineNum(), rich:getDrewHeight() < rich:getCompilerHeight()"),
                      "10000, true");
        }
    }
}

/// The emoticons are a download away.
class RichLabelDownload : public testing::Test {
protected:
    // Runs after both members are built, since the directory it reads belongs to the client.
    // Cutting the root off a path leaves its leading slash: root/a/b is served as /a/b.
    RichLabelDownload() {
        const std::string root = client.Directory() / "out/cdn/res";
        for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
            const std::string path = file.path();
            if (file.is_regular_file()) cdn.Serve(path.substr(root.size()), Files::Read(path));
        }
    }

    // Called while the client is still being constructed, so it may use cdn but not client.
    GameFiles Game() const {
        GameFiles files = ChatGame();
        files["app.json"] = R"({"lazy": ["Atlases/emoticons/*"]})";
        // Doubled braces are how fmt writes a single one; the {} between the quotes takes the
        // server's address.
        files["config.json"] = fmt::format(R"({{"cdn_url": "{}"}})", cdn.Url("/"));
        return files;
    }

    // Has to stand before client: members are built in the order of declaration, and the client's
    // files need the server's address. In reverse order, the client also goes first.
    ScriptedServer cdn;
    TestClient client{{Game()}};
};

TEST_F(RichLabelDownload, ShowsAnImageOnceItsAtlasHasArrived) {
    client.Run(MakeLine);
    client.Run("rich.html = 'A <img src=\"emoticons/crown\"> for you'");
    // The two runs of text are laid out at once, without the image between them.
    EXPECT_EQ(client.Eval("line.Transform.ChildCount, rich:getMaxWidth() < 200"), "2, true");
    client.StepUntil("line.Transform.ChildCount == 3");
    // The image takes its place between the runs, as child 1, and is not added at the end.
    EXPECT_EQ(client.Eval("line.Transform:GetChild(1):GetComponent(WidgetSprite).spriteName"), "crown");
    const auto loader =
        AbstractLoader::GetCacheLoader<AssetLoader>("Atlases/emoticons/emoticons", ClassOf<SceneObject>());
    ASSERT_TRUE(loader);
    // One reference for the device's image and one for the piece.
    EXPECT_EQ(loader->RefCount(), 2);
}

TEST_F(RichLabelDownload, ADeviceReleasedDuringADownloadTakesNoAtlasAfterIt) {
    client.Run(MakeLine);
    client.Run("rich.html = 'A <img src=\"emoticons/crown\"> for you'");
    // Another bridge replaces the device while the atlas is on its way; the line still shows it once there.
    client.Run("other = WidgetTools.AddChild(ui.SceneObject, 'other') other:AddComponent(HtmlLinkBridge)");
    client.StepUntil("line.Transform.ChildCount == 3");
    const auto loader =
        AbstractLoader::GetCacheLoader<AssetLoader>("Atlases/emoticons/emoticons", ClassOf<SceneObject>());
    // A count of 3 below would mean that the replaced device had still taken the atlas when the
    // download ended.
    ASSERT_TRUE(loader);
    // The new device's image and the piece; the released device holds nothing.
    EXPECT_EQ(loader->RefCount(), 2);
}

}  // namespace
}  // namespace qel::test
