#pragma once

namespace qel {

class Classes;

void DeclarePlatformClasses(Classes& classes);

/// A part of DeclarePlatformClasses.
void DeclareSdkOperations(Classes& classes);
void DeclareKeyboardCalls(Classes& classes);

}  // namespace qel
