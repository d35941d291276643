/*
 * Converts a PreferenceTable to and from the .NET binary serialisation format, as a dictionary
 * with text keys and integer, float, text or null values. Writer and Reader build on the same
 * class shapes, so a change to a shape affects both directions. A file holds the header, the
 * table's record, its comparer, the entry array if there is one, and an end mark, and Reader
 * accepts them in this order only. Both carry state for a single file, so Encode and Decode make a
 * new one for each call. Input that breaks a rule makes Decode throw.
 */
#include "framework/core/preference_file.h"

#include "engine/base/bytes.h"

#include <unordered_map>

namespace qel::PreferenceFile {
namespace {

using String = PreferenceTable::String;
using Value = PreferenceTable::Value;

// The numbers and the one-byte width are part of the file format, since these enums are written
// and read as they are.
enum class Record : uint8_t {
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    String = 6,
    Array = 7,
    TypedPrimitive = 8,
    Reference = 9,
    Null = 10,
    MessageEnd = 11,
};
enum class Type : uint8_t { Primitive = 0, String = 1, Object = 2, SystemClass = 3 };
enum class Primitive : uint8_t { Int32 = 8, Single = 11 };

constexpr uint8_t SingleDimensional = 0;
// These three objects occur at most once in a file and have fixed ids. Strings and pairs are
// numbered from 4 on.
constexpr int32_t TableId = 1, ComparerId = 2, ArrayId = 3;

/// A member of a class record. All primitive members of this shape are 32-bit integers.
struct Member {
    // This is a view, so the text must outlive the member; the shapes below use literals.
    std::string_view Name;
    Type Kind;
    // Filled only for a SystemClass member, the one kind whose class name is put in the record.
    std::string ClassName;
};

struct Class {
    std::string Name;
    std::vector<Member> Members;
};

// The type names are the ones by which other readers of the format know this shape.
std::string TypeArgument(std::string_view name) {
    return fmt::format("[System.{}, mscorlib, Version=4.0.0.0, Culture=neutral, "
                       "PublicKeyToken=b77a5c561934e089]",
                       name);
}

// The 2 after the backtick is the number of type arguments. KeyValuePair gives
// System.Collections.Generic.KeyValuePair`2 followed by the bracketed String and Object arguments.
std::string KeyedByString(std::string_view name) {
    return fmt::format("System.Collections.Generic.{}`2[{},{}]", name, TypeArgument("String"),
                       TypeArgument("Object"));
}

Class ComparerClass() {
    return {fmt::format("System.Collections.Generic.GenericEqualityComparer`1[{}]", TypeArgument("String"))};
}

Class PairClass() {
    return {KeyedByString("KeyValuePair"), {{"key", Type::String}, {"value", Type::Object}}};
}

Class TableClass(bool withEntries) {
    Class table{KeyedByString("Dictionary"),
                {{"Version", Type::Primitive},
                 {"Comparer", Type::SystemClass, ComparerClass().Name},
                 {"HashSize", Type::Primitive},
                 {"KeyValuePairs", Type::SystemClass, PairClass().Name + "[]"}}};
    // KeyValuePairs must stay the last member: it is dropped here for a table without an entry
    // array, and Reader shortens the shape from the end as well.
    if (!withEntries) table.Members.pop_back();
    return table;
}

class Writer {
public:
    std::string WriteFile(const PreferenceTable& table) {
        // The hash size, not the number of entries, decides whether the array is written. A table
        // that has entries therefore needs a hash size other than 0.
        const bool withEntries = table.HashSize != 0;
        Put(Record::Header, TableId, int32_t{-1}, int32_t{1}, int32_t{0});
        PutClass(TableId, TableClass(withEntries));
        // The member values follow in the order in which TableClass lists them. The references
        // point forward, to objects that are written further on.
        Put(table.Version, Record::Reference, ComparerId, table.HashSize);
        if (withEntries) Put(Record::Reference, ArrayId);
        PutClass(ComparerId, ComparerClass());
        if (withEntries) PutEntries(table);
        Put(Record::MessageEnd);
        return std::move(_out.Bytes);
    }

private:
    // Each argument is written in the width of its own type, from left to right. A literal of
    // another type would shift everything after it, hence the explicit int32_t at the calls.
    template <class... Numbers>
    void Put(Numbers... numbers) {
        (_out.Write(numbers), ...);
    }

    // The length goes out seven bits at a time, lowest first, with the high bit set on each byte
    // that has another after it. A length of 300 becomes AC 02, and one below 128 takes a single
    // byte.
    void PutText(std::string_view text) {
        size_t length = text.size();
        for (; length >= 0x80; length >>= 7) Put(static_cast<uint8_t>(length | 0x80));
        Put(static_cast<uint8_t>(length));
        _out.Bytes += text;
    }

