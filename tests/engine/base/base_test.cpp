/*
 * Exercises small building blocks one at a time: callbacks, JSON, text encodings, digests,
 * rotations and the hand-over from pool threads to the main thread. Expected results are written
 * out or found by a round trip. Damaged JSON comes from a generator with a fixed seed, so a
 * failing round can be repeated.
 */
#include "engine/base/delegate.h"
#include "engine/base/failure.h"
#include "engine/base/json.h"
#include "engine/base/main_thread.h"
#include "engine/base/math.h"
#include "engine/base/md5.h"
#include "engine/base/text.h"
#include "engine/base/thread_pool.h"
#include "support/mutation.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Delegate, ListenersMayChangeTheListDuringACall) {
    std::string calls;
    Delegate<> event, first;
    const Delegate<> second = [&] { calls += 'b'; };
    first = [&] {
        calls += 'a';
        event -= first;
        event -= second;
    };
    event += second;
    event += first;
    event += second;
    // The call under way still runs the list it began with, b, a, b, although a removes itself and
    // one b. The second call finds the single b that is left: "bab" and then "b".
    event();
    event();
    EXPECT_EQ(calls, "babb");
}

TEST(Json, KeepsOrderAndWritesValidText) {
    // The big number is 2^53 + 1, which a double cannot hold, so whole numbers must not pass
    // through one.
    Json json = Json::Parse(R"({"z": [1, 2.5, null, true], "a": "é\n", "big": 9007199254740993})");
    json.Set("a", "\"\xFF");
    json.Set("tenth", 0.1f);
    EXPECT_EQ(json.ToString(), R"({"z":[1,2.5,null,true],"a":"\"�","big":9007199254740993,"tenth":0.1})");
    EXPECT_TRUE(json["missing"]["deeper"].IsNull());
    EXPECT_FALSE(Json(1e300).AsInteger());
}

TEST(Json, RefusesBadTextWithAReason) {
    EXPECT_THAT([] { Json::Parse("{\n\"a\": }"); }, ThrowsMessage<Failure>(HasSubstr("line 2")));
    EXPECT_THAT([] { Json::Parse(std::string(100000, '[')); }, ThrowsMessage<Failure>(HasSubstr("deeper")));
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        Json json;
        try {
            json = Json::Parse(test::Mutate(R"({"a": [1, -2e3, "\u00e9x"], "b": {"c": null}})", random));
        } catch (const Failure&) {
            continue;
        }
        // Damaged text may still be valid JSON; what is written from it must then read back to the
        // same text.
        EXPECT_EQ(Json::Parse(json.ToString()).ToString(), json.ToString());
    }
}

TEST(Text, ConvertsBetweenEncodingsWithoutFailing) {
    EXPECT_EQ(Text::ToUtf16("a城😀"), u"a城😀");
    EXPECT_EQ(Text::ToUtf16("a\xF0\x9F"), u"a\uFFFD");
    EXPECT_EQ(Text::ToUtf8(std::u16string{0xD83D, u'a', 0xD83D, 0xDE00}), "\uFFFDa😀");
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to be
    // recognised first. The s suffix keeps the zero bytes in the strings.
    for (const std::string& file : {"\xEF\xBB\xBF\xC3\xA9"s, "\xFF\xFE\xE9\0"s, "\xFE\xFF\0\xE9"s,
                                    "\xFF\xFE\0\0\xE9\0\0\0"s, "\0\0\xFE\xFF\0\0\0\xE9"s, "é"s}) {
        EXPECT_EQ(Text::DecodeFile(file), "é");
    }
}

TEST(Md5, DigestsPieces) {
    Md5 md5;
    md5.Add("a");
    md5.Add("bc");
    EXPECT_EQ(Md5::ToHex(md5.Finish()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Math, EulerAnglesTurnAboutZThenXThenY) {
    EXPECT_LT(glm::distance(FromEulerAngles({0, 90, 0}) * Vector3(0, 0, 1), Vector3(1, 0, 0)), 1e-6);
    // Turning about z takes x to y, about x takes y to z, and about y takes z back to x; another
    // order would end elsewhere.
    EXPECT_LT(glm::distance(FromEulerAngles({90, 90, 90}) * Vector3(1, 0, 0), Vector3(1, 0, 0)), 1e-6);
    for (const Vector3& angles :
         {Vector3(10, 200, 350), Vector3(300, 0, 45), Vector3(90, 30, 0), Vector3()}) {
        EXPECT_LT(glm::distance(ToEulerAngles(FromEulerAngles(angles)), angles), 1e-2);
    }
}

TEST(PoolThreads, HandResultsToTheMainThread) {
    int results = 0;
    for (int i = 0; i < 100; ++i) {
        ThreadPool::Run([&] {
            EXPECT_FALSE(MainThread::IsCurrent());
            ThreadPool::Run([&] { MainThread::Post([&] { ++results; }); });
        });
    }
    // The drain has to cover jobs queued by other jobs, or a post could arrive after RunPosted.
    // The counter is a plain int because only posted calls touch it.
    ThreadPool::Drain();
    MainThread::RunPosted();
    EXPECT_EQ(results, 100);
}

}  // namespace
}  // namespace qel
