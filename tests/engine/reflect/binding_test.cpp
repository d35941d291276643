/*
 * Checks how C++ classes look from Lua and from JSON content: calls, fields, containers,
 * delegates, object identity, copies and error texts. The fixture declares a few test types beside
 * the engine's own, starts a client and makes the Lua globals hero, t and cart; its tests run Lua
 * through that client or load JSON into the cart, and compare the results. The last test needs no
 * client and walks the declarations alone.
 */
#include "engine/reflect/classes.h"
#include "engine/world/scene_object.h"
#include "framework/app/app_classes.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// A plain value that Lua sees as a table, and content as an array by position or an object by
// name. Left out, Weight keeps its 7.
struct Seat {
    Ref<Transform> Place;
    int32_t Weight = 7;
};

enum class Gear { Low, High };

struct Cart : Component {
    float Speed = 1;
    Space Frame = Space::World;
    Gear Drive = Gear::Low;
    std::vector<Seat> Seats;
    std::map<int32_t, std::string> Stops;
    std::unordered_map<Space, float> Tolls;
    Delegate<int32_t> OnArrive;

    // Lua gets the non-const references as further results after the returned one, and may pass
    // nil in their place.
    bool Split(const std::string& text, std::string& head, int32_t& rest) const {
        head = text.substr(0, 1);
        rest = static_cast<int32_t>(text.size()) - 1;
        return true;
    }
};

// Live counts the instances, so a test can tell when Lua's garbage collection drops the last
// owner.
struct Ticket : Shared {
    static inline int Live = 0;
    std::string Holder;
    Ticket() { ++Live; }
    ~Ticket() override { --Live; }
};

class Binding : public testing::Test {
protected:
    // The classes have to be declared before the client runs Lua that names Road.Cart. That is why
    // client is optional: it is built here in the body, after the declarations.
    Binding() {
        DeclareAllClasses();
        Classes classes;
        classes.Add<Seat>("Seat").Field<&Seat::Place>("Place").Field<&Seat::Weight>("Weight");
        // OnArrive is bound as its own getter and setter, so Lua can assign a function to it.
        // Arrive lets Lua fire it, with 3 when stop is left out.
        classes.Add<Cart, Component>("Road.Cart")
            .Field<&Cart::Speed>("Speed")
            .Field<&Cart::Frame>("Frame")
            .Field<&Cart::Seats>("Seats")
            .Field<&Cart::Stops>("Stops")
            .Field<&Cart::Tolls>("Tolls")
            .Field<&Cart::Drive>("Drive")
            .Property<&Cart::OnArrive, &Cart::OnArrive>("OnArrive")
            .Method<&Cart::Split>("Split")
            .Method<[](Cart& self, int32_t stop) { self.OnArrive(stop); }>("Arrive", Arg("stop", 3));
        classes.Enum<Gear>("Road.Gear", {{"Low", Gear::Low}, {"High", Gear::High}}).WithoutGlobal();
        classes.Add<Ticket>("Road.Cart.Ticket")
            .Constructor()
            .Field<&Ticket::Holder>("Holder")
            .Method<[](std::shared_ptr<Ticket> self) { return self; }>("Same");
        client.emplace();
        client->Run(
            "hero = SceneObject.New('hero'); t = hero.Transform; cart = hero:AddComponent(Road.Cart)");
    }

    std::optional<TestClient> client;
};

