#pragma once

#include <string>

namespace qel {

/// The reference of everything that Lua can reach, as Markdown, written from the class declarations: each class
/// with its base, functions (every form, with parameter names, types and defaults, and results), properties and
/// values. Classes and members stand in the order of declaration, so the text changes only with the
/// declarations. Call it after every class is declared.
std::string WriteLuaReference();

struct FunctionInfo;
struct OverloadInfo;

/// One form of a function as the reference shows it: "(x: number, y: number = 0) → number".
std::string DescribeForm(const FunctionInfo& function, const OverloadInfo& overload);

}  // namespace qel
