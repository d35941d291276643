/*
 * Runs short Lua expressions through a test client and compares what they give, written out as
 * text, with the expected text. Each test builds its own client, so globals that one script sets
 * stay visible to the later evaluations of that test and to no other test. Calls that must be
 * refused go through ErrorOf, and a part of the error message is looked for instead of a result.
 * The tests cover text, arrays and their enumerators, delegates, 32- and 64-bit integers, and
 * lookups of types and enumerations.
 */
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;

// One expression list and the text of all its results. Results are joined with a comma and a
// space, nil is written out as a word, and an empty string leaves nothing, so "b, " is a 'b'
// followed by an empty text.
struct Case {
    const char* Expression;
    const char* Answer;
};

// Evaluates the cases in order on one client, so a case sees what the cases before it changed. A
// mismatch is reported with its expression and the remaining cases still run.
void ExpectAll(TestClient& client, std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(client.Eval(c.Expression), c.Answer) << c.Expression;
}

TEST(BaseTypes, TextCountsCharactersAndCutsNoneInTwo) {
    TestClient client;
    // Positions and lengths count characters from 1, while # counts bytes: 'Zoë 城' has 5
    // characters but 1 + 1 + 2 + 1 + 3 = 8 bytes. A start past the end gives an empty text.
    // Replace takes '.' and '%' literally, not as Lua patterns, and goes left to right without
    // overlap, so 'aaa' with 'aa' replaced becomes 'b' and the 'a' left over. Padding also counts
    // characters: 城 is one, so a width of 3 adds two dots.
    ExpectAll(
        client,
        {
            {"Text.Length('Zoë 城'), #'Zoë 城'", "5, 8"},
            {"Text.Substring('Zoë 城堡', 3, 3), Text.Substring('ab', 2), Text.Substring('ab', 9)",
             "ë 城, b, "},
            {"Text.IndexOf('a城b城', '城'), Text.IndexOf('a城b城', '城', 3), Text.IndexOf('ab', 'c')",
             "2, 4, nil"},
            // The bytes of 城 end in 0x8E, which a cut through a character would find.
            {"Text.IndexOf('城' .. string.char(0x8E), string.char(0x8E))", "2"},
            {"table.concat(Text.Split('a,,b', ','), '|'), #Text.Split('a,,b', ',', false)", "a||b, 2"},
            {"'[' .. Text.Trim('\\t  keep  \\n') .. ']', '[' .. Text.TrimStart('  x ') .. ']', "
             "'[' .. Text.TrimEnd(' x  ') .. ']'",
             "[keep], [x ], [ x]"},
            {"Text.PadLeft('7', 3, '0'), Text.PadRight('城', 3, '·'), Text.PadLeft('long', 2)",
             "007, 城··, long"},
            {"Text.Replace('a.b.c', '.', '%'), Text.Replace('aaa', 'aa', 'b')", "a%b%c, ba"},
            {"Text.ToUpper('élan ß'), Text.ToLower('ÉCU Ж')", "ÉLAN ß, écu ж"},
            {"Text.Compare('a', 'b'), Text.Compare('B', 'b', true), Text.Compare('é', 'z')", "-1, 0, 1"},
            {"Text.Join(' & ', { 'bow', 'axe', 3 }), Text.IsEmpty(nil), Text.IsEmpty(''), "
             "Text.IsEmpty(' ')",
             "bow & axe & 3, true, true, false"},
            {"Text.Contains('castle', 'stl'), Text.StartsWith('castle', 'ca'), "
             "Text.EndsWith('castle', 'tle')",
             "true, true, true"},
        });
    // Arguments with no sensible answer raise an error rather than give a default: a start before
    // 1, an empty separator or search text, a filler of two characters, and a width of 2 ^ 30.
    for (const char* wrong : {"Text.Substring('a', 0)", "Text.Split('a', '')", "Text.PadLeft('a', 3, 'xy')",
                              "Text.Replace('a', '', 'b')", "Text.PadLeft('a', 2 ^ 30)"}) {
        EXPECT_THAT(client.ErrorOf(wrong), HasSubstr("Text.")) << wrong;
    }
}

