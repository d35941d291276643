/*
 * Drives LodMeshManager and UniversalLodMeshManager through whole frames: C++ builds glTF bars and
 * templates in memory, Lua snippets set up the scene, and the tests read results back as
 * comma-separated text. Objects that a snippet leaves in Lua globals, such as `manager` or `list`,
 * stay there for later Run and Eval calls, so the snippet of shared functions has to run before
 * those that call `place` or `levels`. Step lets starts, updates and queued loads happen. A bar on
 * show is told by its index count, six for a quad: 48, 24 and 12 for bars of 8, 4 and 2 quads.
 */
#include "engine/animation/animator.h"
#include "engine/base/bytes.h"
#include "framework/render/world/universal_lod_mesh.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

/// A glTF model of one mesh, `name`, made of a row of quads, with its buffer beside it.
void AddBar(GameFiles& files, const std::string& name, int quads) {
    // One buffer holds both parts, positions first and indices after. Eight quads give 8 * 4 * 12
    // = 384 bytes of positions and 8 * 6 * 2 = 96 of indices, 480 in all.
    ByteWriter bytes;
    for (int i = 0; i < quads; ++i) {
        // Quads share no corners, so quad i owns the vertices i * 4 to i * 4 + 3.
        for (const auto& [x, y] : {std::pair{i, 0}, {i, 1}, {i + 1, 1}, {i + 1, 0}}) {
            // The casts matter: x and y are ints, and component type 5126 declares four-byte
            // floats.
            bytes.Write(float(x)), bytes.Write(float(y)), bytes.Write(0.f);
        }
    }
    // Taken before the indices are appended, because it is both the length of the position view
    // and the offset of the index view. Read after the next loop, it would put the index view at
    // the end of the buffer.
    const size_t positions = bytes.Bytes.size();
    for (int i = 0; i < quads; ++i) {
        // Corners 0, 1, 2 and 2, 3, 0 are the two triangles on either side of the quad's diagonal.
        // Quad 1 gets 4, 5, 6, 6, 7, 4. The 16 bits match component type 5123.
        for (const int corner : {0, 1, 2, 2, 3, 0}) bytes.Write(uint16_t(i * 4 + corner));
    }
    // The glTF names its buffer by bare file name, which is resolved beside the glTF itself, so
    // both files have to sit in the same folder.
    files["assets/lods/" + name + ".bin"] = bytes.Bytes;
    // fmt turns doubled braces into single ones, so only {0} to {6} are filled in. For bar2 these
    // are the name, 8 vertices, a largest x of 2, 12 indices, 96 bytes of positions, 24 of indices
    // and 120 in all.
    files["assets/lods/" + name + ".gltf"] = fmt::format(
        R"({{"asset": {{"version": "2.0"}}, "scenes": [{{"nodes": [0]}}], "nodes": [{{"name": "Bar", "mesh": 0}}],
            "meshes": [{{"name": "{0}", "primitives": [{{"attributes": {{"POSITION": 0}}, "indices": 1}}]}}],
            "accessors": [{{"bufferView": 0, "componentType": 5126, "count": {1}, "type": "VEC3",
                            "min": [0, 0, 0], "max": [{2}, 1, 0]}},
                          {{"bufferView": 1, "componentType": 5123, "count": {3}, "type": "SCALAR"}}],
            "bufferViews": [{{"buffer": 0, "byteLength": {4}}},
                            {{"buffer": 0, "byteOffset": {4}, "byteLength": {5}}}],
            "buffers": [{{"uri": "{0}.bin", "byteLength": {6}}}]}})",
        name, quads * 4, quads, quads * 6, positions, quads * 12, bytes.Bytes.size());
}

/// Three levels of 8, 4 and 2 quads, as meshes and as templates that hold a skinned renderer named "Cloth".
GameFiles Levels() {
    GameFiles files;
    const int quads[] = {8, 4, 2};
    for (int level = 0; level < 3; ++level) {
        // Meshes are named for their quads and templates for their level: level0 holds bar8,
        // level1 bar4 and level2 bar2. The text after # in the template picks the mesh by its name
        // within the glTF.
        const std::string bar = fmt::format("bar{}", quads[level]);
        AddBar(files, bar, quads[level]);
        files[fmt::format("assets/lods/level{}.object", level)] = fmt::format(
            R"({{"Children": [{{"Name": "Cloth", "Components": [
                {{"Class": "SkinnedMeshRenderer", "SharedMesh": "lods/{}.gltf#{}"}}]}}]}})",
            bar, bar);
    }
    return files;
}

