#include "engine/base/files.h"
#include "support/paths.h"
#include "support/process.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;

// The page in docs/ is what a game team reads; a declaration that changes without it is a stale manual.
TEST(LuaReference, IsWrittenFromTheDeclarationsAndUpToDate) {
    Process writer({BuildPath("qel-reference")});
    ASSERT_EQ(writer.Wait(), 0) << writer.Errors();
    const std::string text = writer.Output();
    EXPECT_THAT(text,
                HasSubstr("| `GetInt` | function | `(key: string, defaultValue: integer = 0) → integer` |"));
    EXPECT_THAT(text, HasSubstr("*object, based on [Widget](#widget)*"));
    EXPECT_THAT(text, HasSubstr("mode: SceneLoadMode = SceneLoadMode.Single"));
    EXPECT_TRUE(text == Files::Read(SourcePath("docs/lua-reference.md")))
        << "docs/lua-reference.md is out of date: run build/qel-reference docs/lua-reference.md";
}

}  // namespace
}  // namespace qel::test