TEST_F(Binding, WrongCallsNameTheThingAndTheReason) {
    client->Run("ghost = SceneObject.New('ghost').Transform; Object.DestroyNow(ghost.SceneObject)");
    // The rows share one Lua state. Messages are compared by their end, so only the rows that
    // spell out test:1: check the position too. 2^31 is 2147483648, one above the largest int32_t.
    // List positions count from 1, so the value[2] is the second seat.
    const std::pair<const char*, const char*> cases[] = {
        {"t:SetParent(1)", "test:1: Transform.SetParent: argument 1 must be a Transform, got number"},
        {"t:SetParent(hero)", "argument 1 must be a Transform, got SceneObject"},
        {"t:SetParent(io.stdout)", "argument 1 must be a Transform, got userdata"},
        {"t:SetParent(ghost)", "argument 1 is the destroyed Transform 'ghost'"},
        {"t:SetParent(t)", "Transform.SetParent: 'hero' cannot be put under itself"},
        {"t.SetLocalPosition(1, 2, 3)", "self must be a Transform, got number"},
        {"t:SetLocalPosition(1, 2)", "argument 3 must be a number, got no value"},
        {"t:SetLocalPosition(1, 0/0, 3)", "argument 2 must be a number, got NaN"},
        {"t:SetLocalPosition(1, 2, 3, 4)", "too many arguments: it takes 3, got 4"},
        {"t:GetChild(2^31)", "argument 1 must be from -2147483648 to 2147483647, got 2147483648"},
        {"t:LookAt('up')",
         "the arguments must be (Vector3, Vector3?) or (Transform, Vector3?), got (string)"},
        {"t.Position = {x = 1}", "Transform.Position: the value.y must be a number, got nil"},
        {"t.ChildCount = 1", "test:1: Transform.ChildCount is read-only"},
        {"t.Positon = 1", "Transform has no field 'Positon'"},
        {"return t.Positon", "Transform has no member 'Positon'"},
        {"return ghost.Position", "Transform.Position: self is the destroyed Transform 'ghost'"},
        {"cart.Frame = 9", "the value must be a value of Space, got 9"},
        {"cart.Seats = {{Weight = 1}, {Weight = {}}}", "the value[2].Weight must be an integer, got table"},
        {"cart.Stops = {[2] = 'ford', [5] = {}}", "the value[5] must be a string, got table"},
        {"cart.Stops = {[2^40] = 'moon'}",
         "the value[1099511627776] must be from -2147483648 to 2147483647, got 1099511627776"},
        {"cart.Tolls = {[7] = 1}", "the value[7] must be a value of Space, got 7"},
        {"QelApp.NeedRefreshPos = true", "QelApp.NeedRefreshPos is read-only"},
        {"QelApp.NeedRestrat = true", "QelApp has no field 'NeedRestrat'"},
        {"hero:AddComponent('Nothing')", "argument 1 must name a class, and there is no 'Nothing'"},
        {"hero:AddComponent(Vector3)", "Vector3 is not a component"},
        {"hero:AddComponent(LuaManager)", "a LuaManager cannot be created from its class alone"},
        {"Object.DestroyNow(LuaManager.Instance)", "the LuaManager 'Qel' cannot be destroyed on its own"},
        {"Object.Destroy(t)", "the Transform 'hero' cannot be destroyed on its own"},
        {"QelSDK.Instance.Transform:SetParent(t)", "'Qel' must stay where it is"},
    };
    for (const auto& [code, message] : cases) EXPECT_THAT(client->ErrorOf(code), EndsWith(message)) << code;
    // Asking whether something is alive must not raise an error, even for nil or a destroyed
    // object, and a destroyed object still turns into text with its name.
    EXPECT_EQ(client->Eval("ghost:IsAlive(), Object.IsAlive(nil), t:IsAlive(), ghost == t, ghost, t"),
              "false, false, true, false, destroyed Transform 'ghost', Transform 'hero'");
}

