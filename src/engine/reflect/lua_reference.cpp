/*
 * Turns the table of declared classes into a Markdown page. WriteLuaReference walks ClassInfo::All
 * once per kind for the contents and once more for the sections, where WriteClass writes a
 * heading, a table of values and a table of members. DescribeForm builds the signature in a member
 * row from the parameter types, DefaultText and the results. The links work only because the
 * contents and the base class lines pass names through the same Anchor, which has to match the
 * anchor a Markdown viewer makes from the heading.
 */
#include "engine/reflect/lua_reference.h"

#include "engine/reflect/class_info.h"

#include <fmt/format.h>

#include <cctype>
#include <string_view>
#include <utility>
#include <variant>

namespace qel {
namespace {

const char* KindName(ClassKind kind) {
    switch (kind) {
    case ClassKind::Static: return "static class";
    case ClassKind::Object: return "object";
    case ClassKind::Shared: return "shared object";
    case ClassKind::Struct: return "value";
    case ClassKind::Enum: return "enumeration";
    case ClassKind::Flags: return "flags";
    case ClassKind::Delegate: return "function type";
    }
    return "";
}

// Keeps letters, digits, hyphens and underscores, in lower case, and drops the rest: "Ui.Text_Box"
// gives "uitext_box".
std::string Anchor(const std::string& name) {
    std::string anchor;
    for (char c : name) {
        // The cast is needed because isalnum is undefined for a negative char, which a byte above
        // 127 can be.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return anchor;
}

/// An enumeration's default is shown by its name where it has one.
std::string EnumDefault(const std::string& type, double value) {
    const ClassInfo* info = ClassInfo::Find(type);
    // The empty text tells DefaultText to write the plain number.
    if (!info || (info->Kind != ClassKind::Enum && info->Kind != ClassKind::Flags)) return {};
    for (const auto& [name, number] : info->Values) {
        // Where two names share a number, the first declared one is shown. A combination of flags
        // matches only if it has a name of its own: with just 1 and 2 declared, a default of 3
        // stays a number.
        if (static_cast<double>(number) == value) return fmt::format("{}.{}", info->Name, name);
    }
    return {};
}

std::string DefaultText(const Arg& arg, const std::string& type) {
    // Enumeration defaults are stored as numbers too, so the name is tried before the visit below
    // formats the number.
    if (const double* number = std::get_if<double>(&arg.Default)) {
        std::string name = EnumDefault(type, *number);
        if (!name.empty()) return name;
    }
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // No default was declared. DescribeForm takes the empty text as a sign to leave out
            // the " = " part.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return "nil";
            } else if constexpr (std::is_same_v<T, bool>) {
                return value ? "true" : "false";
            } else if constexpr (std::is_same_v<T, double>) {
                return fmt::format("{}", value);
            } else {
                // The quotes keep an empty string apart from a missing default, as its text is
                // then two quote marks and not empty.
                return fmt::format("\"{}\"", value);
            }
        },
        arg.Default);
}

/// "method", "function", or for a method named as an operator, the operator: "operator `+`".
std::string FunctionKind(const FunctionInfo& function) {
    static constexpr std::pair<std::string_view, std::string_view> operators[] = {
        {"__add", "+"}, {"__sub", "-"}, {"__mul", "*"}, {"__div", "/"},     {"__unm", "unary -"},
        {"__eq", "=="}, {"__lt", "<"},  {"__le", "<="}, {"__concat", ".."}, {"__len", "#"},
    };
    for (const auto& [name, symbol] : operators) {
        // Only a method counts as an operator. A static function with such a name is listed as a
        // plain function.
        if (function.IsMethod && function.Name == name) return fmt::format("operator `{}`", symbol);
    }
    return function.IsMethod ? "method" : "function";
}

