/*
 * Checks what is on disk after a save is cut short and after a file is damaged. The first test
 * saves in a child process while a disk fault strikes at a chosen step, then reopens the same path
 * in the parent to see which table survived. The second gives mutated copies of a good file to
 * Open and looks for where their bytes ended up.
 */
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "support/disk_faults.h"
#include "support/mutation.h"
#include "support/process.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

TEST(Preferences, SaveCutAtAnyStepLeavesTheOldOrTheNewTable) {
    for (const auto kind : {DiskFault::Kind::FailOnce, DiskFault::Kind::Kill}) {
        for (int step = 1; step <= 5; ++step) {
            const TempDirectory directory;
            Preferences::Open(directory / "store");
            Preferences::SetInt("gold", 1);
            ASSERT_TRUE(Preferences::Save());
            const bool lived = InChildProcess([&] {
                Preferences::SetInt("gold", 2);
                // The zero byte inside makes the string three bytes long, so the size of 3 tested
                // below also proves that it was not cut at the zero.
                Preferences::SetString("name", std::string("a\0b", 3));
                const DiskFault fault(kind, step);
                if (Preferences::Save()) directory.Write("reported saved", "");
            });
            Preferences::Open(directory / "store");
            const bool isNew = Preferences::GetString("name").size() == 3;
            EXPECT_EQ(Preferences::GetInt("gold"), isNew ? 2 : 1) << step;
            // A fault at steps 1 to 3 leaves gold at 1; from step 4 on the new table is in place,
            // even when the child is killed there.
            EXPECT_EQ(isNew, step > 3) << step;
            // The marker is written only after Save returned true, so a killed child may leave the
            // new table but no marker.
            EXPECT_EQ(Files::IsFile(directory / "reported saved"), lived && isNew) << step;
        }
    }
}

TEST(Preferences, ADamagedFileIsKept) {
    const TempDirectory directory;
    Preferences::Open(directory / "store");
    Preferences::SetString("name", "castle");
    Preferences::SetFloat("volume", 0.5f);
    Preferences::Save();
    const std::string sound = Files::Read(directory / "store");
    std::mt19937 random(2);
    for (int i = 0; i < 200; ++i) {
        const std::string damaged = Mutate(sound, random);
        Preferences::Open(directory.Write("store", damaged));
        // An accepted file stays where it was and a refused one is moved aside; in both cases its
        // bytes must be untouched.
        const std::string kept = directory / (Files::IsFile(directory / "store") ? "store" : "store.damaged");
        EXPECT_EQ(Files::Read(kept), damaged);
        Files::Delete(kept);
    }
}

}  // namespace
}  // namespace qel::test
