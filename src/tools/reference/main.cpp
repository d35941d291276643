// qel-reference [FILE]: writes the Lua reference to FILE, or to standard output.
#include "engine/base/files.h"
#include "engine/reflect/lua_reference.h"
#include "framework/app/app_classes.h"

#include <cstdio>
#include <exception>

// The whole text is built before FILE is touched, so a failure while building it leaves an
// existing FILE as it was. Wrong usage returns 2, and an exception goes to standard error and
// returns 1.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: qel-reference [FILE]\n", stderr);
        return 2;
    }
    try {
        qel::DeclareAllClasses();
        const std::string text = qel::WriteLuaReference();
        if (argc == 2) {
            qel::Files::Replace(argv[1], text);
        } else {
            std::fwrite(text.data(), 1, text.size(), stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qel-reference: %s\n", error.what());
        return 1;
    }
    return 0;
}
