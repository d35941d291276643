/*
 * Drives the physics world from Lua and checks falls, contacts, queries, wheels and error
 * messages. The fixture lays a ground whose top is at y = 0 and defines ball, which makes a sphere
 * of radius 0.5 that rests at y = 0.5. Scripts set up a scene, Client.Step runs it at 0.02 s a
 * step, and Eval turns Lua results into text for comparison. Contacts are recorded by a Witness,
 * which Watch puts on an object held in a Lua global. Queries here work without a step before
 * them, while contacts are reported during one.
 */
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/lua_types.h"
#include "engine/world/scene_object.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;

/// Writes down what its object hears, and can run Lua on the first contact.
class Witness final : public Component, public PhysicsListener {
public:
    // In the order of the calls: the kind of event, then the name of the other side, such as enter
    // ground.
    std::vector<std::string> Heard;
    // Name of a global Lua function, or empty for none. It is used once and then cleared.
    std::string OnFirstContact;

    void OnCollisionEnter(const Collision& collision) override {
        Heard.push_back("enter " + collision.collider->Name());
        // Without contact points, Normal keeps its earlier value.
        if (!collision.contacts.empty()) Normal = collision.contacts[0].normal;
        // The name is taken out before the call, so a contact that comes up meanwhile does not run
        // it again. The call stands last because the function may destroy this component's object,
        // after which no member may be touched.
        if (!OnFirstContact.empty()) Lua::Call(LuaFunction::Global(std::exchange(OnFirstContact, "")));
    }
    void OnCollisionExit(const Collision& collision) override {
        Heard.push_back("exit " + collision.collider->Name());
    }
    void OnTriggerEnter(Collider& other) override { Heard.push_back("trigger enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { Heard.push_back("trigger exit " + other.Name()); }

    Vector3 Normal{0};
};

class PhysicsScene : public testing::Test {
protected:
    PhysicsScene() {
        Client.Run(R"(
            ground = SceneObject.New("ground")
            ground.Transform.Position = Vector3.New(0, -0.5, 0)
            ground:AddComponent(BoxCollider).Size = Vector3.New(20, 1, 20)
            function ball(name, x, y, z)
                local object = SceneObject.New(name)
                object.Transform.Position = Vector3.New(x, y, z)
                object:AddComponent(SphereCollider).Radius = 0.5
                return object:AddComponent(RigidBody)
            end)");
    }

    // The global has to hold a SceneObject and not the body that ball returns, which is why
    // callers store body.SceneObject first. The pointer is read before the pop, and the pop leaves
    // the Lua stack as it was.
    Witness& Watch(const char* global) {
        lua_getglobal(Lua::State(), global);
        auto* object = Lua::Type<SceneObject*>::Get(Lua::State(), -1);
        lua_pop(Lua::State(), 1);
        return object->AddComponent<Witness>();
    }

    TestClient Client;
};

TEST_F(PhysicsScene, ABallFallsComesToRestAndIsHeardOnce) {
    Client.Run("body = ball('ball', 0, 3, 0) falling = body.SceneObject");
    Witness& witness = Watch("falling");
    Client.Step(20);
    EXPECT_EQ(Client.Eval("body.Velocity.y < -3"), "true") << "it falls under gravity";
    Client.Step(200);
    EXPECT_EQ(
        Client.Eval("math.abs(falling.Transform.Position.y - 0.5) < 0.05, body.Velocity:Length() < 0.05"),
        "true, true");
    // A single entry after 220 steps: a lasting contact is announced at its start and not
    // repeated.
    EXPECT_THAT(witness.Heard, testing::ElementsAre("enter ground"));
    EXPECT_NEAR(witness.Normal.y, 1, 0.01) << "the normal points from the ground to the ball";

    // Lifted off, it is heard leaving.
    Client.Run("falling.Transform.Position = Vector3.New(0, 5, 0)");
    // Moving the transform ends the contact, but the exit is heard once the world steps. Three
    // steps are too few for the ball to fall back from y = 5.
    Client.Step(3);
    EXPECT_THAT(witness.Heard, testing::ElementsAre("enter ground", "exit ground"));
}

TEST_F(PhysicsScene, QueriesFindTheirCollidersAndHonourLayersAndMasks) {
    // The wall spans y from 0 to 2 and z from 4.5 to 5.5, which gives the distances below.
    Client.Run(R"(
        wall = SceneObject.New("wall")
        wall.Layer = 3
        wall.Transform.Position = Vector3.New(0, 1, 5)
        wall:AddComponent(BoxCollider).Size = Vector3.New(4, 2, 1)
        Physics.SyncTransforms())");
    // The extra parentheses keep just the first of the call's Lua results, the one that says
    // whether something was hit.
    EXPECT_EQ(Client.Eval(R"((Physics.Raycast(Vector3.New(0, 1, 0), Vector3.New(0, 0, 1))))"), "true");
    // The direction has length 2, yet the distance is 4.5 and not 2.25: it is measured in world
    // units, whatever the length of the direction.
    EXPECT_EQ(Client.Eval(R"((function()
        local _, hit = Physics.Raycast(Vector3.New(0, 1, 0), Vector3.New(0, 0, 2))
        return hit.collider.Name, ("%.3f"):format(hit.distance), hit.normal.z, hit.point.z end)())"),
              "wall, 4.500, -1, 4.5");
    EXPECT_EQ(Client.Eval("(Physics.Raycast(Vector3.New(0, 1, 0), Vector3.New(0, 0, 1), 4))"), "false")
        << "it stops at its distance";
    // Mask 1 holds layer 0 alone; layer 3 would need the bit 8.
    EXPECT_EQ(Client.Eval("(Physics.Raycast(Vector3.New(0, 1, 0), Vector3.New(0, 0, 1), nil, 1))"), "false")
        << "layer 3 is not in the mask";
    // Straight down from y = 5 the ray meets the wall's top at 2 and then the ground at 0. The
    // next check shows that the nearer hit comes first.
    EXPECT_EQ(Client.Eval("#Physics.RaycastAll(Vector3.New(0, 5, 5), Vector3.New(0, -1, 0))"), "2");
    EXPECT_EQ(Client.Eval("Physics.RaycastAll(Vector3.New(0, 5, 5), Vector3.New(0, -1, 0))[1].collider.Name"),
              "wall");

    // The sphere's centre stops one radius short of the wall: 4.5 - 0.5 = 4.
    EXPECT_EQ(Client.Eval(R"((function()
        local _, hit = Physics.SphereCast(Vector3.New(0, 1, 0), 0.5, Vector3.New(0, 0, 1))
        return ("%.2f"):format(hit.distance) end)())"),
              "4.00");
    // The sphere around z = 4 reaches the ground 0.2 below its centre and the wall 0.5 ahead. The
    // box hangs in free air, and the capsule runs through the wall.
    EXPECT_EQ(Client.Eval(
                  R"(#Physics.OverlapSphere(Vector3.New(0, 0.2, 4), 1), Physics.CheckBox(Vector3.New(0, 3, 0),
        Vector3.New(0.5, 0.5, 0.5), Quaternion.New()), Physics.CheckCapsule(Vector3.New(0, 1, 4), Vector3.New(0, 1, 6), 0.2))"),
              "2, false, true");
    // A box entirely inside the wall counts as an overlap, although it touches none of the wall's
    // faces.
    EXPECT_EQ(
        Client.Eval(
            "Physics.OverlapBox(Vector3.New(0, 1, 5), Vector3.New(0.1, 0.1, 0.1), Quaternion.New())[1].Name"),
        "wall");
}

