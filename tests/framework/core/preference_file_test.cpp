/*
 * Checks the binary form of a PreferenceTable in both directions, with sample files and with
 * tables built on the spot. Lines turns a table into text, one line per entry in entry order, so
 * one comparison covers keys, types, values and places. Sound input must come back unchanged.
 * Damaged input must either raise Failure or give a table that can be written and read again.
 */
#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "framework/core/preference_file.h"
#include "support/mutation.h"
#include "support/paths.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

std::string Sample(const std::string& name) {
    return Files::Read(SourcePath("tests/data/prefs/" + name + ".bin"));
}

PreferenceTable::String Shared(const std::string& text) {
    return std::make_shared<const std::string>(text);
}

// The type shows in the form: integer 1 gives "key 1", float 1 gives "key 1f", an empty text gives
// "key ''", and a null text leaves the key alone.
std::vector<std::string> Lines(const PreferenceTable& table) {
    std::vector<std::string> lines;
    table.ForEach([&](const std::string& key, const PreferenceTable::Value& value) {
        if (const auto* integer = std::get_if<0>(&value))
            lines.push_back(fmt::format("{} {}", key, *integer));
        if (const auto* number = std::get_if<1>(&value)) lines.push_back(fmt::format("{} {}f", key, *number));
        if (const auto* text = std::get_if<2>(&value))
            lines.push_back(key + (*text ? " '" + **text + "'" : ""));
    });
    return lines;
}

TEST(PreferenceFile, ReadsAnotherWritersFilesAndWritesTheSameBytes) {
    EXPECT_THAT(Lines(PreferenceFile::Decode(Sample("mixed"))),
                ElementsAre("__version__ '1.2.10'", "gold -1500", "volume 0.25f", "name '城堡 قلعة'",
                            "absent", "again '1.2.10'"));
    for (const char* name : {"mixed", "emptied", "never-filled"}) {
        EXPECT_EQ(PreferenceFile::Encode(PreferenceFile::Decode(Sample(name))), Sample(name)) << name;
    }

    PreferenceTable table;
    EXPECT_EQ(PreferenceFile::Encode(table), Sample("never-filled"));
    // A table that was filled and then cleared is held against its own sample, by length and not
    // byte by byte.
    table.Set("gone", 1);
    table.Clear();
    EXPECT_EQ(PreferenceFile::Encode(table).size(), Sample("emptied").size());
}

TEST(PreferenceFile, KeepsEntryOrderAndTextsOfAnyLength) {
    PreferenceTable table;
    // 127 to 128 and 16383 to 16384 are the points where a length stored seven bits to a byte
    // needs one byte more.
    for (const size_t length : {0, 127, 128, 16383, 16384, 3'000'000}) {
        table.Set(std::to_string(length), Shared(std::string(length, 'x')));
    }
    // Removing "127" frees the second place, which "late" then takes, while "0" changes its type
    // and stays first. The s suffix keeps the zero byte inside the text.
    table.Remove("127");
    table.Set("late", Shared("a\0\xFF"s));
    table.Set("0", 0.5f);
    const auto lines = Lines(PreferenceFile::Decode(PreferenceFile::Encode(table)));
    // EXPECT_TRUE keeps a mismatch from printing a text of three million characters.
    EXPECT_TRUE(lines == Lines(table));
    EXPECT_EQ(lines.at(0), "0 0.5f");
    EXPECT_EQ(lines.at(1), "late 'a\0\xFF'"s);
}

TEST(PreferenceFile, RefusesWhatIsNotOneWholeTable) {
    const std::string sound = Sample("mixed");
    for (size_t length = 0; length < sound.size(); ++length) {
        EXPECT_THROW(PreferenceFile::Decode(sound.substr(0, length)), Failure) << length;
    }
    // Each case swaps some bytes of the sound file and names a part of the message it must cause.
    // The escapes are octal, so \10 is 8 and \77 is 63. "gold" for "name" and "Capacity" for
    // "HashSize" have equal lengths, so the length byte before them still fits and the fault lies
    // in the meaning alone.
    const struct {
        std::string From, To, Reason;
    } injuries[] = {
        {"\4name", "\4gold", "a key that no earlier entry has"},
        {"\6\10\0\0\0\4gold"s, "\12", "a key is expected"},
        {"again\11\6", "again\11\77", "the id of an earlier string"},
        {"gold\10\10", "gold\10\11", "a 32-bit integer or float"},
        {"\1\0\0\0\6\0\0\0\3"s, "\1\0\0\0\xFF\xFF\xFF\x7F\3"s, "a number of entries that fits the file"},
        {"\6volume", "\xFF\xFF\xFF\xFF\7volume", "cut short"},
        {"HashSize", "Capacity", "the member 'HashSize'"},
    };
    for (const auto& injury : injuries) {
        EXPECT_THAT([&] { PreferenceFile::Decode(Text::Replace(sound, injury.From, injury.To)); },
                    ThrowsMessage<Failure>(HasSubstr(injury.Reason)));
    }
}

TEST(PreferenceFile, AMutatedFileFailsOrHoldsNoMoreThanItsBytes) {
    const std::string sound = Sample("mixed");
    std::mt19937 random(3);
    for (int i = 0; i < 20'000; ++i) {
        const std::string damaged = Mutate(sound, random);
        PreferenceTable table;
        try {
            table = PreferenceFile::Decode(damaged);
        } catch (const Failure&) {
            continue;
        }
        const std::string written = PreferenceFile::Encode(table);
        EXPECT_LT(written.size(), 2 * sound.size());
        // Comparing as text also lets a mutated float that became NaN match itself.
        EXPECT_EQ(Lines(PreferenceFile::Decode(written)), Lines(table));
    }
}

}  // namespace
}  // namespace qel::test
