/*
 * Checks three costs of scene objects: calling their methods from Lua, keeping them idle, and
 * creating and destroying them. The calls race against C functions on a plain userdata, and are
 * also checked for C++ and Lua allocations. The other two benchmarks compare a large crowd with a
 * small one, so a cost that grows faster than it should shows up as a ratio, whatever the speed of
 * the machine.
 */
#include "engine/reflect/lua_types.h"
#include "engine/world/frame_loop.h"
#include "engine/world/scene_object.h"
#include "support/benchmark.h"
#include "support/test_client.h"

namespace qel::bench {
namespace {

int BareSet(lua_State* L) {
    auto* position = static_cast<float*>(lua_touserdata(L, 1));
    // Index 1 is the receiver of the colon call, so the three numbers are at 2, 3 and 4.
    for (int i = 0; i < 3; ++i) position[i] = static_cast<float>(luaL_checknumber(L, i + 2));
    return 0;
}

int BareGet(lua_State* L) {
    const auto* position = static_cast<float*>(lua_touserdata(L, 1));
    for (int i = 0; i < 3; ++i) lua_pushnumber(L, position[i]);
    return 3;
}

/// The global `bare`: three floats whose methods check nothing about their receiver.
void CreateBareObject(lua_State* L) {
    new (lua_newuserdata(L, sizeof(Vector3))) Vector3();
    lua_newtable(L);
    // The stack now holds the userdata and its metatable, and this adds the method table. The last
    // three calls below each pop the top one, which leaves the stack as it was.
    lua_newtable(L);
    const luaL_Reg methods[] = {{"SetLocalPosition", BareSet}, {"GetLocalPosition", BareGet}, {}};
    luaL_register(L, nullptr, methods);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "bare");
}

QEL_BENCHMARK(BoundCalls) {
    constexpr int Calls = 2'000'000;
    test::TestClient client;
    CreateBareObject(Lua::State());
    client.Run("transform = SceneObject.New().Transform");
    for (const char* call : {"SetLocalPosition(i, 2, 3)", "GetLocalPosition()"}) {
        for (const char* object : {"transform", "bare"}) {
            client.Run(fmt::format("function {0}Loop() local o = {0} for i = 1, {1} do o:{2} end end", object,
                                   Calls, call));
        }
        const LuaFunction ours = LuaFunction::Global("transformLoop"), bare = LuaFunction::Global("bareLoop");
        const auto [seconds, reference] = Race([&] { Lua::Call(ours); }, [&] { Lua::Call(bare); }, 15);
        ReportRatio(call, seconds / Calls, "a bare C function", reference / Calls, 1.5);

        const auto luaBytes = [L = Lua::State()] {
            // Lua gives whole kilobytes and the remainder apart: 3 and 100 make 3,172 bytes.
            return lua_gc(L, LUA_GCCOUNT, 0) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
        };
        // A collection inside the loop would free memory and hide what the calls allocate, so the
        // collector stops before the first count.
        lua_gc(Lua::State(), LUA_GCSTOP, 0);
        const int before = luaBytes();
        ReportAmount("C++ allocations", Allocations([&] { Lua::Call(ours); }), 0);
        ReportAmount("Lua bytes allocated", luaBytes() - before, 0);
    }
}

class Idle final : public Component {};

std::vector<SceneObject*> CreateObjects(int count, Transform* parent) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < count; ++i) {
        SceneObject& object = *objects.emplace_back(&SceneObject::Create("soldier"));
        object.GetTransform().SetParent(parent);
        object.AddComponent<Idle>();
    }
    return objects;
}

QEL_BENCHMARK(IdleObjects) {
    constexpr int Frames = 20'000;
    test::TestClient client;
    const auto frameWith = [&](int count) {
        const auto objects = CreateObjects(count, nullptr);
        client.Step(2);
        const double seconds = Seconds([&] { client.Step(Frames); });
        // The objects must be gone before the next count is timed, or the small crowd would be
        // measured along with the large one.
        for (SceneObject* object : objects) DestroyNow(object);
        return seconds / Frames;
    };
    double many = 1, few = 1;
    for (int round = 0; round < 7; ++round) {
        many = std::min(many, frameWith(100'000));
        few = std::min(few, frameWith(1'000));
    }
    ReportRatio("a frame with 100,000 objects", many, "with 1,000", few, 1.2);
}

QEL_BENCHMARK(CreateAndDestroy) {
    test::TestClient client;
    for (Transform* parent :
         {static_cast<Transform*>(nullptr), &SceneObject::Create("army").GetTransform()}) {
        const auto cycle = [&](int count) {
            // Both sides make 100,000 objects in all: in batches of 1,000 that takes 100 rounds,
            // each with its own step, and in a batch of 100,000 it takes one.
            for (int made = 0; made < 100'000; made += count) {
                for (SceneObject* object : CreateObjects(count, parent)) Destroy(object);
                client.Step();
            }
        };
        const auto [many, few] = Race([&] { cycle(100'000); }, [&] { cycle(1'000); });
        // Quadratic work would give 100. The margin is for the larger set not fitting the processor's caches.
        ReportRatio(parent ? "one of 100,000 children" : "one of 100,000 roots", many / 100'000,
                    "one of 1,000", few / 100'000, 3);
    }
}

}  // namespace
}  // namespace qel::bench
