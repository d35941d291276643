/*
 * Declares shaders, materials, property blocks, compute objects, curves and gradients to the class
 * registry, so that scripts and content can use them by name. Access supplies one set of typed
 * getters and setters to each class that keeps its data in a ShaderValues member called Values.
 * ValueTable and Tiling reshape the same data for materials: the first as tables by kind for
 * content, the second as the scale and offset halves of one vector. DeclareMaterialClasses is the
 * entry point and runs the other declarations in order, then adds the two shader asset types.
 */
#include "engine/gfx/compute.h"
#include "engine/gfx/curves.h"
#include "engine/gfx/gfx_classes.h"
#include "engine/gfx/lifetime.h"
#include "engine/gfx/material.h"
#include "engine/gfx/shader_asset.h"
#include "engine/gfx/texture.h"

#include <cstring>

namespace qel {
namespace {

using Kind = ShaderValues::Kind;

/// The typed getters and setters of a class that has `Values`.
template <class T>
struct Access {
    // A material answers with its shader's default when it has no value of its own. The other
    // holders have only Values, so an unset id gives null there, and the getters below must cope
    // with that.
    static const ShaderValues::Value* Find(const T& holder, ShaderId id) {
        if constexpr (std::is_same_v<T, Material>)
            return holder.Find(id);
        else
            return holder.Values.Find(id);
    }

    // Reads the stored floats as elements of another size. The division rounds down, so an
    // incomplete last element is dropped: 32 floats give two matrices, and 6 floats give one
    // Vector4.
    template <class Element>
    static std::vector<Element> GetArray(const T& holder, ShaderId id) {
        const ShaderValues::Value* value = Find(holder, id);
        std::vector<Element> elements(value ? value->Array.size() * sizeof(float) / sizeof(Element) : 0);
        // This test also guards the null value, because a missing id leaves the vector empty.
        if (!elements.empty())
            std::memcpy(static_cast<void*>(elements.data()), value->Array.data(),
                        elements.size() * sizeof(Element));
        return elements;
    }

    // Writes to the holder's own values, never to the shader's defaults, so a getter on a material
    // finds the new array first.
    template <class Element>
    static void SetArray(T& holder, ShaderId id, const std::vector<Element>& elements) {
        holder.Values.template SetArray<Element>(id, elements);
    }

    // Numbers, vectors and colours share the Vector member, so one lookup serves GetFloat, GetInt
    // and GetColor too. An id without a value reads as zeros.
    static Vector4 GetVector(const T& holder, ShaderId id) {
        return Find(holder, id) ? Find(holder, id)->Vector : Vector4();
    }
    static float GetFloat(const T& holder, ShaderId id) { return GetVector(holder, id).x; }
    // Cuts toward zero, so 2.9 gives 2 and -1.7 gives -1. The number passes through a float on the
    // way, which holds whole numbers exactly only up to 16777216; 16777217 does not come back
    // unchanged.
    static double GetInt(const T& holder, ShaderId id) { return std::trunc(GetFloat(holder, id)); }
    static Color GetColor(const T& holder, ShaderId id) { return ToColor(GetVector(holder, id)); }
    // Asks Values directly instead of going through Find, so for a material this does not consult
    // the shader's defaults, unlike the getters above.
    static Texture* GetTexture(const T& holder, ShaderId id) { return holder.Values.GetTexture(id); }
    // A matrix is kept as an array of 16 floats. A missing id, or an array with fewer floats,
    // gives the identity.
    static Matrix4x4 GetMatrix(const T& holder, ShaderId id) {
        const auto matrices = GetArray<Matrix4x4>(holder, id);
        return matrices.empty() ? Matrix4x4(1) : matrices[0];
    }

    // Turns a setter of ShaderValues into a function that takes the holder, which is the form
    // Declare needs to register it as a method of T. Value is spelled out there, so that SetInt
    // can take an int and still go through SetFloat.
    template <auto Setter, class Value>
    static void Set(T& holder, ShaderId id, Value value) {
        (holder.Values.*Setter)(id, value);
    }