TEST(BaseTypes, ArraysAreCopiedClearedAndSearched) {
    TestClient client;
    // The named key b beside the three elements shows that Copy takes the array part alone, and
    // the write to copy[1] shows that the copy shares no elements with list.
    client.Run(
        "list = { 'a', 'b', 'c', b = 1 } copy = Array.Copy(list) copy[1] = 'z' sorted = { 1, 3, 5, 7, 9 }");
    // A search from position 2 misses the 'a' at 1, and 0 / 0 is NaN, which equals nothing and so
    // is not found. The Clear case must stay last, because it empties list for good, named key
    // included: next then finds no key at all.
    ExpectAll(client,
              {
                  {"list[1], #copy, copy.b", "a, 3, nil"},
                  {"Array.IndexOf(list, 'c'), Array.IndexOf(list, 'a', 2), Array.IndexOf(list, 0 / 0)",
                   "3, nil, nil"},
                  {"Array.BinarySearch(sorted, 7), Array.BinarySearch(sorted, 1), "
                   "Array.BinarySearch(sorted, 4), Array.BinarySearch({}, 1)",
                   "4, 1, nil, nil"},
                  {"(function() Array.Clear(list) return next(list) end)()", "nil"},
              });
    // A number and a string have no order in Lua, so the search fails aloud instead of answering
    // nil as if the value were absent.
    EXPECT_THAT(client.ErrorOf("Array.BinarySearch({ 1, 'x' }, 2)"), HasSubstr("compare"));
}

