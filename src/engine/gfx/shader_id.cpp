#include "engine/gfx/shader_id.h"

#include "engine/base/failure.h"

#include <deque>
#include <unordered_map>

namespace qel {
namespace {

struct Table {
    std::deque<std::string> names{""};
    std::unordered_map<std::string_view, int> numbers{{"", 0}};
};

Table& Names() {
    static Table table;
    return table;
}

}  // namespace

ShaderId::ShaderId(std::string_view name) {
    Table& table = Names();
    if (const auto found = table.numbers.find(name); found != table.numbers.end()) {
        _number = found->second;
        return;
    }
    _number = static_cast<int>(table.names.size());
    table.numbers.emplace(table.names.emplace_back(name), _number);
}

ShaderId ShaderId::FromNumber(int number) {
    if (number < 0 || number >= std::ssize(Names().names))
        throw Failure("{} is no shader property id", number);
    ShaderId id;
    id._number = number;
    return id;
}

const std::string& ShaderId::Name() const {
    return Names().names[_number];
}

}  // namespace qel