TEST_F(Binding, MapsOfTextsNumbersAndEnumerationsCrossAsTables) {
    // Keys of another type are left out on the way in.
    EXPECT_EQ(client->Run(R"(
        cart.Stops = {[0] = 'gate', [3] = 'bridge', [-1] = 'back', inn = 'skipped'}
        cart.Tolls = {[Space.Self] = 2.5, [1.5] = 9}
        local stops, tolls = cart.Stops, cart.Tolls
        local count = 0
        for _ in pairs(stops) do count = count + 1 end
        return stops[0], stops[3], stops[-1], stops.inn, count, tolls[Space.Self], tolls[Space.World])"),
              "gate, bridge, back, nil, 3, 2.5, nil");
    // Looks at the C++ side as well; std::map sorts its keys, so -1 comes first whatever order Lua
    // walked the table in.
    Cart& cart = *SceneObject::Find("hero")->GetComponent<Cart>();
    EXPECT_THAT(cart.Stops,
                ElementsAre(testing::Pair(-1, "back"), testing::Pair(0, "gate"), testing::Pair(3, "bridge")));
    // A fraction is cut off, as for any integer: 1.5 stands for Space.Self, which the later entry may replace.
    EXPECT_EQ(cart.Tolls.size(), 1u);
}

TEST_F(Binding, CarriesOutParametersDefaultsAndIdentity) {
    // The text holds a zero byte and is three bytes long, so rest is 3 - 1 = 2. Cut off at the
    // zero it would give 0.
    EXPECT_EQ(client->Eval("cart:Split('a\\0c', nil, nil)"), "true, a, 2");
    EXPECT_EQ(client->Run("cart.OnArrive = function(n) stop = n end cart:Arrive() return stop"), "3");
    // The weak table drops its entry if the cart's Lua object is collected. Finding 'kept' shows
    // that the same Lua object still stands for the living component, though no Lua variable holds
    // it.
    EXPECT_EQ(
        client->Run("local seen = setmetatable({[cart] = 'kept'}, {__mode = 'k'}) cart = nil collectgarbage()"
                    "return seen[hero:GetComponent('Road.Cart')]"),
        "kept");
    EXPECT_EQ(client->Run("ticket = Road.Cart.Ticket.New() return ticket:Same() == ticket"), "true");
    EXPECT_EQ(Ticket::Live, 1);
    client->Run("ticket = nil collectgarbage()");
    EXPECT_EQ(Ticket::Live, 0);
}

TEST_F(Binding, CallbacksCannotOverflowTheStackOrOutliveTheirState) {
    // Handler and Arrive call each other without end. A depth limit stops them, and one error is
    // reported for the whole chain, not one per level.
    client->Run("cart.OnArrive = function() cart:Arrive() end cart:Arrive()");
    EXPECT_THAT(client->TakeErrors(), ElementsAre(HasSubstr("levels deep")));
    client->Run("cart.OnArrive = function() error('from the old state') end");
    client->Restart();
    // The hero outlives the restart, but the Lua state that OnArrive's function belonged to does
    // not, so Arrive must not call into it.
    client->Run("SceneObject.Find('hero'):GetComponent(Road.Cart):Arrive()");
}

TEST_F(Binding, CopiesPointIntoThemselves) {
    // The wheel hangs under the hero and the road does not. Copying the cart copies its whole
    // object, so the reference to the wheel moves to the copied wheel, while the one to the road
    // still points at the road itself.
    EXPECT_EQ(client->Run(R"(
        local wheel, road = SceneObject.New('wheel').Transform, SceneObject.New('road').Transform
        wheel:SetParent(t)
        wheel:SetLocalPosition(1, 2, 3)
        wheel:SetActive(false)
        cart.Speed, cart.Seats = 5, {{Place = wheel, Weight = 1}, {Place = road, Weight = 2}}
        local copy = Object.Instantiate(cart)
        local inside, outside = copy.Seats[1].Place, copy.Seats[2].Place
        return copy.Speed, inside.Parent == copy.Transform, inside ~= wheel, outside == road,
               inside.LocalPosition, inside.SceneObject.IsActiveSelf)"),
              "5, true, true, true, (1, 2, 3), false");
}

