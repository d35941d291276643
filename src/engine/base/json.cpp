#include "engine/base/json.h"

#include "engine/base/failure.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace qel {
namespace {

/// Builds the tree from the parser's events.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    Json Root;

    bool null() override { return Add({}); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(int64_t value) override { return Add(value); }
    bool number_unsigned(uint64_t value) override {
        return value <= INT64_MAX ? Add(static_cast<int64_t>(value)) : Add(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) override { return Add(value); }
    bool string(std::string& value) override { return Add(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(true); }
    bool start_array(size_t) override { return Open(false); }
    bool end_object() override { return Close(std::move(_open.back().Members)); }
    bool end_array() override { return Close(std::move(_open.back().Elements)); }

    bool key(std::string& name) override {
        _open.back().Members.emplace_back(std::move(name), Json());
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override {
        // The parser's message starts with its own error code, and ends with a quote of the input, which may
        // be secret.
        std::string_view reason = error.what();
        reason.remove_prefix(reason.find("] ") + 2);
        throw Failure("invalid JSON: {}", reason.substr(0, reason.find("; last read")));
    }

private:
    static constexpr size_t MaxDepth = 200;

    struct Container {
        bool IsObject;
        Json::Array Elements;
        Json::Object Members;
    };

    bool Open(bool isObject) {
        if (_open.size() == MaxDepth) throw Failure("invalid JSON: nested deeper than {} levels", MaxDepth);
        _open.push_back({isObject});
        return true;
    }

    bool Close(Json container) {
        _open.pop_back();
        return Add(std::move(container));
    }

    bool Add(Json value) {
        if (_open.empty()) {
            Root = std::move(value);
        } else if (_open.back().IsObject) {
            _open.back().Members.back().second = std::move(value);
        } else {
            _open.back().Elements.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Container> _open;
};

std::string Dump(const nlohmann::json& scalar) {
    return scalar.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Json::Json(float value) {
    const std::string digits = fmt::format("{}", value);
    std::from_chars(digits.data(), digits.data() + digits.size(), _value.emplace<double>());
}

Json Json::Parse(std::string_view text) {
    TreeBuilder builder;
    nlohmann::json::sax_parse(text, &builder);
    return std::move(builder.Root);
}

std::string Json::ToString() const {
    std::string text;
    Write(text);
    return text;
}

void Json::Write(std::string& text) const {
    if (IsArray()) {
        text += '[';
        for (const Json& element : Elements()) {
            if (&element != Elements().data()) text += ',';
            element.Write(text);
        }
        text += ']';
    } else if (IsObject()) {
        text += '{';
        for (const auto& member : Members()) {
            if (&member != Members().data()) text += ',';
            text += Dump(member.first) + ':';
            member.second.Write(text);
        }
        text += '}';
    } else if (const auto* string = AsString()) {
        text += Dump(*string);
    } else if (const auto* integer = std::get_if<int64_t>(&_value)) {
        text += std::to_string(*integer);
    } else if (const auto number = AsNumber()) {
        text += Dump(*number);
    } else {
        text += IsNull() ? "null" : *AsBool() ? "true" : "false";
    }
}

std::optional<bool> Json::AsBool() const {
    const auto* value = std::get_if<bool>(&_value);
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<int64_t> Json::AsInteger() const {
    if (const auto* integer = std::get_if<int64_t>(&_value)) return *integer;
    const auto* number = std::get_if<double>(&_value);
    return number && std::abs(*number) < 0x1p63 ? std::optional(static_cast<int64_t>(*number)) : std::nullopt;
}

std::optional<double> Json::AsNumber() const {
    if (const auto* integer = std::get_if<int64_t>(&_value)) return static_cast<double>(*integer);
    const auto* number = std::get_if<double>(&_value);
    return number ? std::optional(*number) : std::nullopt;
}

const Json::Array& Json::Elements() const {
    static const Array none;
    return IsArray() ? std::get<Array>(_value) : none;
}

const Json::Object& Json::Members() const {
    static const Object none;
    return IsObject() ? std::get<Object>(_value) : none;
}

const Json& Json::operator[](std::string_view name) const {
    static const Json missing;
    const Object& members = Members();
    const auto found = std::ranges::find(members.rbegin(), members.rend(), name, &Object::value_type::first);
    return found == members.rend() ? missing : found->second;
}

void Json::Set(std::string_view name, Json value) {
    Object& members = IsObject() ? std::get<Object>(_value) : _value.emplace<Object>();
    const auto found = std::ranges::find(members.rbegin(), members.rend(), name, &Object::value_type::first);
    (found == members.rend() ? members.emplace_back(name, Json()) : *found).second = std::move(value);
}

}  // namespace qel