    // The format wants all names, then all kinds, then the extra type data, so the members are
    // walked three times. String and Object members have no extra data.
    void PutClass(int32_t id, const Class& shape) {
        Put(Record::SystemClassWithMembersAndTypes, id);
        PutText(shape.Name);
        Put(static_cast<int32_t>(shape.Members.size()));
        for (const Member& member : shape.Members) PutText(member.Name);
        for (const Member& member : shape.Members) Put(member.Kind);
        for (const Member& member : shape.Members) {
            if (member.Kind == Type::Primitive) Put(Primitive::Int32);
            if (member.Kind == Type::SystemClass) PutText(member.ClassName);
        }
    }

    void PutEntries(const PreferenceTable& table) {
        const Class pair = PairClass();
        Put(Record::Array, ArrayId, SingleDimensional, int32_t{1}, static_cast<int32_t>(table.Size()),
            Type::SystemClass);
        PutText(pair.Name);
        // What nothing refers to, as these pairs, has a negative id.
        const int32_t firstPair = -_nextId;
        // Only the first pair describes its class; later ones name the first pair's id instead.
        // With integer values the first pair is -4 and its key 5, then the second pair is -6,
        // refers to -4, and has key 7.
        table.ForEach([&](const std::string& key, const Value& value) {
            if (const int32_t id = -_nextId++; id == firstPair) {
                PutClass(id, pair);
            } else {
                Put(Record::ClassWithId, id, firstPair);
            }
            PutString(key);
            std::visit([this](const auto& content) { PutValue(content); }, value);
        });
    }

    void PutString(std::string_view text) {
        Put(Record::String, _nextId++);
        PutText(text);
    }

    void PutValue(int32_t integer) { Put(Record::TypedPrimitive, Primitive::Int32, integer); }
    void PutValue(float number) { Put(Record::TypedPrimitive, Primitive::Single, number); }

    // A null pointer and an empty text are different values: the first becomes a Null record, the
    // second a string of length 0.
    void PutValue(const String& text) {
        if (!text) return Put(Record::Null);
        // Only a text with several owners can turn up again, so others skip the map. Sharing goes
        // by address, so equal texts in separate strings are written twice. The id noted here is
        // the one that PutString takes next.
        if (text.use_count() > 1) {
            const auto [shared, first] = _sharedIds.try_emplace(text.get(), _nextId);
            if (!first) return Put(Record::Reference, shared->second);
        }
        PutString(*text);
    }

    ByteWriter _out;
    // One counter serves strings and, negated, pairs, so no number is used for both.
    int32_t _nextId = ArrayId + 1;
    std::unordered_map<const std::string*, int32_t> _sharedIds;
};

class Reader {
public:
    // The bytes must outlive the Reader, because the string records keep views into them.
    explicit Reader(std::string_view bytes) : _in(bytes) {}

    PreferenceTable ReadFile() {
        const int32_t rootId = ReadHeader();
        const auto [tableId, memberCount] = ReadClass(TableClass(true), 3);
        Require(tableId == rootId, "the root object");
        // The fourth member is the entry array. A table without it must have hash size 0, and one
        // with it a positive hash size.
        const bool withEntries = memberCount == 4;
        const auto version = _in.Read<uint32_t>();
        const int32_t comparerId = ReadReference();
        const auto hashSize = _in.Read<int32_t>();
        Require(withEntries ? hashSize > 0 : hashSize == 0, "a hash size that fits the table's members");
        const int32_t arrayId = withEntries ? ReadReference() : 0;
        Require(ReadClass(ComparerClass(), 0).Id == comparerId, "the table's comparer");

        PreferenceTable table;
        table.HashSize = hashSize;
        if (withEntries) ReadEntries(arrayId, table);
        Expect(Record::MessageEnd, "the message's end");
        // Assigned after the entries are in, so that the version from the file stands whatever
        // filling the table did to it.
        table.Version = version;
        return table;
    }

private:
    struct ClassRecord {
        int32_t Id;
        size_t MemberCount;
    };

    /// A string record. Its text is copied out of the file once, when a value first needs it.
    struct StringRecord {
        int32_t Id;
        std::string_view Text;
        String Copy;
    };

    // Mostly called once the value has been read, so the offset in the message is where that value
    // ends.
    void Require(bool holds, std::string_view what) const {
        if (!holds) throw Failure("{} is expected before offset {}", what, _in.Position());
    }

    template <class Number>
    void Expect(Number number, std::string_view what) {
        Require(_in.Read<Number>() == number, what);
    }

    std::string_view ReadText() {
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts of 0, 7, 14, 21 and 28 allow five bytes; a sixth would come with 35 and
            // throws. AC 02 gives 44 + (2 << 7) = 300. Five groups can hold 35 bits, hence the
            // 64-bit length.
            Require(shift <= 28, "a text length of at most five bytes");
            const auto byte = _in.Read<uint8_t>();
            length |= uint64_t{byte & 0x7Fu} << shift;
            if (byte < 0x80) return _in.Take(length);
        }
    }