// The stage's camera stands at z = -10 with a field of view of 60, so a distance of 3 measures 180.
constexpr char Army[] = R"(
    function place(object, distance) object.Transform.Position = V(0, 0, distance - 10) end
    function indices(renderer)
        local mesh = renderer.SharedMesh
        return mesh and #mesh:GetTriangles(0) or 0
    end
    -- The template of level 0 at `distance`, and its renderer "Cloth".
    function clothed(distance)
        local army = ResCache.AddSceneObject(SceneObject.New("holder"), "lods/level0")
        place(army, distance)
        return army, army.Transform:Find("Cloth"):GetComponent(SkinnedMeshRenderer)
    end
    -- The infos of levels 0, 1 and 2, each with `field` set to its path: `path`, the level, `suffix`.
    function levels(field, path, suffix)
        local infos = {}
        for i = 0, 2 do
            infos[i + 1] = LodMeshManager.lodMeshInfo.New()
            infos[i + 1][field] = path .. i .. (suffix or "")
        end
        return infos
    end)";

TEST(LodMeshManager, ShowsTheCoarsestLevelAtOnceAndLoadsTheOthersOneAFrame) {
    Stage stage(Levels());
    stage.Run(Army);
    // The paths carry a folder prefix and an .FBX ending that the stage's files lack, and still
    // have to lead to the templates level0 to level2. At 180 no coarsening threshold is passed, so
    // both lists want level 0. Neither cloth has a mesh yet, which is why something has to be
    // shown at once.
    stage.Run(R"(
        army = SceneObject.New("army")
        place(army, 3)
        manager = army:AddComponent(LodMeshManager)
        manager.Camera, manager.asyncLoad, manager.useActive = camera, true, true
        local function list(name)
            local cloth = SceneObject.New("Cloth")
            cloth.Transform:SetParent(army.Transform, false)
            local made = LodMeshManager.LodList.New()
            made.name, made.targetMeshRenderer = name, cloth:AddComponent(SkinnedMeshRenderer)
            made.targetMeshRenderer.RootBone = army.Transform  -- where the distance is measured from
            made.lodMeshInfos = levels("lodMeshRendererPath", "Assets/HotRes/lods/level", ".FBX")
            return made
        end
        first, second = list("first"), list("second")
        manager.LodLists = {first, second})");
    // Its start shows both coarsest levels and queues the finest; the load of the first waits for the frame's
    // update, that of the second for the next frame.
    stage.Step();
    // 48 is level 0 on the first cloth, 12 still level 2 on the second. The one entry left in the
    // queue is the second list's level 0.
    EXPECT_EQ(stage.Eval("indices(first.targetMeshRenderer), indices(second.targetMeshRenderer)"), "48, 12");
    EXPECT_EQ(stage.Eval("#manager.asyncLoadInfos"), "1");
    stage.Step();
    EXPECT_EQ(stage.Eval("indices(second.targetMeshRenderer), #manager.asyncLoadInfos"), "48, 0");

    // Far away, the lists coarsen at once, to a level that is loaded already.
    stage.Run("second.isImportant = true place(army, 11) manager:Refresh()");
    // A distance of 11 measures 660, over the top threshold of 600, so the minimum rises to the
    // last level, 2. No frame passes before the check: level 2 was loaded at the start and needs
    // no queue.
    EXPECT_EQ(stage.Eval("first.currLevel, first:GetMinLevel(), indices(first.targetMeshRenderer)"),
              "2, 2, 12");
    // Near again, the first list's minimum falls to 0, and the budget refines it while what is counted fits:
    // the important second list shows 48 at once, level 1 counts nothing until it is loaded, level 0 would
    // make 108.
    stage.Run("place(army, 1) manager.maxTriangles = 70 manager:RefreshLod()");
    // At 60 both minimums are 0. The important list goes straight to its minimum, while the other
    // only gets leave to refine and stops where the budget puts it.
    EXPECT_EQ(stage.Eval("first:GetMinLevel(), first.currLevel, second.currLevel"), "0, 1, 0");
    stage.Step(2);
    EXPECT_EQ(stage.Eval("indices(first.targetMeshRenderer)"), "24");
    stage.Run("manager:RefreshLod()");
    // Only the first list can give way, as the second is important. Back at level 2 it makes 12 +
    // 48 = 60, which fits.
    EXPECT_EQ(stage.Eval("first.currLevel"), "2") << "24 + 48 is over 70 once level 1 is counted";
    stage.Run("manager.maxTriangles = 96 manager:RefreshLod()");
    // Both lists at level 0 make 48 + 48 = 96. The first list's level 0 has been loaded since the
    // first step.
    EXPECT_EQ(stage.Eval("first.currLevel, indices(first.targetMeshRenderer)"), "0, 48")
        << "exactly the budget is within it, and a loaded level is shown at once";

    EXPECT_EQ(stage.Eval("manager:getLodList('second') == second, manager:getLodList('flag')"), "true, nil");
    // A pin to a level that the list lacks is passed over.
    stage.Run("first.fixLevel = 5 manager:RefreshLod()");
    // The levels run from 0 to 2, so 5 names none, and the list stays where the budget put it.
    EXPECT_EQ(stage.Eval("first.currLevel"), "0");
    stage.Run("first.fixLevel = 2 manager:RefreshLod()");
    // A valid pin wins over distance and budget, which would both allow level 0 here.
    EXPECT_EQ(stage.Eval("first.currLevel, indices(first.targetMeshRenderer)"), "2, 12");
}