TEST_F(PhysicsScene, IgnoredLayersPassThroughAndTriggersReportWithoutStopping) {
    // The gate spans x from 2.5 to 3.5. At speed 6 and without gravity the runner has 1.2 s to
    // enter it and come out on the other side. The ghost starts above the runner, but layer 5
    // ignores layer 0, so the two cannot disturb each other.
    Client.Run(R"(
        Physics.IgnoreLayerCollision(0, 5)
        ghost = ball('ghost', 0, 2, 0)
        ghost.SceneObject.Layer = 5
        gate = SceneObject.New("gate")
        gate.Transform.Position = Vector3.New(3, 1, 0)
        local box = gate:AddComponent(BoxCollider)
        box.Size, box.IsTrigger = Vector3.New(1, 4, 4), true
        runner = ball('runner', 0, 0.5, 0)
        runner.UseGravity = false
        runner.Velocity = Vector3.New(6, 0, 0)
        runnerObject = runner.SceneObject)");
    Witness& witness = Watch("runnerObject");
    Client.Step(60);
    EXPECT_EQ(Client.Eval("ghost.SceneObject.Transform.Position.y < -3"), "true")
        << "it fell through the ground";
    EXPECT_EQ(Client.Eval("runnerObject.Transform.Position.x > 5"), "true") << "the trigger did not stop it";
    // Asks for the entry and not for an exact list, because the runner also skims the ground at y
    // = 0.5 and may hear of it.
    EXPECT_THAT(witness.Heard, testing::Contains("trigger enter gate"));
    EXPECT_THAT(witness.Heard, testing::Contains("trigger exit gate"));
    // The layers are given the other way round than in the script: the setting belongs to the
    // pair, not to an order.
    EXPECT_EQ(Client.Eval("Physics.GetIgnoreLayerCollision(5, 0), Physics.GetIgnoreLayerCollision(0, 1)"),
              "true, false");
}

