#pragma once

namespace qel {

class Classes;

/// HttpRequest, HttpResponse, and the download members of ResManager and ResCache.
void DeclareDownloadClasses(Classes& classes);

}  // namespace qel