TEST(LodMeshManager, LoadsTheCoarsestLevelTooWhenTheTargetHasAMesh) {
    Stage stage(Levels());
    stage.Run(Army);
    // The target comes with the mesh of level 0, so there is no empty target to fill. The level
    // that a distance of 11 asks for, 2, still has to arrive and replace that mesh.
    stage.Run(R"(
        army, target = clothed(11)
        manager = army:AddComponent(LodMeshManager)
        manager.Camera, manager.asyncLoad, manager.useActive = camera, true, true
        list = LodMeshManager.LodList.New()
        list.targetMeshRenderer, list.lodMeshInfos = target, levels("lodMeshRendererPath", "lods/level")
        manager.LodLists = {list})");
    // Read before the first frame, these 48 indices are the template's own, so the 12 found after
    // the steps can only come from the manager.
    EXPECT_EQ(stage.Eval("indices(target)"), "48");
    stage.Step(3);
    EXPECT_EQ(stage.Eval("list.currLevel, indices(target)"), "2, 12");
}

TEST(LodMeshManager, RebindsTheListsAnimatorWhenItsTargetChangesMesh) {
    Stage stage(Levels());
    stage.Run(Army);
    stage.Run(R"(
        army, target = clothed(11)
        manager = army:AddComponent(LodMeshManager)
        manager.Camera, manager.useActive = camera, true
        list = LodMeshManager.LodList.New()
        list.targetMeshRenderer, list.lodMeshInfos = target, levels("lodMeshRendererPath", "lods/level")
        list.animator = SceneObject.New("rig"):AddComponent(Animator)
        manager.LodLists = {list})");
    auto& machine = Create<AnimatorController>();
    // With `rest` as the default of two states, a restart of the machine shows as a return from
    // `run` to `rest`.
    machine.layers.push_back(
        {.name = "base", .defaultState = "rest", .states = {{.name = "rest"}, {.name = "run"}}});
    Animator& animator = *SceneObject::Find("rig")->GetComponent<Animator>();
    animator.SetController(&machine);
    // Without this the animator would stand in `rest` anyway, and the last check would pass with
    // no rebinding at all. It has to come before the step, in which the mesh changes.
    animator.Play("run");
    stage.Step();
    EXPECT_EQ(stage.Eval("list.currLevel, indices(target)"), "2, 12");
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "rest")
        << "the animator starts over on the new mesh";
}

