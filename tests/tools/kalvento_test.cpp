#include "engine/assets/package.h"
#include "engine/base/files.h"
#include "support/test_client.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

namespace qel::test {
namespace {

/// How many bytes of the buffer are no longer the filler.
size_t Written(const std::string& buffer) {
    return buffer.size() - std::count(buffer.begin(), buffer.end(), '.');
}

TEST(PackageReader, WritesNoMoreThanItToldForTheNameAskedFor) {
    const TempDirectory directory;
    const std::string big(5000, 'b');
    const std::string package = Pack(directory, {{"src/small.lua", "small"}, {"src/big.lua", big}});
    setenv(Package::PathVariable, package.c_str(), 1);
    void* library = dlopen((Files::ProgramDirectory() + "/libkalvento.so").c_str(), RTLD_NOW);
    ASSERT_TRUE(library) << dlerror();
    const auto size =
        reinterpret_cast<uint32_t (*)(const char*, int32_t)>(dlsym(library, "DllAUGetFileSize"));
    const auto content =
        reinterpret_cast<void (*)(const char*, char*, int32_t)>(dlsym(library, "DllAUGetFileContent"));
    ASSERT_TRUE(size && content);

    // Sized for the small file, asked for the big one, whose size nobody was told.
    ASSERT_EQ(size("src/small.lua", 1), 5u);
    std::string buffer(6000, '.');
    content("src/big.lua", buffer.data(), 1);
    EXPECT_EQ(Written(buffer), 0u);

    // Both told, then read in the other order: each gets exactly its own bytes.
    ASSERT_EQ(size("src/big.lua", 1), 5000u);
    ASSERT_EQ(size("src/small.lua", 1), 5u);
    content("src/big.lua", buffer.data(), 1);
    EXPECT_EQ(buffer.substr(0, 5000), big);
    EXPECT_EQ(Written(buffer), 5000u);
    std::string small(6000, '.');
    content("src/small.lua", small.data(), 1);
    EXPECT_EQ(small.substr(0, 5), "small");
    EXPECT_EQ(Written(small), 5u);
    dlclose(library);
}

}  // namespace
}  // namespace qel::test
