/*
 * Times placement passes of two level-of-detail managers to see whether their cost grows no faster
 * than n log n in the number of lists. An army function builds the cubes, hands their lists to the
 * manager and keeps the same lists in an Army. Measure does this for 10,000 lists and for 100,
 * then races the two armies in one client. A pass calls Reset before RefreshLod, since the levels
 * left by one pass would otherwise change the work of the next.
 */
#include "engine/gfx/primitives.h"
#include "framework/render/world/lod_mesh_manager.h"
#include "framework/render/world/universal_lod_mesh.h"
#include "support/benchmark.h"
#include "support/test_client.h"

#include <cmath>

namespace qel::bench {
namespace {

// Triangle counts from finest to coarsest, so that level 0, to which Reset returns, is the one of
// 1000.
constexpr int Levels[] = {1000, 500, 200, 100};

/// Lists of four levels on cubes spread away from the camera, and a budget that makes the pass coarsen most of
/// them. Between passes every list goes back to its finest level, so that each pass does the same work.
struct Army {
    // Shared with the manager or its item, so a reset here changes the very states that RefreshLod
    // works on.
    std::vector<std::shared_ptr<LodListState>> Lists;

    void Reset() {
        for (const auto& list : Lists) list->currLevel = list->minLevel = 0;
    }
};

// The two info types spell their triangle count differently, and one of them has a mesh too. The
// requires test picks the branch for each type, and the other is never instantiated. The levels
// share one mesh, so they differ in their stated counts alone.
template <class Info>
std::vector<std::shared_ptr<Info>> LevelInfos(Mesh& mesh) {
    std::vector<std::shared_ptr<Info>> infos;
    for (const int count : Levels) {
        auto& info = *infos.emplace_back(std::make_shared<Info>());
        if constexpr (requires { info.lodMesh; }) {
            info.lodMesh = &mesh, info.triangleNum = count;
        } else {
            info.trangleNum = count;
        }
    }
    return infos;
}

// Rows of 100 along x, each row 0.05 further in z: cube 250 stands at x = 50, z = 2.1.
Vector3 Place(int i) {
    return {float(i % 100), 0, float(i / 100) * 0.05f + 2};
}

Army UniversalArmy(UniversalLodMeshManager& manager, int count) {
    Army army;
    SceneObject& holder = SceneObject::Create("soldiers");
    auto& item = holder.AddComponent<UniversalLodMeshItem>();
    for (int i = 0; i < count; ++i) {
        SceneObject& cube = CreatePrimitive(PrimitiveType::Cube);
        cube.GetTransform().SetPosition(Place(i));
        auto list = std::make_shared<UniversalLodMeshItem::LodList>();
        list->targetRenderer = cube.GetComponent<Renderer>();
        list->targetMeshFilter = cube.GetComponent<MeshFilter>();
        list->lodMeshInfos =
            LevelInfos<UniversalLodMeshItem::LodMeshInfo>(PrimitiveMesh(PrimitiveType::Cube));
        item.lodLists.push_back(list);
        army.Lists.push_back(list);
    }
    manager.AddItem(item);
    // At the finest level the lists ask for 1000 triangles each, so an average of 300 can't be met
    // without coarser levels.
    manager.maxTriangles = count * 300;
    return army;
}

Army OldArmy(LodMeshManager& manager, int count) {
    Army army;
    for (int i = 0; i < count; ++i) {
        SceneObject& cube = CreatePrimitive(PrimitiveType::Cube);
        cube.GetTransform().SetPosition(Place(i));
        auto list = std::make_shared<LodMeshManager::LodList>();
        list->targetRenderer = cube.GetComponent<Renderer>();
        list->lodMeshInfos = LevelInfos<LodMeshManager::lodMeshInfo>(PrimitiveMesh(PrimitiveType::Cube));
        manager.LodLists.push_back(list);
        army.Lists.push_back(list);
    }
    manager.maxTriangles = count * 300;
    return army;
}

template <class Manager, class Make>
void Measure(const char* what, Make make) {
    test::TestClient client;
    constexpr int Few = 100, Many = 10'000;
    const auto setUp = [&](int count) {
        SceneObject& object = SceneObject::Create("manager");
        auto& manager = object.AddComponent<Manager>();
        if constexpr (requires { manager.camera; }) {
            manager.camera = &SceneObject::Create("eye").AddComponent<Camera>();
        } else {
            manager.Camera = &SceneObject::Create("eye").AddComponent<Camera>();
        }
        manager.useActive = true;
        Army army = make(manager, count);
        client.Step(2);
        return std::pair<Manager*, Army>(&manager, std::move(army));
    };
    auto [many, manyArmy] = setUp(Many);
    auto [few, fewArmy] = setUp(Few);
    const auto passes = [](Manager& manager, Army& army, int rounds) {
        for (int i = 0; i < rounds; ++i) {
            army.Reset();
            manager.RefreshLod();
        }
    };
    constexpr int Passes = 10;
    // Both sides visit 100,000 lists a round: 10 passes over 10,000 against 1,000 passes over 100.
    // The passes call RefreshLod directly, so no frame of the client is in the time.
    const auto [seconds, reference] = Race([&] { passes(*many, manyArmy, Passes); },
                                           [&] { passes(*few, fewArmy, Passes * Many / Few); }, 15);
    // Per list and per doubling of the lists: n log n gives 1. The margin is for 10,000 lists not fitting the
    // processor's caches, as 100 do.
    const auto per = [](double time, int count) { return time / (Passes * Many * std::log2(count)); };
    ReportRatio(what, per(seconds, Many), "with 100, per list and log2 of the lists", per(reference, Few), 2);
}

QEL_BENCHMARK(UniversalLodPlacement) {
    Measure<UniversalLodMeshManager>("a placement pass over 10,000 item lists", UniversalArmy);
}

QEL_BENCHMARK(LodPlacement) {
    Measure<LodMeshManager>("a placement pass over 10,000 lists", OldArmy);
}

}  // namespace
}  // namespace qel::bench
