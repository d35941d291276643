#pragma once

#include <functional>
#include <string>

/// The process's one OpenGL ES 3.1 context. It belongs to the main thread and lasts until the process ends.
namespace qel::GraphicsContext {

/// Makes the context on the first call, without a surface: pictures are drawn into render textures, and a
/// window only presents them. Throws a Failure of one line when the device has no driver for it.
void Require();

/// Begins making the context of Require on a thread of its own, so that loading the driver, the longest part
/// of starting, overlaps what the main thread does meanwhile. Require then waits for it. When it fails, Require
/// first calls `failed` with the reason, on the main thread, and then throws as it would have. A system that
/// has no driver at all makes this throw at once.
void StartInBackground(std::function<void(const std::string&)> failed = nullptr);

/// For the window: its context, which is current, is the one.
void UseCurrent();

}  // namespace qel::GraphicsContext
