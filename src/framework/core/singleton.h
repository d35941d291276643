#pragma once

#include "engine/world/component.h"

namespace qel {

/// A component of the start scene that exists once. It registers itself when it wakes, and then cannot be
/// destroyed before the process ends.
template <class T>
class Singleton : public Component {
public:
    /// Null before it woke.
    static T* Instance() { return _instance; }

protected:
    void Wake() override {
        _instance = static_cast<T*>(this);
        Pin();
    }

private:
    static inline Ref<T> _instance;
};

}  // namespace qel