TEST(BaseTypes, EnumeratorsWalkAnArrayAsItStandsAndRefuseOneThatChangedInLength) {
    TestClient client;
    // walk, walls and e are globals because the cases below use them across separate evaluations.
    // walk goes on from wherever the enumerator stands; it does not reset it.
    client.Run(R"(
        function walk(e)
            local seen = {}
            while e:MoveNext() do seen[#seen + 1] = tostring(e.Current) end
            return table.concat(seen, ' ')
        end
        walls = { 'north', 'east', 'south' }
        e = Array.GetEnumerator(walls))");
    // These cases share e and depend on their order. The first leaves e past its end, where
    // MoveNext keeps giving false; the second puts it back on element 1; the fourth moves it to
    // element 2 before that element is replaced. The last one lengthens walls from 3 to 4, which
    // is accepted because Reset comes before the next move.
    ExpectAll(
        client,
        {
            {"walk(e), e:MoveNext(), e:MoveNext()", "north east south, false, false"},
            {"(function() e:Reset() e:MoveNext() return e.Current end)()", "north"},
            {"walk(Array.GetEnumerator({})), walk(Array.GetEnumerator(Text.Split('a,b', ',')))", ", a b"},
            // No copy: a replaced element is what it reads.
            {"(function() e:MoveNext() walls[2] = 'west' return e.Current end)()", "west"},
            // Resetting starts over on the array as it is now.
            {"(function() walls[4] = 'keep' e:Reset() return walk(e) end)()", "north west south keep"},
        });
    // Code is a whole script rather than an expression, since most cases need several statements
    // to bring the enumerator into the state that fails. Error is a part of the expected message.
    struct Wrong {
        const char* Code;
        const char* Error;
    };
    // Both MoveNext and Current compare the array's length with the one the walk started with, so
    // growth from 2 to 3 and shrinkage from 2 to 1 are each caught at the next use.
    for (const Wrong& wrong : std::initializer_list<Wrong>{
             {"return Array.GetEnumerator({ 1 }).Current",
              "Enumerator.Current: the enumeration has not started: call MoveNext first"},
             {"local e = Array.GetEnumerator({ 1 }) e:MoveNext() e:MoveNext() return e.Current",
              "Enumerator.Current: the enumeration is over: MoveNext gave false"},
             {"local t = { 1, 2 } local e = Array.GetEnumerator(t) e:MoveNext() t[3] = 3 e:MoveNext()",
              "Enumerator.MoveNext: the array changed in length from 2 to 3 while it was enumerated"},
             {"local t = { 1, 2 } local e = Array.GetEnumerator(t) e:MoveNext() t[2] = nil return e.Current",
              "Enumerator.Current: the array changed in length from 2 to 1 while it was enumerated"},
             // Even past the end: the walk that ended was over another array.
             {"local t = {} local e = Array.GetEnumerator(t) e:MoveNext() t[1] = 1 e:MoveNext()",
              "from 0 to 1"},
             {"Array.GetEnumerator(nil)", "Array.GetEnumerator: argument 1 must be a table, got nil"},
             {"Array.GetEnumerator('north')", "Array.GetEnumerator: argument 1 must be a table, got string"},
             {"Enumerator.MoveNext({})", "Enumerator.MoveNext: self must be"},
         }) {
        EXPECT_THAT(client.ErrorOf(wrong.Code), HasSubstr(wrong.Error)) << wrong.Code;
    }
}

TEST(BaseTypes, DelegatesCombineRemoveAndKeepTheirTarget) {
    TestClient client;
    // both holds a, b, a in that order. said gives what was heard and empties the list, so each
    // case below starts from silence.
    client.Run(R"(
        heard = {}
        function a(x) heard[#heard + 1] = 'a' .. x return 'from a' end
        function b(x) heard[#heard + 1] = 'b' .. x return 'from b' end
        both = Delegate.Combine(Delegate.Combine(a, b), a)
        function said() local s = table.concat(heard, ' ') heard = {} return s end
        castle = { name = 'keep' }
        function castle.describe(self, suffix) return self.name .. suffix end)");
    // Invoke calls the functions in order and returns the result of the last one, here 'from a'.
    // Remove takes away the last match, so a, b, a without a is a, b. It leaves both itself as it
    // was: the later case can still take the row a, b out of it, and one a remains.
    ExpectAll(client,
              {
                  {"Delegate.Invoke(both, 1), said()", "from a, a1 b1 a1"},
                  {"(function() Delegate.Remove(both, a)(2) return said() end)()", "a2 b2"},
                  {"Delegate.Remove(a, a), Delegate.Remove(a, b) == a, Delegate.Combine(nil, a) == a",
                   "nil, true, true"},
                  // A combination is removed whole, and only where its functions stand in a row.
                  {"(function() Delegate.Remove(both, Delegate.Combine(a, b))(3) return said() end)()", "a3"},
                  {"Delegate.Bind(castle.describe, castle)('!'), Delegate.Target(Delegate.Bind(a, castle)) "
                   "== castle, Delegate.Target(a)",
                   "keep!, true, nil"},
              });
    // The error of the second function reaches the caller, yet the first has already run, as the
    // 'a4' heard below shows.
    EXPECT_THAT(client.ErrorOf("Delegate.Combine(a, function() error('in the second') end)(4)"),
                HasSubstr("in the second"));
    EXPECT_EQ(client.Eval("said()"), "a4");
}

TEST(BaseTypes, IntegersParseCompareAndWriteWithinTheirRange) {
    TestClient client;
    // Int32 ends at 2147483647, so 2147483648 is out of range. Int64 values are LuaJIT cdata
    // because a Lua number holds whole numbers exactly just up to 2 ^ 53 = 9007199254740992. The
    // Compare case with that number plus one gives 1; going through Lua numbers would make both
    // sides equal and give 0.
    ExpectAll(
        client,
        {
            {"Int32.Parse(' +42 '), Int32.Parse('-2147483648'), Int32.TryParse('2147483648'), "
             "Int32.TryParse('4x'), Int32.TryParse('')",
             "42, -2147483648, nil, nil, nil"},
            {"Int32.Compare(3, 5), Int32.ToText(-7)", "-1, -7"},
            {"Int64.ToText(Int64.Parse('9223372036854775807')), "
             "Int64.ToText(Int64.Parse('-9223372036854775808'))",
             "9223372036854775807, -9223372036854775808"},
            {"Int64.Parse('9007199254740993') == 9007199254740993LL, type(Int64.Parse('1'))", "true, cdata"},
            {"Int64.TryParse('9223372036854775808'), Int64.TryParse('+-1'), Int64.TryParse('1.5')",
             "nil, nil, nil"},
            {"Int64.Compare(Int64.Parse('9007199254740993'), 9007199254740992), Int64.Compare(2, 2LL), "
             "Int64.Compare(-1LL, 0)",
             "1, 0, -1"},
            {"Int64.ToText(2 ^ 40), Int64.ToText(5ULL)", "1099511627776, 5"},
        });
    // Unlike TryParse, which answers nil, Parse raises an error. ToText refuses a fraction and the
    // unsigned 2 ^ 64 - 1, which has no signed 64-bit value, and Compare does not convert the
    // string '1'.
    for (const char* wrong : {"Int32.Parse('x')", "Int64.Parse('99999999999999999999')", "Int64.ToText(0.5)",
                              "Int64.ToText(18446744073709551615ULL)", "Int64.Compare('1', 2)"}) {
        EXPECT_THAT(client.ErrorOf(wrong), HasSubstr("Int")) << wrong;
    }
}

TEST(BaseTypes, TypesAndEnumerationsAnswerByName) {
    TestClient client;
    client.Run("camera = SceneObject.New('eye'):AddComponent(Camera)");
    // IsA takes an object or a class as its first argument and answers false, not an error, for a
    // plain string. For RigidBodyConstraints names combine: the two parse to 6, and the name of 6
    // is one string with both names in it. Space has no such combinations here, so 7 has no name.
    ExpectAll(client,
              {
                  {"Type.Of(camera) == Camera, Type.Of(Vector3.New(1, 2, 3)) == Vector3, Type.Of(3)",
                   "true, true, nil"},
                  {"Type.IsA(camera, Component), Type.IsA(Camera, Component), "
                   "Type.IsA(camera, Light), Type.IsA('x', Object)",
                   "true, true, false, false"},
                  {"Type.Name(Type.Base(Camera)), Type.Base(Object)", "Component, nil"},
                  {"Type.Create(Vector3, 1, 2, 3).y, Type.Of(Type.Create(VolumeProfile)) == VolumeProfile",
                   "2, true"},
                  {"table.concat(Enum.Names(Space), ' '), table.concat(Enum.Values(Space), ' ')",
                   "World Self, 0 1"},
                  {"Enum.Parse(Space, 'Self'), Enum.TryParse(Space, 'Moon'), Enum.Name(Space, 1), "
                   "Enum.Name(Space, 7)",
                   "1, nil, Self, nil"},
                  {"Enum.Parse(RigidBodyConstraints, 'FreezePositionX, FreezePositionY'), "
                   "Enum.Name(RigidBodyConstraints, 6)",
                   "6, FreezePositionX, FreezePositionY"},
              });
    // A component cannot be created by itself, whereas a value type such as Vector3 or an asset
    // such as VolumeProfile can.
    EXPECT_THAT(client.ErrorOf("Type.Create(Camera)"), HasSubstr("add it to a scene object"));
    EXPECT_THAT(client.ErrorOf("Enum.Parse(Space, 'Moon')"), HasSubstr("Space has no value 'Moon'"));
    EXPECT_THAT(client.ErrorOf("Enum.Names(Camera)"), HasSubstr("Camera is no enumeration"));
}

}  // namespace
}  // namespace qel::test