    int32_t ReadHeader() {
        Expect(Record::Header, "the serialisation header");
        const auto rootId = _in.Read<int32_t>();
        _in.Read<int32_t>();  // The header id means nothing outside remote calls.
        Expect(int32_t{1}, "major version 1");
        Expect(int32_t{0}, "minor version 0");
        return rootId;
    }

    int32_t ReadReference() {
        Expect(Record::Reference, "a reference");
        return _in.Read<int32_t>();
    }

    /// A class record of any name that has the members of `shape`, or at least the first `required` of them.
    ClassRecord ReadClass(Class shape, size_t required) {
        Expect(Record::SystemClassWithMembersAndTypes, "a system class");
        const auto id = _in.Read<int32_t>();
        ReadText();
        // Read as unsigned, so a negative count turns into a huge one and fails the range check.
        const auto count = _in.Read<uint32_t>();
        Require(count >= required && count <= shape.Members.size(), "another number of members");
        shape.Members.resize(count);
        for (const Member& member : shape.Members) {
            Require(ReadText() == member.Name, fmt::format("the member '{}'", member.Name));
        }
        for (const Member& member : shape.Members) Expect(member.Kind, "another member type");
        for (const Member& member : shape.Members) {
            if (member.Kind == Type::Primitive) Expect(Primitive::Int32, "a 32-bit integer member");
            if (member.Kind == Type::SystemClass) ReadText();
        }
        return {id, count};
    }

    void ReadEntries(int32_t arrayId, PreferenceTable& table) {
        // The least an entry can take: 9 bytes for a pair that names the first one, 5 for a key
        // that refers to an earlier string, and 1 for a null value. With 150 bytes left, a count
        // above 10 is refused before any memory is reserved for it.
        constexpr size_t SmallestEntry = 15;
        Expect(Record::Array, "an array");
        Expect(arrayId, "the table's entry array");
        Expect(SingleDimensional, "a single-dimensional array");
        Expect(int32_t{1}, "rank 1");
        const auto count = _in.Read<uint32_t>();
        Require(count <= _in.Remaining() / SmallestEntry, "a number of entries that fits the file");
        Expect(Type::SystemClass, "an array of pairs");
        ReadText();

        table.Reserve(count);
        // An entry brings at most two strings, its key and its value, so the vector does not grow
        // while references to its elements are in use.
        _strings.reserve(size_t{2} * count);
        // The first pair carries the full class record, which is read here; the loop then finds
        // only its key and value. An empty array has no such record.
        const int32_t firstPair = count > 0 ? ReadClass(PairClass(), 2).Id : 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (i > 0) {
                Expect(Record::ClassWithId, "a pair");
                _in.Read<int32_t>();
                Expect(firstPair, "the id of the first pair");
            }
            // The key is read in a statement of its own because it precedes the value in the file,
            // and the arguments of one call have no fixed order of evaluation.
            std::string key(ReadString(_in.Read<Record>(), "a key").Text);
            Require(table.Set(std::move(key), ReadValue()), "a key that no earlier entry has");
        }
    }

    StringRecord& ReadString(Record record, std::string_view what) {
        Require(record == Record::String || record == Record::Reference, what);
        const auto id = _in.Read<int32_t>();
        if (record == Record::String) return _strings.emplace_back(StringRecord{id, ReadText()});

        // References are rare, so strings are indexed only when one turns up.
        for (size_t i = _placeOfId.size(); i < _strings.size(); ++i) {
            // Each insertion succeeds or throws, so the map's size is also the index of the first
            // string not yet in it. If ten strings are indexed and four more have been read, the
            // next reference adds only places 10 to 13.
            Require(_placeOfId.try_emplace(_strings[i].Id, i).second, "one string for each id");
        }
        const auto found = _placeOfId.find(id);
        Require(found != _placeOfId.end(), "the id of an earlier string");
        return _strings[found->second];
    }

    Value ReadValue() {
        const auto record = _in.Read<Record>();
        if (record == Record::Null) return String();
        if (record == Record::TypedPrimitive) {
            const auto type = _in.Read<Primitive>();
            Require(type == Primitive::Int32 || type == Primitive::Single, "a 32-bit integer or float");
            return type == Primitive::Int32 ? Value(_in.Read<int32_t>()) : Value(_in.Read<float>());
        }
        StringRecord& string = ReadString(record, "a value");
        // Values that refer to the same record share one copy, so Writer sees several owners and
        // writes a reference again. A string used only as a key never gets this copy.
        if (!string.Copy) string.Copy = std::make_shared<const std::string>(string.Text);
        return string.Copy;
    }

    ByteReader _in;
    std::vector<StringRecord> _strings;
    std::unordered_map<int32_t, size_t> _placeOfId;
};

}  // namespace

std::string Encode(const PreferenceTable& table) {
    return Writer().WriteFile(table);
}

// The result owns its texts, so the bytes may go once this returns.
PreferenceTable Decode(std::string_view bytes) {
    return Reader(bytes).ReadFile();
}

}  // namespace qel::PreferenceFile
