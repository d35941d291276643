/*
 * Declares to the reflection system the root Object class, events, the math types and Preferences,
 * with the names that scripts use for them. DeclareBaseClasses runs the three groups in turn on
 * one Classes. Most entries bind a C++ function or member directly, and small lambdas adapt the
 * rest. The functions that have to accept an object already destroyed read the Lua stack
 * themselves instead.
 */
#include "engine/base/math.h"
#include "engine/base/preferences.h"
#include "engine/reflect/classes.h"

namespace qel {
namespace {

// Looks into the box without converting the argument to an Object, so a destroyed object can still
// be asked about. A value that is no box and a box whose instance is gone both give false.
int IsAlive(lua_State* L) {
    const Lua::Box* box = Lua::ToBox(L, 1);
    Lua::Push(L, box && box->Instance);
    return 1;
}

/// Scripts often destroy what is already gone, so that is no error.
template <void (*End)(Object*)>
int DestroyIfAlive(lua_State* L) {
    const Lua::Box* box = Lua::ToBox(L, 1);
    // A box without an instance is the object already gone, and the call does nothing. An argument
    // that is no box still goes on to the typed conversion, which decides what to do with it.
    if (!box || box->Instance) End(Lua::Type<Object*>::Get(L, 1));
    return 0;
}

std::vector<Object*> FindAllOfType(const ClassInfo& type) {
    std::vector<Object*> objects = Objects::All();
    // Works on a local copy of the list, so erasing leaves the engine's own untouched, and the
    // order is kept. Instances of derived classes stay in, since IsA follows the bases.
    std::erase_if(objects, [&](Object* o) { return o->Flags == HideFlags::Hidden || !o->Class().IsA(type); });
    return objects;
}

Object* FindOfType(const ClassInfo& type) {
    // Gathers the whole list to take its first entry, so it costs as much as FindAllOfType.
    const std::vector<Object*> objects = FindAllOfType(type);
    return objects.empty() ? nullptr : objects.front();
}

void DeclareObject(Classes& classes) {
    classes.Flags<HideFlags>("HideFlags", {{"None", HideFlags::None}, {"Hidden", HideFlags::Hidden}});
    classes.Add<Object>("Object")
        .Property<&Object::Name, &Object::SetName>("Name")
        .Field<&Object::Flags>("HideFlags")
        .Property<&Object::Id>("Id")
        .Method<[](Object& self) { return &self.Class(); }>("GetClass")
        .RawFunction("IsAlive", IsAlive)
        .RawFunction("Destroy", DestroyIfAlive<Destroy>)
        .RawFunction("DestroyNow", DestroyIfAlive<DestroyNow>)
        .Function<&FindOfType>("FindOfType", "type")
        .Function<&FindAllOfType>("FindAllOfType", "type");
    // The operators give the event back, for `Application.LowMemory = Application.LowMemory + f`.
    classes.Add<EventHandle>("Event")
        .Method<&EventHandle::Add>("Add", "listener")
        .Method<&EventHandle::Remove>("Remove", "listener")
        .Method<[](EventHandle& self, LuaFunction listener) -> EventHandle& {
            self.Add(std::move(listener));
            return self;
        }>("__add", "listener")
        .Method<[](EventHandle& self, LuaFunction listener) -> EventHandle& {
            self.Remove(std::move(listener));
            return self;
        }>("__sub", "listener");
}

// One matrix element as a field for scripts. The matrix is stored by columns, so row 0, column 3
// is matrix[3][0] and its name is m03. The name is built from single digits, which holds for
// indices up to 9.
template <int Row, int Column>
struct Element {
    static float Get(const Matrix4x4& matrix) { return matrix[Column][Row]; }
    static void Set(Matrix4x4& matrix, float value) { matrix[Column][Row] = value; }
    static constexpr char Name[] = {'m', '0' + Row, '0' + Column, 0};
};

// Turns each number into a row and a column: 6 gives row 1, column 2, so m12. The fold over the
// comma declares them in order, row by row.
template <int... I>
void DeclareElements(ClassBuilder<Matrix4x4>& matrix, std::integer_sequence<int, I...>) {
    (matrix.Field<&Element<I / 4, I % 4>::Get, &Element<I / 4, I % 4>::Set>(Element<I / 4, I % 4>::Name),
     ...);
}

/// The arithmetic that scripts do often is Lua, in engine/script/value_types.lua.
void DeclareMath(Classes& classes) {
    classes.Add<Vector2>("Vector2").Field<&Vector2::x>("x").Field<&Vector2::y>("y");
    classes.Add<Vector3>("Vector3").Field<&Vector3::x>("x").Field<&Vector3::y>("y").Field<&Vector3::z>("z");
    classes.Add<Vector4>("Vector4")
        .Field<&Vector4::x>("x")
        .Field<&Vector4::y>("y")
        .Field<&Vector4::z>("z")
        .Field<&Vector4::w>("w");
    classes.Add<Color>("Color")
        .Field<&Color::r>("r")
        .Field<&Color::g>("g")
        .Field<&Color::b>("b")
        .Field<&Color::a>("a");
    classes.Add<Color32>("Color32")
        .Field<&Color32::r>("r")
        .Field<&Color32::g>("g")
        .Field<&Color32::b>("b")
        .Field<&Color32::a>("a");
    classes.Add<Rect>("Rect")
        .Field<&Rect::x>("x")
        .Field<&Rect::y>("y")
        .Field<&Rect::width>("width")
        .Field<&Rect::height>("height");
    classes.Add<Quaternion>("Quaternion")
        .Field<&Quaternion::x>("x")
        .Field<&Quaternion::y>("y")
        .Field<&Quaternion::z>("z")
        .Field<&Quaternion::w>("w")
        .Function<[](float x, float y, float z) {
            return FromEulerAngles({x, y, z});
        }>("Euler", "x", "y", "z")
        .Function<&AngleAxis>("AngleAxis", "degrees", "axis")
        .Function<[](Vector3 forward, std::optional<Vector3> up) {
            // When up is left out, the y axis stands in, so a forward direction is enough.
            return LookRotation(forward, up.value_or(Vector3(0, 1, 0)));
        }>("LookRotation", "forward", "up")
        .Function<[](Quaternion from, Quaternion to, float t) { return glm::slerp(from, to, t); }>(
            "Slerp", "from", "to", "t")
        .Method<&ToEulerAngles>("ToEulerAngles");

    // The builder is kept in a variable because a helper adds the sixteen elements before the
    // functions are chained on.
    auto matrix = classes.Add<Matrix4x4>("Matrix4x4");
    DeclareElements(matrix, std::make_integer_sequence<int, 16>());
    // In a product a * b, b acts on a point first and a second, as vectors are multiplied on the
    // right.
    matrix.Function<&ComposeMatrix>("Compose", "translation", "rotation", "scale")
        .Method<[](const Matrix4x4& a, const Matrix4x4& b) { return a * b; }>("__mul", "other")
        .Method<[](const Matrix4x4& m) { return glm::inverse(m); }>("Inverse")
        .Method<[](const Matrix4x4& m, Vector3 point) {
            // The 1 makes the translation count, and the division by w makes projections work too:
            // a product of (2, 4, 6, 2) gives (1, 2, 3). For a plain move, turn or scale w is 1
            // and the division changes nothing.
            const Vector4 product = m * Vector4(point, 1);
            return Vector3(product) / product.w;
        }>("MultiplyPoint", "point");
}

void DeclarePreferences(Classes& classes) {
    // A static class has no instances, so these are called on the Preferences table itself. A
    // numeric default is held as a double by Arg, for GetInt as well.
    classes.Static("Preferences")
        .Function<&Preferences::HasKey>("HasKey", "key")
        .Function<&Preferences::GetInt>("GetInt", "key", Arg("defaultValue", 0))
        .Function<&Preferences::GetFloat>("GetFloat", "key", Arg("defaultValue", 0))
        .Function<&Preferences::GetString>("GetString", "key", Arg("defaultValue", ""))
        .Function<&Preferences::SetInt>("SetInt", "key", "value")
        .Function<&Preferences::SetFloat>("SetFloat", "key", "value")
        .Function<&Preferences::SetString>("SetString", "key", "value")
        .Function<&Preferences::DeleteKey>("DeleteKey", "key")
        .Function<&Preferences::DeleteAll>("DeleteAll")
        .Function<&Preferences::Save>("Save");
}

}  // namespace

void DeclareBaseClasses(Classes& classes) {
    // Object goes first: ClassInfo keeps each class after its base, and Nearest relies on that
    // order.
    DeclareObject(classes);
    DeclareMath(classes);
    DeclarePreferences(classes);
}

}  // namespace qel
