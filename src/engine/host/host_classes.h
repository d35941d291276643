#pragma once

namespace qel {

class Classes;

void DeclareHostClasses(Classes& classes);
void DeclareScreenClasses(Classes& classes);

/// System information, vibration, the activity indicator, the clipboard and local notifications.
void DeclareDeviceClasses(Classes& classes);

}  // namespace qel