/// A table cell may not hold a bar.
std::string Cell(std::string text) {
    std::string out;
    for (char c : text) {
        // The backslash keeps the bar from ending the cell: "a|b" becomes "a\|b".
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::string DescribeForm(const FunctionInfo& function, const OverloadInfo& overload) {
    // Without a Results function the form has no described signature, so its parameters are not
    // listed either.
    if (!overload.Results) return "(...)";
    std::string text = "(";
    // Parameter 0 of a method is the instance, which the colon call passes by itself. A method
    // with the parameters self, x and y is therefore shown with x and y, and the comma test below
    // counts from x.
    const size_t first = function.IsMethod ? 1 : 0;
    for (size_t i = first; i < overload.Parameters.size(); ++i) {
        const ParameterInfo& parameter = overload.Parameters[i];
        if (i > first) text += ", ";
        // A parameter declared without a name shows its type alone.
        if (parameter.Declared.Name) text += fmt::format("{}: ", parameter.Declared.Name);
        const std::string type = parameter.TypeName();
        text += type;
        const std::string value = DefaultText(parameter.Declared, type);
        if (!value.empty()) text += " = " + value;
    }
    text += ")";
    const std::string results = overload.Results();
    // A function that returns nothing gets no arrow.
    if (!results.empty()) text += " → " + results;
    return text;
}

namespace {

void WriteClass(std::string& out, const ClassInfo& info) {
    out += fmt::format("### {}\n\n", info.Name);
    std::string line = KindName(info.Kind);
    if (info.Base) line += fmt::format(", based on [{}](#{})", info.Base->Name, Anchor(info.Base->Name));
    if (!info.HasGlobal) line += ", with no global table";
    out += "*" + line + "*\n\n";

    if (!info.Values.empty()) {
        out += "| Value | Number |\n|---|---|\n";
        for (const auto& [name, value] : info.Values) out += fmt::format("| `{}` | {} |\n", name, value);
        out += "\n";
    }
    // An enumeration often has values only, and would otherwise end with an empty member table.
    if (info.Functions.empty() && info.Properties.empty()) return;
    out += "| Member | Kind | Form |\n|---|---|---|\n";
    for (const PropertyInfo& property : info.Properties) {
        std::string kind = property.IsStatic ? "static field" : "field";
        // A property without Assign cannot be written from Lua.
        if (!property.Assign) kind += ", read-only";
        out += fmt::format("| `{}` | {} | {} |\n", property.Name, kind, Cell(property.TypeName()));
    }
    for (const FunctionInfo& function : info.Functions) {
        const std::string kind = FunctionKind(function);
        // One row per overload: a function with three forms fills three rows with the same name
        // and kind.
        for (const OverloadInfo& overload : function.Overloads) {
            out += fmt::format("| `{}` | {} | `{}` |\n", function.Name, kind,
                               Cell(DescribeForm(function, overload)));
        }
    }
    out += "\n";
}

}  // namespace

std::string WriteLuaReference() {
    const auto& all = ClassInfo::All();
    std::string out =
        "# Lua reference\n\n"
        "Everything that Lua can reach, written from the class declarations by `build/qel-reference "
        "docs/lua-reference.md`; `./test` fails when this page is out of date. A method is called with a "
        "colon "
        "(`widget:SetRect(...)`), a function with a dot. A type ending in `?` may be nil, `T[]` is a "
        "sequence "
        "table, and `out T` is a parameter to pass as nil whose value comes back as a further result. The "
        "value types' arithmetic, `Routine` and the frame events are scripts: see "
        "[scripting.md](scripting.md).\n\n";

    // Sets the order of the sections. A kind that is not in this list would leave its classes out
    // of the page without any error.
    static constexpr ClassKind order[] = {ClassKind::Static,  ClassKind::Object, ClassKind::Shared,
                                          ClassKind::Struct,  ClassKind::Enum,   ClassKind::Flags,
                                          ClassKind::Delegate};
    // Read with the same index as the order above, so both lists must change together.
    static constexpr const char* titles[] = {"Static classes", "Objects", "Shared objects", "Values",
                                             "Enumerations",   "Flags",   "Function types"};
    out += "## Contents\n\n";
    for (size_t k = 0; k < std::size(order); ++k) {
        std::string names;
        for (const ClassInfo& info : all) {
            if (info.Kind != order[k]) continue;
            // An empty list so far means this is the first name, which takes no comma before it.
            names += fmt::format("{}[{}](#{})", names.empty() ? "" : ", ", info.Name, Anchor(info.Name));
        }
        if (!names.empty()) out += fmt::format("- **{}**: {}\n", titles[k], names);
    }
    out += "\n";
    for (size_t k = 0; k < std::size(order); ++k) {
        bool any = false;
        for (const ClassInfo& info : all) {
            if (info.Kind != order[k]) continue;
            // The section title waits for the first class of its kind, so a kind without classes
            // leaves no bare heading, just as it leaves no line in the contents.
            if (!any) out += fmt::format("## {}\n\n", titles[k]);
            any = true;
            WriteClass(out, info);
        }
    }
    return out;
}

}  // namespace qel
