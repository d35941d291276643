#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

struct ClassInfo;
class Object;

/// The base of everything that Lua holds by reference. Derive from Object or from Shared.
class Reflected {
public:
    Reflected() = default;
    Reflected(const Reflected&) = delete;
    Reflected& operator=(const Reflected&) = delete;
    virtual ~Reflected() = default;

    /// The most derived class that was declared.
    const ClassInfo& Class() const;

private:
    mutable const ClassInfo* _class = nullptr;
};

/// Lives as long as someone holds it: always in a std::shared_ptr, of which Lua keeps one too.
class Shared : public Reflected, public std::enable_shared_from_this<Shared> {};

enum class HideFlags {
    None = 0,
    Hidden = 1,  ///< Left out of searches by type, name and tag.
};

/// The table that owns every Object. Main thread only.
class Objects {
public:
    static void Adopt(std::unique_ptr<Object> object);

    /// The live objects, oldest first.
    static std::vector<Object*> All();

    /// The end of the frame: ends what Destroy was called on, and frees the memory of all that has ended.
    static void Collect();

    /// The end of the process: ends and frees everything, pinned or not, newest first.
    static void Clear();

    /// The two halves of DestroyNow, for an object that ends its parts together with itself. BeginEnd is
    /// false when someone else has begun already.
    static bool BeginEnd(Object& object);
    static void FinishEnd(Object& object);

private:
    template <class>
    friend class Ref;

    struct Slot {
        std::unique_ptr<Object> Occupant;
        uint32_t Generation = 1;
    };
    static std::vector<Slot> _slots;
};

/// Lives from Create until Destroy: scene objects, components and assets. Hold one in a Ref. A plain pointer
/// or reference stays safe to touch until the end of the frame, even when the object is destroyed meanwhile.
class Object : public Reflected {
public:
    HideFlags Flags = HideFlags::None;

    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// Grows with every object that is created.
    int64_t Id() const { return _id; }

    /// Its place in the table, which a later object takes over.
    uint32_t Slot() const { return _slot; }

    /// Still true while it is ending, that is during the callbacks of its destruction.
    bool IsAlive() const { return _life != Life::Ended; }
    bool IsEnding() const { return _life != Life::Living; }

    /// A pinned object refuses to be destroyed on its own.
    bool IsPinned() const { return _pinned; }
    void Pin() { _pinned = true; }
    void Unpin() { _pinned = false; }

    /// A new object of the same class, with the same name and stored fields.
    virtual Object& Clone() const;

protected:
    /// Called once, when it is destroyed. The destructor runs later, at the end of the frame.
    virtual void OnEnd() {}

private:
    friend class Objects;
    friend void DestroyNow(Object* object);
    enum class Life : uint8_t { Living, Ending, Ended };

    std::string _name;
    int64_t _id = 0;
    uint32_t _slot = UINT32_MAX;
    Life _life = Life::Living;
    bool _pinned = false;
};

/// For assets. Scene objects come from SceneObject::Create, and components from AddComponent.
template <class T, class... Args>
T& Create(Args&&... args) {
    auto owner = std::make_unique<T>(std::forward<Args>(args)...);
    T& object = *owner;
    Objects::Adopt(std::move(owner));
    return object;
}

/// Ends the object at the end of the frame, or at once. Null and ended objects are ignored; pinned ones
/// throw.
void Destroy(Object* object);
void DestroyNow(Object* object);

/// A reference that turns null when its object is destroyed. It converts to and from T*.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) {
        if (!object || !object->IsAlive() || object->Slot() == UINT32_MAX) return;
        _slot = object->Slot();
        _generation = Objects::_slots[_slot].Generation;
    }

    T* Get() const {
        if (_generation == 0) return nullptr;
        const auto& slot = Objects::_slots[_slot];
        return slot.Generation == _generation ? static_cast<T*>(slot.Occupant.get()) : nullptr;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

    /// Asks the memory for the entry that Get reads, for a loop over many objects that lie apart.
    void Prefetch() const {
        if (_generation != 0) __builtin_prefetch(&Objects::_slots[_slot]);
    }

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace qel
