#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace qel {

/// One listener of a Delegate, whatever its arguments.
class Listener {
public:
    virtual ~Listener() = default;

    /// Listeners with one identity are equal: all wrappers of one Lua function share it.
    virtual const void* Identity() const { return this; }

    /// False once calling it can do nothing any more, as when its Lua state was closed.
    virtual bool IsAlive() const { return true; }
};

/// An ordered list of listeners, used for single callbacks and for events alike.
///
/// It is a value and cheap to copy. A call reaches the listeners that the list held when the call began, so
/// they may change the list or destroy its owner. Calling an empty delegate does nothing. To remove a C++
/// listener, keep the Delegate that was added. One that holds Lua functions belongs to the main thread.
template <class... Args>
class Delegate {
public:
    class Target : public Listener {
    public:
        virtual void Invoke(Args... args) = 0;
    };
    using List = std::vector<std::shared_ptr<Target>>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}
    explicit Delegate(List targets) { Assign(std::move(targets)); }

    template <class F,
              class = std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_same_v<F, Delegate>>>
    Delegate(F function) : Delegate(List{std::make_shared<FunctionTarget<F>>(std::move(function))}) {}

    void operator()(Args... args) const {
        if (const auto targets = _targets) {
            for (const auto& target : *targets) target->Invoke(args...);
        }
    }

    explicit operator bool() const { return _targets != nullptr; }

    /// Appends the listeners of `other`, and drops dead ones on the way.
    Delegate& operator+=(const Delegate& other) {
        List targets = Targets();
        std::erase_if(targets, [](const auto& target) { return !target->IsAlive(); });
        for (const auto& target : other.Targets()) targets.push_back(target);
        Assign(std::move(targets));
        return *this;
    }

    /// Removes the last occurrence of the listeners of `other`, if there is one.
    Delegate& operator-=(const Delegate& other) {
        List targets = Targets();
        const List removed = other.Targets();
        const auto found =
            std::find_end(targets.begin(), targets.end(), removed.begin(), removed.end(),
                          [](const auto& a, const auto& b) { return a->Identity() == b->Identity(); });
        if (found == targets.end()) return *this;
        targets.erase(found, found + std::ssize(removed));
        Assign(std::move(targets));
        return *this;
    }

    List Targets() const { return _targets ? *_targets : List(); }

private:
    template <class F>
    class FunctionTarget final : public Target {
    public:
        explicit FunctionTarget(F function) : _function(std::move(function)) {}
        void Invoke(Args... args) override { _function(args...); }

    private:
        F _function;
    };

    void Assign(List targets) {
        _targets = targets.empty() ? nullptr : std::make_shared<const List>(std::move(targets));
    }

    std::shared_ptr<const List> _targets;
};

}  // namespace qel