TEST(LodMeshManager, GivesAStaticTargetWithoutAMeshTheCoarsestLevelWhileTheFinerOnesLoad) {
    GameFiles files = Levels();
    // 8 >> level gives 4 quads for level 1 and 2 for level 2, the same bars as in the skinned
    // templates. The path lods/wall0 of level 0 leads nowhere.
    for (const int level : {1, 2}) {
        files[fmt::format("assets/lods/wall{}.object", level)] = fmt::format(
            R"({{"Name": "Wall", "Components": [{{"Class": "MeshFilter", "SharedMesh": "lods/bar{0}.gltf#bar{0}"}}]}})",
            8 >> level);
    }
    Stage stage(files);
    stage.Run(Army);
    stage.Run(R"(
        town = SceneObject.New("town")
        place(town, 1)
        manager = town:AddComponent(LodMeshManager)
        manager.Camera, manager.asyncLoad = camera, true
        local wall = SceneObject.New("Wall")
        wall.Transform:SetParent(town.Transform, false)
        wall:AddComponent(MeshRenderer)
        near = LodMeshManager.LodList.New()
        near.targetMeshFilter = wall:AddComponent(MeshFilter)
        near.lodMeshInfos = levels("lodMeshFilterPath", "lods/wall")
        manager.LodLists = {near}
        function shown() local mesh = near.targetMeshFilter.SharedMesh return mesh and #mesh:GetTriangles(0) or 0 end)");
    // Level 0 has no template, so what shows is the coarsest level that stood in for it.
    stage.Step(3);
    // The current level and the mesh on show differ here: at 60 the list stays on level 0, while
    // the 12 indices are those of level 2. Lua counts from 1, so lodMeshInfos[1] is level 0; its
    // isLoading is still set after the three frames.
    EXPECT_EQ(stage.Eval("near.currLevel, shown(), near.lodMeshInfos[1].isLoading"), "0, 12, true");
}

TEST(LodMeshManager, SwitchesAStaticTargetOnItsOwnObject) {
    GameFiles files = Levels();
    files["assets/lods/wall.object"] =
        R"({"Name": "Wall", "Components": [{"Class": "MeshFilter", "SharedMesh": "lods/bar4.gltf#bar4"}]})";
    Stage stage(files);
    stage.Run(Army);
    // Showing a mesh turns the target's object off and on, and with it the manager, which places again.
    stage.Run(R"(
        house = SceneObject.New("house")
        place(house, 1)
        house:AddComponent(MeshRenderer)
        manager = house:AddComponent(LodMeshManager)
        manager.Camera, manager.useActive = camera, true
        local info = LodMeshManager.lodMeshInfo.New()
        info.lodMeshFilterPath, info.trangleNum = "lods/wall", 8
        list = LodMeshManager.LodList.New()
        list.targetMeshFilter, list.lodMeshInfos = house:AddComponent(MeshFilter), {info}
        manager.LodLists = {list})");
    stage.Step();
    // 24 is bar4, 4 quads of 6 indices, reached through the MeshFilter of the wall template.
    EXPECT_EQ(stage.Eval("#list.targetMeshFilter.SharedMesh:GetTriangles(0)"), "24");
    stage.Run("manager:Refresh()");
    // The manager switches off the very object it sits on, so a pass that broke off between the
    // two switches would leave the house inactive and the manager with it.
    EXPECT_EQ(stage.Eval("house.IsActiveSelf, manager.Enabled"), "true, true");
}

TEST(UniversalLodMeshManager, KeepsItsKeyWhileEnabledAndGivesItUpWhenDestroyed) {
    Stage stage;
    // The object is inactive while the component is added and its key set, so that the manager
    // already has its key when it is first enabled. Added to an active object, it would be enabled
    // before the key was there.
    stage.Run(R"(
        function manager(name, key)
            local object = SceneObject.New(name)
            object:SetActive(false)
            local made = object:AddComponent(UniversalLodMeshManager)
            made.key = key
            object:SetActive(true)
            return made
        end
        first, second = manager("first", "army"), manager("second", "army"))");
    // The second manager asked for the same key while the first was enabled, and does not displace
    // it.
    EXPECT_EQ(stage.Eval("UniversalLodMeshManager.GetManager('army') == first"), "true");
    // Once the holder is disabled, the next manager to be enabled under the key takes it over.
    stage.Run("first.Enabled = false third = manager('third', 'army')");
    EXPECT_EQ(stage.Eval("UniversalLodMeshManager.GetManager('army') == third"), "true");
    EXPECT_EQ(stage.Eval("UniversalLodMeshManager.key2Managers.army == third"), "true");
    // The second manager carries the key without holding it, so its destruction must not remove
    // the third's entry.
    stage.Run("Object.DestroyNow(second.SceneObject)");
    EXPECT_EQ(stage.Eval("UniversalLodMeshManager.GetManager('army') == third"), "true");
    stage.Run("Object.DestroyNow(third.SceneObject)");
    // The first manager still exists, but is disabled, and the key does not go back to it.
    EXPECT_EQ(stage.Eval("UniversalLodMeshManager.GetManager('army')"), "nil");
    // The `and` creates the manager and then yields the lookup, so the nil is the lookup's answer.
    EXPECT_EQ(stage.Eval("manager('keyless', '') and UniversalLodMeshManager.GetManager('')"), "nil");
}

TEST(UniversalLodMeshManager, LetsAnItemFollowItsFirstListAndLoadsMeshesByName) {
    GameFiles files = Levels();
    Stage stage(files);
    stage.Run(Army);
    // Both objects are filled in while inactive, so that manager and item find their keys and
    // lists in place when they are enabled. In `item.lodLists` the far list comes first, and that
    // order decides the outcome: on their own, the lists at 1 and 0.5 measure 60 and 30 and would
    // stay fine.
    stage.Run(R"(
        local object = SceneObject.New("lods")
        object:SetActive(false)
        manager = object:AddComponent(UniversalLodMeshManager)
        manager.key, manager.camera, manager.useActive, manager.useItemLod = "army", camera, true, true
        object:SetActive(true)

        function list(distance, names)
            local target = SceneObject.CreatePrimitive(PrimitiveType.Cube)
            place(target, distance)
            local made = UniversalLodMeshItem.LodList.New()
            made.targetRenderer, made.targetMeshFilter = target:GetComponent(Renderer), target:GetComponent(MeshFilter)
            local levels = {}
            for i, name in ipairs(names) do
                local info = UniversalLodMeshItem.LodMeshInfo.New()
                info.lodMeshPath, info.lodMeshName = "lods/" .. name, name
                levels[i] = info
            end
            made.lodMeshInfos = levels
            return made
        end
        local holder = SceneObject.New("soldier")
        holder:SetActive(false)
        item = holder:AddComponent(UniversalLodMeshItem)
        item.key = "army"
        local names = {"bar8", "bar8", "bar4", "bar2"}
        far, near, nearer = list(11, names), list(1, names), list(0.5, names)
        item.lodLists = {far, near, nearer}
        holder:SetActive(true))");
    stage.Step();
    EXPECT_EQ(stage.Eval("far.manager == manager, near.parent == item"), "true, true");
    ASSERT_EQ(UniversalLodMeshManager::GetManager("army")->itemList.size(), 1);
    stage.Run("manager:Refresh()");
    // The far list gives level 3, and the two near ones follow it untested.
    EXPECT_EQ(stage.Eval("far.currLevel, near.currLevel, nearer.currLevel, nearer:GetMinLevel()"),
              "3, 3, 3, 3");
    EXPECT_EQ(stage.Eval("#far.targetMeshFilter.SharedMesh:GetTriangles(0)"), "12");
    // Comparing for identity shows that a mesh already loaded for a level is handed out again, not
    // built a second time. Index 4 in Lua is level 3, bar2.
    EXPECT_EQ(stage.Eval("manager:LoadMesh('lods/bar2', 'bar2') == far.lodMeshInfos[4].lodMesh"), "true");
    // The glTF exists but holds no mesh of this name, which gives nil and not the mesh it does
    // hold.
    EXPECT_EQ(stage.Eval("manager:LoadMesh('lods/bar4', 'nothing')"), "nil");

    // Destroyed, the item leaves the manager and its lists are disposed.
    stage.Run("Object.DestroyNow(item.SceneObject)");
    // DestroyNow acts at once, so no step is needed. The script's own reference keeps the list
    // readable after its item is gone.
    EXPECT_EQ(stage.Eval("far.isDisposed"), "true");
    EXPECT_EQ(UniversalLodMeshManager::GetManager("army")->itemList.size(), 0);
}

TEST(UniversalLodMeshManager, StaysWithinItsBudgetOverACameraSweep) {
    Stage stage;
    // The four levels of a list share the cube's mesh and differ only in triangleNum, so nothing
    // has to load and the budget works on known numbers. Thirty lists make at least 30 * 10 = 300
    // and at most 30 * 300 = 9000, so 800 can be kept at any camera position but has to be fought
    // for.
    stage.Run(R"(
        local object = SceneObject.New("lods")
        object:SetActive(false)
        manager = object:AddComponent(UniversalLodMeshManager)
        manager.key, manager.camera, manager.useActive, manager.maxTriangles = "street", camera, true, 800
        object:SetActive(true)
        local holder = SceneObject.New("houses")
        holder:SetActive(false)
        local item = holder:AddComponent(UniversalLodMeshItem)
        item.key, lists = "street", {}
        for i = 1, 30 do
            local target = SceneObject.CreatePrimitive(PrimitiveType.Cube)
            target.Transform.Position = V(i % 3, 0, i * 2)
            local made = UniversalLodMeshItem.LodList.New()
            made.targetRenderer, made.targetMeshFilter = target:GetComponent(Renderer), target:GetComponent(MeshFilter)
            local levels = {}
            for level, count in ipairs({300, 120, 40, 10}) do
                local info = UniversalLodMeshItem.LodMeshInfo.New()
                info.lodMesh, info.triangleNum = made.targetMeshFilter.SharedMesh, count
                levels[level] = info
            end
            made.lodMeshInfos, lists[i] = levels, made
        end
        item.lodLists = lists
        holder:SetActive(true)
        function shown()
            local total, finest, coarsest = 0, 3, 0
            for _, list in ipairs(lists) do
                total = total + list.lodMeshInfos[list.currLevel + 1].triangleNum
                finest, coarsest = math.min(finest, list.currLevel), math.max(coarsest, list.currLevel)
            end
            return total, finest, coarsest
        end)");
    stage.Step();
    // The distance bands alone would show more than the budget on this street.
    int fullest = 0;
    // Gathered over the whole sweep, as no single position has to show both fine and coarse lists.
    bool fineSeen = false, coarsestSeen = false;
    // From the middle of the street, where every list starts at its finest level, out to its end and back to
    // its start.
    for (int step = 0; step <= 20; ++step) {
        // Steps 0 to 6 give 30 to 60, steps 7 to 20 give 55 down to -10. The levels carry over
        // from one position to the next, so going out and coming back meet different starting
        // levels.
        const int z = step <= 6 ? 30 + step * 5 : 60 - (step - 6) * 5;
        stage.Run(fmt::format("camera.Transform.Position = V(0, 0, {}) manager:RefreshLod()", z));
        int total = 0, finest = 0, coarsest = 0;
        // Eval joins the three results with commas. Fewer than three numbers read would leave
        // zeros, which would pass the budget check, so the test stops here.
        ASSERT_EQ(std::sscanf(stage.Eval("shown()").c_str(), "%d, %d, %d", &total, &finest, &coarsest), 3);
        EXPECT_LE(total, 800) << "with the camera at z = " << z;
        fullest = std::max(fullest, total);
        fineSeen |= finest <= 1;
        coarsestSeen |= coarsest == 3;
    }
    // With all lists at their coarsest the total is only 300, which would meet the limit without
    // testing it. Coming above 700 shows that the lists refine close up to the budget.
    EXPECT_GT(fullest, 700) << "the budget is what held it";
    EXPECT_TRUE(fineSeen && coarsestSeen) << "near lists are fine and far ones coarse";
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

TEST(LodMeshManager, ReadsItsListsFromContentAndCopiesGetListsOfTheirOwn) {
    Stage stage(GameFiles{
        {"assets/lods/keep.object", R"({"Components": [{"Class": "LodMeshManager", "maxTriangles": 500,
        "LodLists": [{"name": "wall", "fixLevel": 1, "targetRenderer": "/Wall",
                      "lodMeshInfos": [{"trangleNum": 5}, {"trangleNum": 3, "lodMeshFilterPath": "lods/wall1"}]}]}],
        "Children": [{"Name": "Wall", "Components": [{"Class": "MeshRenderer"}]}]})"}});
    stage.Run(R"(
        keep = ResCache.AddSceneObject(SceneObject.New("holder"), "lods/keep")
        copy = Object.Instantiate(keep)
        function wall(object) return object:GetComponent(LodMeshManager):getLodList("wall") end)");
    // Index 2 in Lua is the second info in the content. The target's path /Wall is resolved to the
    // child's renderer.
    EXPECT_EQ(stage.Eval(
                  "wall(keep).fixLevel, wall(keep).lodMeshInfos[2].trangleNum, "
                  "wall(keep).lodMeshInfos[2].lodMeshFilterPath, wall(keep).targetRenderer.SceneObject.Name"),
              "1, 3, lods/wall1, Wall");
    stage.Run("wall(copy).fixLevel = 0");
    // The 1 shows that writing to the copy's list leaves the original's alone. The copy's target
    // is its own Wall: a reference inside the template is carried over to the matching object of
    // the copy.
    EXPECT_EQ(
        stage.Eval("wall(keep).fixLevel, wall(copy).targetRenderer.SceneObject == copy.Transform:Find('Wall')"
                   ".SceneObject"),
        "1, true");
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// A hole in a list of levels, from a script's sequence or from content's null, is a level that cannot be
// loaded: it counts nothing and shows nothing, and the levels around it work as before.
// An army five away whose manager loads in the background, and one list for its cloth with a hole between its
// finest level and its coarsest, which `coarsest`, if given, names instead.
constexpr char ClothWithAHole[] = R"(
    function clothWithAHole(coarsest)
        army = SceneObject.New("army")
        place(army, 5)
        manager = army:AddComponent(LodMeshManager)
        manager.Camera, manager.asyncLoad, manager.useActive = camera, true, true
        local cloth = SceneObject.New("Cloth")
        cloth.Transform:SetParent(army.Transform, false)
        list = LodMeshManager.LodList.New()
        list.targetMeshRenderer = cloth:AddComponent(SkinnedMeshRenderer)
        list.targetMeshRenderer.RootBone = army.Transform
        local infos = levels("lodMeshRendererPath", "lods/level")
        infos[3].lodMeshRendererPath = coarsest or infos[3].lodMeshRendererPath
        list.lodMeshInfos = {infos[1], nil, infos[3]}
        manager.LodLists = {list}
    end)";

TEST(LodMeshManager, TakesAMissingLevelForOneThatCannotBeLoaded) {
    GameFiles files = Levels();
    // The content has two shapes of hole: a list pinned to a missing level, and a list with
    // nothing but a missing level. Both run through the same frames as the scripted list.
    files["assets/lods/pinned.object"] = R"({"Components": [{"Class": "LodMeshManager", "useActive": true,
        "LodLists": [{"fixLevel": 0, "targetRenderer": "/Wall", "lodMeshInfos": [null, {"trangleNum": 3}]},
                     {"targetRenderer": "/Wall", "lodMeshInfos": [null]}]}],
        "Children": [{"Name": "Wall", "Components": [{"Class": "MeshRenderer"}]}]})";
    Stage stage(files);
    stage.Run(Army);
    stage.Run(ClothWithAHole);
    stage.Run(R"(
        clothWithAHole()
        pinned = ResCache.AddSceneObject(SceneObject.New("holder"), "lods/pinned"))");
    stage.Step(3);
    // The hole keeps its place, so the length is 3 and the coarsest level is still number 2. The
    // list can be on level 1 while the target shows the 12 indices of level 2.
    EXPECT_EQ(stage.Eval("#list.lodMeshInfos, list.lodMeshInfos[2], list.currLevel, "
                         "indices(list.targetMeshRenderer)"),
              "3, nil, 1, 12")
        << "at 300 the list wants level 1, which it lacks, and keeps the coarsest";
    stage.Run("place(army, 11) manager:Refresh()");
    EXPECT_EQ(stage.Eval("list.currLevel, indices(list.targetMeshRenderer)"), "2, 12");
    // Near, the budget refines the list past the missing level, which counts nothing, to the finest.
    stage.Run("place(army, 1) manager:Refresh()");
    // The finest level is not loaded yet, so it needs frames to come through the queue.
    stage.Step(3);
    EXPECT_EQ(stage.Eval("list.currLevel, indices(list.targetMeshRenderer)"), "0, 48");
    // At this distance the list would stay on level 0, so only the pin can bring it to level 1.
    // The 48 indices left on show are those of level 0.
    stage.Run("list.fixLevel = 1 manager:Refresh()");
    stage.Step(2);
    EXPECT_EQ(stage.Eval("list.currLevel, indices(list.targetMeshRenderer)"), "1, 48")
        << "pinned to the missing level, the target keeps what it shows";
    // The pin to level 0 holds though that level is null.
    EXPECT_EQ(stage.Eval("pinned:GetComponent(LodMeshManager).LodLists[1].currLevel"), "0");
}

