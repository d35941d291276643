/*
 * Merges overloads of one name into a single FunctionInfo, and gives a builder for a class without
 * instances, reusing its ClassInfo when the name is already declared.
 */
#include "engine/reflect/classes.h"

#include <algorithm>

namespace qel {

void detail::AddFunction(ClassInfo& type, const char* name, bool isMethod, OverloadInfo overload,
                         std::initializer_list<Arg> args) {
    // Parameter 0 of a method is the object, so two `args` land on parameters 1 and 2.
    size_t index = isMethod;
    for (const Arg& arg : args) overload.Parameters[index++].Declared = arg;

    const auto found = std::ranges::find(type.Functions, name, &FunctionInfo::Name);
    FunctionInfo& function =
        found != type.Functions.end()
            ? *found
            : type.Functions.emplace_back(FunctionInfo{name, type.Name + '.' + name, isMethod});
    // `isMethod` counts only for a new name; later overloads must agree with it.
    if (function.IsMethod != isMethod) throw Failure("{} is both a method and a function", function.FullName);
    function.Overloads.push_back(std::move(overload));
}

ClassBuilder<detail::NoInstance> Classes::Static(const char* name) {
    const ClassInfo* known = ClassInfo::Find(name);
    return ClassBuilder<detail::NoInstance>(known ? const_cast<ClassInfo&>(*known)
                                                  : ClassInfo::Declare(name, ClassKind::Static));
}

}  // namespace qel