    // Takes the builder after Add and returns it, so a class can chain its own members behind
    // these. A getter or setter added here appears on materials, property blocks and compute
    // shaders alike.
    static ClassBuilder<T> Declare(ClassBuilder<T> builder) {
        return builder.template Method<&GetFloat>("GetFloat", "name")
            .template Method<&GetInt>("GetInt", "name")
            .template Method<&GetVector>("GetVector", "name")
            .template Method<&GetColor>("GetColor", "name")
            .template Method<&GetMatrix>("GetMatrix", "name")
            .template Method<&GetTexture>("GetTexture", "name")
            .template Method<&GetArray<float>>("GetFloatArray", "name")
            .template Method<&GetArray<Vector4>>("GetVectorArray", "name")
            .template Method<&GetArray<Color>>("GetColorArray", "name")
            .template Method<&GetArray<Matrix4x4>>("GetMatrixArray", "name")
            .template Method<&Set<&ShaderValues::SetFloat, float>>("SetFloat", "name", "value")
            .template Method<&Set<&ShaderValues::SetFloat, int>>("SetInt", "name", "value")
            .template Method<&Set<&ShaderValues::SetVector, Vector4>>("SetVector", "name", "value")
            .template Method<&Set<&ShaderValues::SetColor, Color>>("SetColor", "name", "value")
            .template Method<&Set<&ShaderValues::SetMatrix, Matrix4x4>>("SetMatrix", "name", "value")
            .template Method<&Set<&ShaderValues::SetTexture, Texture*>>("SetTexture", "name", "texture")
            .template Method<&Set<&ShaderValues::SetBuffer, ComputeBuffer*>>("SetBuffer", "name", "buffer")
            .template Method<&SetArray<float>>("SetFloatArray", "name", "values")
            .template Method<&SetArray<Vector4>>("SetVectorArray", "name", "values")
            .template Method<&SetArray<Color>>("SetColorArray", "name", "values")
            .template Method<&SetArray<Matrix4x4>>("SetMatrixArray", "name", "values");
    }
};

using MaterialAccess = Access<Material>;

/// A material's values of one kind, as content holds them.
template <Kind StoredKind, class Value, auto Getter, auto Setter>
struct ValueTable {
    // Collects only what the material itself has set. Shader defaults stay out, so storing a
    // material does not freeze them and a later change to the shader still shows.
    static std::map<std::string, Value> Get(const Material& material) {
        std::map<std::string, Value> table;
        for (const ShaderValues::Value& value : material.Values.All()) {
            // The kinds are kept apart, so a colour appears in Colors and not also in Vectors,
            // though both lie in the same member.
            if (value.Type == StoredKind) table[value.Id.Name()] = Getter(material, value.Id);
        }
        return table;
    }
    // Adds or overwrites the named values and leaves the rest as they are; an empty table
    // therefore clears nothing.
    static void Set(Material& material, const std::map<std::string, Value>& table) {
        for (const auto& [name, value] : table) (material.Values.*Setter)(name, value);
    }
};
using Floats = ValueTable<Kind::Float, float, &MaterialAccess::GetFloat, &ShaderValues::SetFloat>;
using Vectors = ValueTable<Kind::Vector, Vector4, &MaterialAccess::GetVector, &ShaderValues::SetVector>;
using Colors = ValueTable<Kind::Color, Color, &MaterialAccess::GetColor, &ShaderValues::SetColor>;
using Textures = ValueTable<Kind::Texture, Texture*, &MaterialAccess::GetTexture, &ShaderValues::SetTexture>;

/// A texture's scale, or from component 2 on its offset.
template <int First>
struct Tiling {
    // Scale and offset share one vector named after the texture: for _MainTex it is _MainTex_ST,
    // with the scale in x and y and the offset in z and w. Only the material's own values are
    // searched; without one the scale is 1 and the offset 0.
    static Vector4 Whole(const Material& material, ShaderId texture) {
        return ValueLayers{{&material.Values}}.GetVector(texture.Name() + "_ST", {1, 1, 0, 0});
    }
    static Vector2 Get(const Material& material, ShaderId texture) {
        return {Whole(material, texture)[First], Whole(material, texture)[First + 1]};
    }
    // Reads the whole vector first, so that the other half survives. Setting the offset (0.5, 0)
    // on an untouched material stores (1, 1, 0.5, 0).
    static void Set(Material& material, ShaderId texture, Vector2 value) {
        Vector4 whole = Whole(material, texture);
        whole[First] = value.x;
        whole[First + 1] = value.y;
        material.Values.SetVector(texture.Name() + "_ST", whole);
    }
    static Vector2 GetMain(const Material& material) { return Get(material, MainTextureId); }
    static void SetMain(Material& material, Vector2 value) { Set(material, MainTextureId, value); }
};

// Replaces the whole set: keywords that are missing from the list end up switched off. Clearing
// must come first, since the loop only switches on.
void SetKeywords(Material& material, const std::vector<ShaderId>& keywords) {
    material.Keywords = {};
    for (const ShaderId keyword : keywords) material.Keywords.Set(keyword, true);
}

void DeclareShader(Classes& classes) {
    using enum ShaderPropertyType;
    // Because of the `using enum` above, Color in this function means the enumerator and not the
    // colour type.
    classes.Enum<ShaderPropertyType>(
        "ShaderPropertyType",
        {{"Color", Color}, {"Vector", Vector}, {"Float", Float}, {"Texture", Texture}, {"Cubemap", Cubemap}});
    // Describes one declared property to scripts, which get these through the Properties list of
    // Shader below.
    classes.Add<ShaderSource::Property>("ShaderProperty")
        .WithoutGlobal()
        .Field<&ShaderSource::Property::Id>("Name")
        .Field<&ShaderSource::Property::Type>("Type")
        .Field<&ShaderSource::Property::Value>("Default");
    // The keyword functions here change the set that all shaders share, while the methods of the
    // same names on Material change only that material's. Properties returns a copy of the list,
    // so changing it leaves the shader alone.
    classes.Add<Shader, Object>("Shader")
        .Function<&Shader::Find>("Find", "name")
        .Function<[](ShaderId name) { return name.Number(); }>("PropertyToId", "name")
        .Function<[](ShaderId keyword) { Shader::GlobalKeywords().Set(keyword, true); }>("EnableKeyword",
                                                                                         "keyword")
        .Function<[](ShaderId keyword) { Shader::GlobalKeywords().Set(keyword, false); }>("DisableKeyword",
                                                                                          "keyword")
        .Function<[](ShaderId keyword) { return Shader::GlobalKeywords().Has(keyword); }>("IsKeywordEnabled",
                                                                                          "keyword")
        .Function<&Shader::WarmUpAll>("WarmUpAll")
        .Property<&Shader::GlobalBlock>("Globals")
        .Field<&Shader::GlobalMaxDetail>("GlobalMaxDetail")
        .Field<&Shader::MaxDetail>("MaxDetail")
        .Property<[](const Shader& shader) { return shader.Source().Properties; }>("Properties")
        .Method<[](Shader& shader) { return shader.WarmUp(); }>("WarmUp");
}

// Registers a material's script interface on top of the shared accessors. RenderQueue is declared
// twice on purpose: the stored form keeps the raw override, while the property reads the queue in
// effect. With an override of -1 and a shader in queue 2000, a script reads 2000 but content keeps
// -1, so the material goes on following its shader. Writing the property sets the override, and a
// negative number hands control back to the shader. GetPassName throws for a pass that a working
// shader lacks, whereas FindPass answers -1.
void DeclareMaterial(Classes& classes) {
    MaterialAccess::Declare(classes.Add<Material, Object>("Material"))
        .Function<[](Shader& shader) -> Material& { return ScriptAssets::Create<Material>(&shader); }>(
            "New", "shader")
        .Function<[](const Material& original) -> Material& {
            // Clone does not register the copy with ScriptAssets, so that is done here; the
            // overload that takes a shader gets it from ScriptAssets::Create.
            Material& copy = original.Clone();
            ScriptAssets::Add(copy);
            return copy;
        }>("New", "original")
        .Field<&Material::GetShader, &Material::SetShader>("Shader")
        .Field<[](const Material& material) { return material.Keywords.All(); }, &SetKeywords>("Keywords")
        .Stored<&Floats::Get, &Floats::Set>("Floats")
        .Stored<&Vectors::Get, &Vectors::Set>("Vectors")
        .Stored<&Colors::Get, &Colors::Set>("Colors")
        .Stored<&Textures::Get, &Textures::Set>("Textures")
        .Stored<&Material::Tags>("Tags")
        .Stored<&Material::QueueOverride>("RenderQueue")
        .Property<&Material::Queue, &Material::QueueOverride>("RenderQueue")
        .Property<[](const Material& material) { return MaterialAccess::GetColor(material, MainColorId); },
                  [](Material& material, Color color) { material.Values.SetColor(MainColorId, color); }>(
            "Color")
        .Property<[](const Material& material) { return material.Values.GetTexture(MainTextureId); },
                  [](Material& material, Texture* texture) {
                      // Both directions use the material's own values, whereas Color above reads
                      // through to the shader's default when none is set.
                      material.Values.SetTexture(MainTextureId, texture);
                  }>("MainTexture")
        .Property<&Tiling<0>::GetMain, &Tiling<0>::SetMain>("MainTextureScale")
        .Property<&Tiling<2>::GetMain, &Tiling<2>::SetMain>("MainTextureOffset")
        .Method<&Tiling<0>::Get>("GetTextureScale", "name")
        .Method<&Tiling<0>::Set>("SetTextureScale", "name", "scale")
        .Method<&Tiling<2>::Get>("GetTextureOffset", "name")
        .Method<&Tiling<2>::Set>("SetTextureOffset", "name", "offset")
        .Method<&Material::HasProperty>("HasProperty", "name")
        .Method<[](Material& material, ShaderId keyword) { material.Keywords.Set(keyword, true); }>(
            "EnableKeyword", "keyword")
        .Method<[](Material& material, ShaderId keyword) { material.Keywords.Set(keyword, false); }>(
            "DisableKeyword", "keyword")
        .Method<[](const Material& material, ShaderId keyword) { return material.Keywords.Has(keyword); }>(
            "IsKeywordEnabled", "keyword")
        .Property<[](const Material& material) { return material.Passes().size(); }>("PassCount")
        .Method<[](const Material& material, int pass) { return material.PassAt(pass).Name; }>("GetPassName",
                                                                                               "pass")
        .Method<&Material::FindPass>("FindPass", "name")
        .Method<&Material::SetPassEnabled>("SetPassEnabled", "tag", "enabled")
        .Method<&Material::IsPassEnabled>("IsPassEnabled", "tag")
        .Method<&Material::GetTag>("GetTag", "name")
        .Method<[](Material& material, std::string name, std::string value) { material.Tags[name] = value; }>(
            "SetTag", "name", "value")
        .Method<&Material::Lerp>("Lerp", "from", "to", "t")
        .Method<&Material::CopyPropertiesFrom>("CopyPropertiesFrom", "other");
}

// Registers buffers and compute shaders. Shader must already be declared at this point, as it is
// named as the base of ComputeShader. The default arguments let a script leave out dimensions:
// Dispatch(kernel, 8) runs 8 by 1 by 1 groups.
void DeclareCompute(Classes& classes) {
    classes.Add<ComputeBuffer, Object>("ComputeBuffer")
        .Function<&ScriptAssets::Create<ComputeBuffer, const int&, const int&>>("New", "count", "stride")
        .Property<&ComputeBuffer::Count>("Count")
        .Property<&ComputeBuffer::Stride>("Stride")
        .Property<&ComputeBuffer::Counter, &ComputeBuffer::SetCounter>("Counter")
        .Method<&ComputeBuffer::Write>("Write", "bytes", Arg("first", 0))
        .Method<&ComputeBuffer::Read>("Read", "first", "count");
    Access<ComputeShader>::Declare(classes.Add<ComputeShader, Shader>("ComputeShader"))
        .Method<&ComputeShader::FindKernel>("FindKernel", "name")
        .Method<&ComputeShader::Dispatch>("Dispatch", "kernel", "x", Arg("y", 1), Arg("z", 1));
}

// Registers curves and gradients with their keys. None of these names Object as its base, unlike
// the shaders, materials and buffers above.
void DeclareCurves(Classes& classes) {
    classes.Add<Keyframe>("Keyframe")
        .Field<&Keyframe::time>("time")
        .Field<&Keyframe::value>("value")
        .Field<&Keyframe::inTangent>("inTangent")
        .Field<&Keyframe::outTangent>("outTangent");
    classes.Add<GradientColorKey>("GradientColorKey")
        .Field<&GradientColorKey::color>("color")
        .Field<&GradientColorKey::time>("time");
    classes.Add<GradientAlphaKey>("GradientAlphaKey")
        .Field<&GradientAlphaKey::alpha>("alpha")
        .Field<&GradientAlphaKey::time>("time");
    // The keys are stored, so that content can hold curves and a copy keeps them; both fill a new instance.
    classes.Add<AnimationCurve>("AnimationCurve")
        .Constructor()
        .Stored<[](const AnimationCurve& c) { return c.Keys(); },
                [](AnimationCurve& c, std::vector<Keyframe> keys) {
                    // The tangents are passed on explicitly; left out, as scripts may do with
                    // AddKey, they would be 0 and flatten the curve at each key.
                    for (const Keyframe& k : keys) c.AddKey(k.time, k.value, k.inTangent, k.outTangent);
                }>("keys")
        .Function<&AnimationCurve::Linear>("Linear", "timeStart", "valueStart", "timeEnd", "valueEnd")
        .Function<&AnimationCurve::Constant>("Constant", "timeStart", "timeEnd", "value")
        .Method<&AnimationCurve::AddKey>("AddKey", "time", "value", Arg("inTangent", 0.0f),
                                         Arg("outTangent", 0.0f))
        .Method<&AnimationCurve::Evaluate>("Evaluate", "time")
        .Property<&AnimationCurve::Length>("length");
    // Colour and alpha have separate key lists, each with its own times, so they are stored as two
    // entries and need not have the same length.
    classes.Add<Gradient>("Gradient")
        .Constructor()
        .Stored<[](const Gradient& g) { return g.ColorKeys(); },
                [](Gradient& g, std::vector<GradientColorKey> keys) {
                    for (const GradientColorKey& k : keys) g.AddColorKey(k.color, k.time);
                }>("colorKeys")
        .Stored<[](const Gradient& g) { return g.AlphaKeys(); },
                [](Gradient& g, std::vector<GradientAlphaKey> keys) {
                    for (const GradientAlphaKey& k : keys) g.AddAlphaKey(k.alpha, k.time);
                }>("alphaKeys")
        .Method<&Gradient::AddColorKey>("AddColorKey", "color", "time")
        .Method<&Gradient::AddAlphaKey>("AddAlphaKey", "alpha", "time")
        .Method<&Gradient::Evaluate>("Evaluate", "time");
}

}  // namespace

// Shader goes before ComputeShader, which derives from it, so DeclareShader has to stay ahead of
// DeclareCompute.
void DeclareMaterialClasses(Classes& classes) {
    // A block has no shader behind it, so its getters report only what was set on it: an unset
    // number reads as 0 and an unset matrix as the identity.
    Access<PropertyBlock>::Declare(classes.Add<PropertyBlock>("PropertyBlock"))
        .Constructor()
        .Property<[](const PropertyBlock& block) { return block.Values.IsEmpty(); }>("IsEmpty")
        .Method<[](PropertyBlock& block) { block.Values.Clear(); }>("Clear");
    DeclareShader(classes);
    DeclareMaterial(classes);
    DeclareCompute(classes);
    DeclareCurves(classes);
    AssetTypes::Add(ShaderAssetType());
    AssetTypes::Add(ComputeShaderAssetType());
}

}  // namespace qel