TEST_F(PhysicsScene, AListenerMayDestroyABodyDuringItsContact) {
    Client.Run(R"(body = ball('doomed', 0, 1, 0) doomed = body.SceneObject other = ball('other', 0.2, 2.5, 0)
        function destroyBoth() Object.Destroy(doomed) Object.Destroy(other.SceneObject) end)");
    // The witness sits on a ball that its own callback destroys, so this reference must not be
    // used after the steps below.
    Witness& witness = Watch("doomed");
    witness.OnFirstContact = "destroyBoth";
    Client.Step(120);
    EXPECT_EQ(Client.Eval("doomed == nil or not Object.IsAlive(doomed)"), "true");
    // A new ball on the same spot comes to rest as usual, which shows that the world still works
    // and that no leftover body is in the way.
    Client.Run("again = ball('again', 0, 1, 0)");
    Client.Step(60);
    EXPECT_EQ(Client.Eval("math.abs(again.SceneObject.Transform.Position.y - 0.5) < 0.05"), "true");
}

TEST(Physics, ABodyFallsInAWorldWithoutColliders) {
    // Uses a client of its own, as the fixture's ground would put a collider into the world.
    TestClient client;
    client.Run("body = SceneObject.New('lone'):AddComponent(RigidBody)");
    client.Step(10);
    EXPECT_EQ(client.Eval("body.Velocity.y < -1"), "true");
}

// A ball put in the place of a destroyed one before the next step is a new contact, even in the memory that the
// old one had.
TEST_F(PhysicsScene, AReplacedBallEntersAfresh) {
    Witness& witness = Watch("ground");
    // With AutoSimulation off, the world moves in the two calls to Simulate alone. At y = 0.5 a
    // ball already touches the ground, so one short step is enough for a contact.
    Client.Run("Physics.AutoSimulation = false first = ball('first', 0, 0.5, 0) Physics.Simulate(0.02)");
    Client.Run("Object.Destroy(first.SceneObject)");
    // Lets a frame pass after Destroy without simulating, so the world goes straight from the
    // first ball to the second.
    Client.Step();
    Client.Run("second = ball('second', 0, 0.5, 0) Physics.Simulate(0.02)");
    // The destroyed ball leaves without an exit entry.
    EXPECT_THAT(witness.Heard, testing::ElementsAre("enter first", "enter second"));
}