// A universal manager of the key "army", and one item whose list has a hole between its finest and its coarsest
// level, on a target five away.
constexpr char UniversalWithAHole[] = R"(
    function universal(target, coarsest, async)
        local object = SceneObject.New("lods")
        object:SetActive(false)
        manager = object:AddComponent(UniversalLodMeshManager)
        manager.key, manager.camera, manager.useActive = "army", camera, true
        manager.asyncLoad, manager.updateRefresh = async, async
        object:SetActive(true)
        place(target, 5)
        list = UniversalLodMeshItem.LodList.New()
        list.targetRenderer = target:GetComponent(Renderer) or target:AddComponent(MeshRenderer)
        list.targetMeshFilter = target:GetComponent(MeshFilter) or target:AddComponent(MeshFilter)
        local infos = {}
        for i, name in ipairs({"bar4", coarsest}) do
            infos[i] = UniversalLodMeshItem.LodMeshInfo.New()
            infos[i].lodMeshPath, infos[i].lodMeshName = "lods/" .. name, name
        end
        list.lodMeshInfos = {infos[1], nil, infos[2]}
        local holder = SceneObject.New("soldier")
        holder:SetActive(false)
        item = holder:AddComponent(UniversalLodMeshItem)
        item.key, item.lodLists = "army", {list}
        holder:SetActive(true)
    end)";