TEST_F(Binding, LoadsFieldsFromContent) {
    struct Reader : ContentReader {
        // The name object gives the scene object, other names its Transform. The first serves to
        // offer a SceneObject to a field that wants a Transform. The name has to be a string,
        // since the result of AsString is dereferenced.
        Object* Resolve(const Json& name, const ClassInfo&) override {
            SceneObject* object = SceneObject::Find("hero");
            return *name.AsString() == "object" ? static_cast<Object*>(object) : &object->GetTransform();
        }
    } reader;
    Cart& cart = *SceneObject::Find("hero")->GetComponent<Cart>();
    // The first seat is an array filled in the order its fields were declared, so t goes to Place.
    // JSON keys are text: "4" becomes the number 4, and an enumeration key may be a name or a
    // number, "0" being World.
    LoadFields(cart, Json::Parse(R"({"Enabled": false, "Frame": "Self", "Seats": [["t"], {"Weight": 2}],
                               "Stops": {"4": "mill", "-2": "well"}, "Tolls": {"Self": 3, "0": 1}})"),
               reader);
    EXPECT_EQ(
        client->Eval(
            "cart.Enabled, cart.Frame, cart.Seats[1].Place, cart.Seats[1].Weight, cart.Seats[2].Weight, "
            "cart.Stops[4], cart.Stops[-2], cart.Tolls[Space.Self], cart.Tolls[Space.World]"),
        "false, 1, Transform 'hero', 7, 2, mill, well, 3, 1");

    // An enumeration without a global table is named in content and crosses into Lua as its number.
    LoadFields(cart, Json::Parse(R"({"Drive": "High"})"), reader);
    EXPECT_EQ(cart.Drive, Gear::High);
    // Road itself exists, as Road.Cart shows, so the nil comes from WithoutGlobal and not from a
    // lacking table.
    EXPECT_EQ(client->Eval("cart.Drive, Road.Gear, Road.Cart ~= nil"), "1, nil, true");

    // Content is stricter than Lua about whole numbers: 1.5 is refused here, where Lua's would be
    // cut to 1.
    const std::pair<const char*, const char*> faults[] = {
        {R"({"Sped": 1})", "Road.Cart has no field 'Sped'"},
        {R"({"Frame": "Up"})", R"(Road.Cart.Frame: expected a value of Space, got "Up")"},
        {R"({"Seats": [{"Weight": 1.5}]})", "Seat.Weight: expected a whole number"},
        {R"({"Seats": [["object"]]})", "is a SceneObject, not a Transform"},
        {R"({"Stops": {"north": "x"}})",
         R"(Road.Cart.Stops: expected a whole number from -2147483648 to 2147483647, got "north")"},
        {R"({"Tolls": {"Up": 1}})", R"(Road.Cart.Tolls: expected a value of Space, got "Up")"},
    };
    for (const auto& [json, message] : faults) {
        const Json fields = Json::Parse(json);
        // Takes the class and not the cart, so the fields are checked without an object to write
        // them to.
        EXPECT_THAT([&] { CheckFields(cart.Class(), fields, reader); },
                    testing::ThrowsMessage<Failure>(HasSubstr(message)));
    }
}

TEST(Declarations, UseOnlyDeclaredTypes) {
    DeclareAllClasses();
    // Asking for a type's name is expected to throw if the type was not declared, so walking the
    // properties, results and parameters finds a binding that mentions such a type.
    for (const ClassInfo& type : ClassInfo::All()) {
        for (const PropertyInfo& property : type.Properties)
            EXPECT_NO_THROW(property.TypeName()) << type.Name << property.Name;
        for (const FunctionInfo& function : type.Functions) {
            for (const OverloadInfo& overload : function.Overloads) {
                EXPECT_NO_THROW(if (overload.Results) overload.Results()) << function.FullName;
                for (const auto& parameter : overload.Parameters)
                    EXPECT_NO_THROW(parameter.TypeName()) << function.FullName;
            }
        }
    }
}

}  // namespace
}  // namespace qel::test
