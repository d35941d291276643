#pragma once

#include "engine/reflect/class_info.h"
#include "engine/reflect/object.h"

/// The built-in resources: the assets below "builtin/", which are part of the package. They need no loader,
/// are never updated, and stay for the whole process once loaded. The scenes among them are those of the
/// build. Main thread only.
namespace qel::BuiltIn {

inline constexpr std::string_view Folder = "builtin/";

/// It lies at the package's asset root.
inline constexpr char BundleName[] = "builtin";

/// Once, before the first scene is loaded.
void Open();

/// `path` starts below the folder, and may leave out the extension. Null when there is no such asset; throws
/// when it is broken.
Object* Load(std::string_view path, const ClassInfo& type);

/// From the file at `path`, or from every file below the directory `path`.
std::vector<Object*> LoadAll(std::string_view path, const ClassInfo& type);

}  // namespace qel::BuiltIn
