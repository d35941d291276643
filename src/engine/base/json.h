#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qel {

/// A JSON value. Objects keep their members in order. Reading never throws: what is missing is null.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default;
    Json(bool value) : _value(value) {}
    Json(int value) : _value(int64_t{value}) {}
    Json(int64_t value) : _value(value) {}
    Json(float value);  ///< Keeps the float's shortest decimal form, so that 0.1f is written 0.1.
    Json(double value) : _value(value) {}
    Json(const char* value) : _value(std::string(value)) {}
    Json(std::string_view value) : _value(std::string(value)) {}
    Json(std::string value) : _value(std::move(value)) {}
    Json(Array value) : _value(std::move(value)) {}
    Json(Object value) : _value(std::move(value)) {}

    /// Throws a Failure with the place and the reason. Nesting is limited to 200 levels.
    static Json Parse(std::string_view text);

    /// The compact text, always valid JSON: bad UTF-8 becomes U+FFFD, and numbers that are not finite null.
    std::string ToString() const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    bool IsArray() const { return std::holds_alternative<Array>(_value); }
    bool IsObject() const { return std::holds_alternative<Object>(_value); }

    /// The value when it is of that kind. AsInteger also takes a number with a fraction, and cuts it off.
    std::optional<bool> AsBool() const;
    std::optional<int64_t> AsInteger() const;
    std::optional<double> AsNumber() const;
    const std::string* AsString() const { return std::get_if<std::string>(&_value); }

    /// Empty when the value is of another kind.
    const Array& Elements() const;
    const Object& Members() const;

    /// The last member of that name, found by a linear search.
    const Json& operator[](std::string_view name) const;

    /// Replaces the member in its place, or appends it. A value that is no object becomes one.
    void Set(std::string_view name, Json value);

private:
    void Write(std::string& text) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object> _value;
};

}  // namespace qel