TEST_F(PhysicsScene, KinematicBodiesPushAndForcesMove) {
    // The beat moves the pusher by 0.05 a step, to x = 3 after 60 steps. The crate starts at 2, in
    // its path, and has to give way.
    Client.Run(R"(
        crate = SceneObject.New("crate")
        crate.Transform.Position = Vector3.New(2, 0.5, 0)
        crate:AddComponent(BoxCollider)
        crateBody = crate:AddComponent(RigidBody)
        pusher = SceneObject.New("pusher")
        pusher.Transform.Position = Vector3.New(0, 0.5, 0)
        pusher:AddComponent(BoxCollider)
        pusherBody = pusher:AddComponent(RigidBody)
        pusherBody.IsKinematic = true
        x = 0
        UpdateBeat:Add(function() x = x + 0.05 pusherBody:MovePosition(Vector3.New(x, 0.5, 0)) end))");
    Client.Step(60);
    EXPECT_EQ(Client.Eval("crate.Transform.Position.x > 3"), "true") << "the crate was pushed along";
    // The tolerance lets the pusher trail x by one step of 0.05.
    EXPECT_EQ(Client.Eval("math.abs(pusher.Transform.Position.x - x) < 0.06"), "true");

    // VelocityChange leaves the mass out, so 3 means a speed of 3, and Drag 0 keeps the step from
    // reducing it. The puck is placed away from the pusher, whose handler goes on running.
    Client.Run(R"(
        puck = ball('puck', -5, 0.5, 0)
        puck.Drag = 0
        puck:AddForce(Vector3.New(0, 0, 3), ForceMode.VelocityChange))");
    Client.Step();
    EXPECT_EQ(Client.Eval("('%.1f'):format(puck.Velocity.z)"), "3.0");
    Client.Run("puck.Constraints = RigidBodyConstraints.FreezePosition puck.Velocity = Vector3.New()");
    Client.Step(10);
    EXPECT_EQ(Client.Eval("('%.2f'):format(puck.SceneObject.Transform.Position.y)"), "0.50");
}

TEST_F(PhysicsScene, AMeshColliderNamesTheTriangleAndTheTextureCoordinate) {
    // The two triangles share the diagonal where x equals z. The ray comes down at x = 0.5, z =
    // -0.5, on the side of the second triangle, so the index is 1, counted from 0 in whole
    // triangles. The texture coordinate is (x + 1) / 2 = 0.75 and (z + 1) / 2 = 0.25.
    Client.Run(R"(
        local mesh = Mesh.New()
        mesh.Vertices = { Vector3.New(-1, 0, -1), Vector3.New(-1, 0, 1), Vector3.New(1, 0, 1), Vector3.New(1, 0, -1) }
        mesh.Uv = { Vector2.New(0, 0), Vector2.New(0, 1), Vector2.New(1, 1), Vector2.New(1, 0) }
        mesh.Triangles = { 0, 1, 2, 0, 2, 3 }
        floor = SceneObject.New("floor")
        floor.Transform.Position = Vector3.New(0, 2, 0)
        floor:AddComponent(MeshCollider).SharedMesh = mesh)");
    EXPECT_EQ(Client.Eval(R"((function()
        local ok, hit = Physics.Raycast(Vector3.New(0.5, 5, -0.5), Vector3.New(0, -1, 0))
        return ok, hit.collider.Name, hit.triangleIndex, ("%.2f %.2f"):format(hit.textureCoord.x, hit.textureCoord.y)
        end)())"),
              "true, floor, 1, 0.75 0.25");
}

