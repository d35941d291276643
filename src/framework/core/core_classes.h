#pragma once

namespace qel {

class Classes;

/// The core's components, QelDef, QelCo, the language and the crash report.
void DeclareCoreClasses(Classes& classes);

void DeclareFileClasses(Classes& classes);

/// The preference store, the configuration, the version tables, the device's identity and the watchdog.
void DeclareStateClasses(Classes& classes);

/// The operations added to scene objects, components and transforms, and the helpers of QelUtils.
void DeclareHelperClasses(Classes& classes);

}  // namespace qel
