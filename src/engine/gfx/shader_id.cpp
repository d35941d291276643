/*
 * Interns names in one process-wide table: a new name gets the next free number, a known one its
 * old number, and nothing is removed. Number 0 is the empty name.
 */
#include "engine/gfx/shader_id.h"

#include "engine/base/failure.h"

#include <deque>
#include <unordered_map>

namespace qel {
namespace {

struct Table {
    // The keys of Numbers are views into these strings. A deque does not move its elements when it
    // grows at the end; a vector would leave the views dangling.
    std::deque<std::string> Names{""};
    std::unordered_map<std::string_view, int> Numbers{{"", 0}};
};

Table& Names() {
    static Table table;
    return table;
}

}  // namespace

ShaderId::ShaderId(std::string_view name) {
    Table& table = Names();
    if (const auto found = table.Numbers.find(name); found != table.Numbers.end()) {
        _number = found->second;
        return;
    }
    _number = static_cast<int>(table.Names.size());
    table.Numbers.emplace(table.Names.emplace_back(name), _number);
}

ShaderId ShaderId::FromNumber(int number) {
    if (number < 0 || number >= std::ssize(Names().Names))
        throw Failure("{} is no shader property id", number);
    ShaderId id;
    id._number = number;
    return id;
}

const std::string& ShaderId::Name() const {
    return Names().Names[_number];
}

}  // namespace qel