TEST_F(PhysicsScene, ACarOnWheelsDrivesSteersBrakesAndReverses) {
    // Wheels 1 and 2 are in front and steer, 3 and 4 are behind and drive. The function drive sets
    // torque, angle and brake together, so a 0 cancels what an earlier call had set. The ground is
    // widened to give the car room.
    Client.Run(R"(
        ground:GetComponent(BoxCollider).Size = Vector3.New(400, 1, 400)
        car = SceneObject.New("car")
        car.Transform.Position = Vector3.New(0, 1, 0)
        car:AddComponent(BoxCollider).Size = Vector3.New(2, 0.5, 4)
        body = car:AddComponent(RigidBody)
        body.Mass = 100
        wheels = {}
        for i, place in ipairs({ { -1, 1.5 }, { 1, 1.5 }, { -1, -1.5 }, { 1, -1.5 } }) do
            local hub = SceneObject.New("wheel " .. i)
            hub.Transform:SetParent(car.Transform)
            hub.Transform.LocalPosition = Vector3.New(place[1], 0, place[2])
            local wheel = hub:AddComponent(WheelCollider)
            wheel.Radius = 0.4
            wheels[i] = wheel
        end
        function drive(torque, steer, brake)
            for i, wheel in ipairs(wheels) do
                wheel.MotorTorque = i > 2 and torque or 0
                wheel.SteerAngle = i <= 2 and steer or 0
                wheel.BrakeTorque = brake
            end
        end
        function place() local p = car.Transform.Position return ("%.1f %.1f %.1f"):format(p.x, p.y, p.z) end)");
    // Lets the car drop and settle on its wheels before it is driven.
    Client.Step(60);
    EXPECT_EQ(Client.Eval("wheels[1].IsGrounded, math.abs(car.Transform.Position.x) < 0.01"), "true, true");
    EXPECT_EQ(Client.Eval("car.Transform.Position.y > 0.5 and car.Transform.Position.y < 1"), "true")
        << "the springs hold the car up: " << Client.Eval("place()");

    Client.Run("drive(150, 0, 0)");
    Client.Step(50);
    EXPECT_EQ(Client.Eval("body.Velocity.z > 3, math.abs(car.Transform.Position.x) < 0.1"), "true, true")
        << Client.Eval("place()");
    EXPECT_EQ(Client.Eval("wheels[3].Rpm > 10"), "true") << "the driven wheels turn";
    // The pose is in world space, so it is compared with the car's position: wheel 1 hangs below
    // the car's centre and ahead of it.
    EXPECT_EQ(Client.Eval(R"((function() local at, turn = wheels[1]:GetWorldPose()
        return at.y < car.Transform.Position.y and at.z > car.Transform.Position.z end)())"),
              "true");

    // The car is rolling along z when the steering starts, so a turn to the right shows as a
    // growing x.
    Client.Run("drive(150, 25, 0)");
    Client.Step(50);
    EXPECT_EQ(Client.Eval("car.Transform.Position.x > 0.5"), "true")
        << "a positive angle steers right: " << Client.Eval("place()");

    Client.Run("drive(0, 0, 400) speed = body.Velocity:Length()");
    Client.Step(100);
    EXPECT_EQ(Client.Eval("body.Velocity:Length() < 0.3"), "true") << "the brakes stop it";

    Client.Run("drive(-150, 0, 0) z = car.Transform.Position.z");
    Client.Step(40);
    // The car has turned by now, so its speed is measured along its own forward direction and not
    // along z.
    EXPECT_EQ(Client.Eval("body.Velocity:Dot(car.Transform.Forward) < -1"), "true") << "it reverses";
}