TEST(UniversalLodMeshManager, TakesAMissingLevelForOneThatCannotBeLoaded) {
    Stage stage(Levels());
    stage.Run(Army);
    stage.Run(UniversalWithAHole);
    // The cube's own mesh has 6 faces of 6 indices, 36, which differs from the 24 of bar4 and the
    // 12 of bar2, so each count tells which mesh is on show.
    stage.Run(R"(
        universal(SceneObject.CreatePrimitive(PrimitiveType.Cube), "bar2", false)
        function shown() return #list.targetMeshFilter.SharedMesh:GetTriangles(0) end)");
    stage.Step();
    stage.Run("manager:Refresh()");
    EXPECT_EQ(stage.Eval("#list.lodMeshInfos, list.currLevel, shown()"), "3, 1, 36")
        << "on the missing level the cube keeps its own mesh";
    stage.Run("place(list.targetRenderer.SceneObject, 11) manager:Refresh()");
    // 660 is past the top threshold, and the coarsest level, after the hole, is still number 2.
    EXPECT_EQ(stage.Eval("list.currLevel, shown()"), "2, 12");
    // Near, the budget refines the list past the missing level, which counts nothing, to the finest.
    stage.Run("place(list.targetRenderer.SceneObject, 1) manager:Refresh()");
    EXPECT_EQ(stage.Eval("list.currLevel, shown()"), "0, 24");
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// Like a level whose load failed, a missing level is tried once: while it stays current, later passes (here
// one a frame) do not fetch the coarsest level for the empty target again.
TEST(UniversalLodMeshManager, TriesTheCoarsestLevelForAMissingOneOnlyOnce) {
    Stage stage(Levels());
    stage.Run(Army);
    stage.Run(UniversalWithAHole);
    // The wall starts without a mesh, and no file is called `gone`, so the attempt to fill it
    // fails and leaves its trace in the log. The last argument turns on both background loading
    // and a pass in each frame.
    stage.Run(R"(universal(SceneObject.New("wall"), "gone", true))");
    stage.Step(2);
    ASSERT_EQ(stage.Eval("list.currLevel, list.targetMeshFilter.SharedMesh"), "1, nil");
    EXPECT_THAT(stage.TakeLog(), Contains(HasSubstr("lods/gone"))) << "the coarsest level was tried";
    stage.Step(5);
    // TakeLog hands over what was logged since it was last called, so the failure seen above does
    // not count here. Five more frames bring five more passes.
    EXPECT_THAT(stage.TakeLog(), Not(Contains(HasSubstr("lods/gone")))) << "and not again";
}

TEST(LodMeshManager, TriesTheCoarsestLevelForAMissingOneOnlyOnce) {
    Stage stage(Levels());
    stage.Run(Army);
    stage.Run(ClothWithAHole);
    stage.Run(R"(clothWithAHole("lods/gone"))");
    stage.Step(2);
    // The hole at level 1 is current at a distance of 5, and the cloth is still empty, which is
    // the state in which a repeated attempt could occur.
    ASSERT_EQ(stage.Eval("list.currLevel, indices(list.targetMeshRenderer)"), "1, 0");
    EXPECT_THAT(stage.TakeLog(), Contains(HasSubstr("lods/gone"))) << "the coarsest level was tried";
    // This manager is not set to refresh in each frame, so the passes are made by hand. The two
    // steps after them give a load that was queued again the time to run and to be logged.
    stage.Run("manager:Refresh() manager:Refresh()");
    stage.Step(2);
    EXPECT_THAT(stage.TakeLog(), Not(Contains(HasSubstr("lods/gone")))) << "and not again";
}

}  // namespace
}  // namespace qel::test