TEST_F(PhysicsScene, ScriptsQueryThroughSceneUtilsAndStepByHand) {
    Client.Run(R"(
        coin = SceneObject.New("coin")
        coin.Transform.Position = Vector3.New(3, 4, 0)
        coin:AddComponent(CircleCollider2D).Radius = 1
        tile = SceneObject.New("tile")
        tile.Layer = 2
        tile.Transform.Position = Vector3.New(0, 0, 0)
        tile.Transform.EulerAngles = Vector3.New(0, 0, 45)
        tile:AddComponent(BoxCollider2D).Size = Vector3.New(2, 2, 0))");
    // The radii add up to 1 + 0.6 = 1.6: a centre 1.5 away overlaps, one 1.7 away does not, and a
    // miss gives nil.
    EXPECT_EQ(
        Client.Eval("SceneUtils.OverlapCircle(3, 5.5, 0.6).Name, SceneUtils.OverlapCircle(3, 5.7, 0.6)"),
        "coin, nil");
    // The tile is turned: its corner reaches 1.41 along x.
    EXPECT_EQ(
        Client.Eval(
            "#SceneUtils.OverlapCircleAll(1.6, 0, 0.25), #SceneUtils.OverlapCircleAll(1.6, 0, 0.25, 1)"),
        "1, 0");
    // From (2, 2) the coin's centre is 2.24 away, within 2 + 1, and the tile's nearest side is
    // 2.83 - 1 = 1.83 away, within 2.
    EXPECT_EQ(Client.Eval("#SceneUtils.OverlapCircleAll(2, 2, 2)"), "2");

    // The tile stands in this ray's way up to y = 1.41, but the 3D ray passes the 2D collider and
    // meets the ground.
    EXPECT_EQ(Client.Eval("SceneUtils.RayCastIn3D({ origin = Vector3.New(0, 5, 0), direction = "
                          "Vector3.New(0, -1, 0) }).Name"),
              "ground");
    EXPECT_EQ(
        Client.Eval(
            "SceneUtils.RayCastIn3D({ origin = Vector3.New(0, 5, 0), direction = Vector3.New(0, 1, 0) })"),
        "nil");
    // A miss gives an info whose collider is nil, where RayCastIn3D gives nil itself. The last
    // call finds nothing because its limit of 4 ends above the ground, which is 5 away.
    EXPECT_EQ(
        Client.Eval(
            R"(SceneUtils.RayCastHitInfo({ origin = Vector3.New(0, 5, 0), direction = Vector3.New(0, 1, 0) }).collider,
        ("%.3f"):format(SceneUtils.RayCastHitInfo({ origin = Vector3.New(0, 5, 0), direction = Vector3.New(0, -1, 0) }).distance),
        #SceneUtils.RayCastHitInfoAll({ origin = Vector3.New(0, 5, 0), direction = Vector3.New(0, -1, 0) }, 4, -1))"),
        "nil, 5.000, 0");

    Client.Run("QelUtils.SetPhysicsAutoSimulation(false) body = ball('held', 0, 3, 0)");
    Client.Step(30);
    EXPECT_EQ(Client.Eval("body.SceneObject.Transform.Position.y"), "3") << "nothing steps it";
    // Ten steps by hand are 0.2 s of falling, enough to drop by more than the 0.01 asked for.
    Client.Run("for i = 1, 10 do Physics.Simulate(0.02) end");
    EXPECT_EQ(Client.Eval("body.SceneObject.Transform.Position.y < 2.99"), "true");
}

// Changes to a body that is already in the world act at once, and a move just before a step is kept.
TEST_F(PhysicsScene, ABodysNewMassAndPlaceActBeforeTheNextStep) {
    Client.Run("body = ball('ball', 0, 3, 0) body.UseGravity = false");
    Client.Step();
    Client.Run(R"(
        body.Mass = 0.5
        body:AddForce(Vector3.New(1, 0, 0), ForceMode.Impulse)
        body:AddForce(Vector3.New(0, 0, 3), ForceMode.VelocityChange)
        body.SceneObject.Transform.Position = Vector3.New(5, 3, 5))");
    // Read before a further step. The impulse 1 divided by the new mass 0.5 gives 2, so the mass
    // was already in force; VelocityChange adds its 3 whatever the mass.
    EXPECT_EQ(Client.Eval("('%.2f %.2f'):format(body.Velocity.x, body.Velocity.z)"), "2.00 3.00");
    Client.Step();
    // One step from the new place gives 5 + 2 * 0.02 = 5.04 and 5 + 3 * 0.02 = 5.06. One is read
    // from the transform and the other from the body, so both are seen to have moved.
    EXPECT_EQ(Client.Eval("('%.2f %.2f'):format(body.SceneObject.Transform.Position.x, body.Position.z)"),
              "5.04 5.06");
}

TEST_F(PhysicsScene, BadArgumentsAreRefusedWithTheirReason) {
    Client.Run("body = ball('ball', 0, 3, 0)");
    EXPECT_THAT(Client.ErrorOf("body.Mass = 0"), HasSubstr("the mass must be more than 0"));
    // 1e309 is beyond the largest double and becomes infinity.
    EXPECT_THAT(Client.ErrorOf("body.Velocity = Vector3.New(1e309, 0, 0)"), HasSubstr("must be finite"));
    EXPECT_THAT(Client.ErrorOf("Physics.Simulate(0)"), HasSubstr("the step must be more than 0"));
    EXPECT_THAT(Client.ErrorOf("Physics.IgnoreLayerCollision(0, 40)"), HasSubstr("layers run from 0 to 31"));
    EXPECT_THAT(Client.ErrorOf("Physics.OverlapSphere(Vector3.New(), -1)"),
                HasSubstr("radius must be more than 0"));
    // A direction of length zero is not an error: the ray just hits nothing.
    EXPECT_EQ(Client.Eval("(Physics.Raycast(Vector3.New(), Vector3.New()))"), "false");
    EXPECT_THAT(Client.ErrorOf("SceneObject.New():AddComponent(CapsuleCollider).Direction = 3"),
                HasSubstr("0, 1 or 2"));
}

}  // namespace
}  // namespace qel::test
