/*
 * Makes and deletes driver objects of any Kind and counts those that are alive. The constructor
 * fetches a name, and the destructor gives it back with the call for the same kind. An object that
 * is empty or moved from has the name 0 and leaves driver and count alone.
 */
#include "engine/gfx/gpu_object.h"

#include "engine/host/graphics_context.h"

#include <GLES3/gl31.h>

namespace qel {
namespace {

int liveCount = 0;

}  // namespace

GpuObject::GpuObject(Kind kind) : _kind(kind) {
    // Comes first, since the calls below need a context.
    GraphicsContext::Require();
    switch (kind) {
    case Texture: glGenTextures(1, &_name); break;
    case Renderbuffer: glGenRenderbuffers(1, &_name); break;
    case Framebuffer: glGenFramebuffers(1, &_name); break;
    case Sampler: glGenSamplers(1, &_name); break;
    case Buffer: glGenBuffers(1, &_name); break;
    case VertexArray: glGenVertexArrays(1, &_name); break;
    case Program: _name = glCreateProgram(); break;
    }
    // A name of 0 means that the driver made nothing; the destructor skips it too, so the count
    // stays balanced.
    if (_name) ++liveCount;
}

GpuObject::~GpuObject() {
    if (!_name) return;
    --liveCount;
    switch (_kind) {
    case Texture: glDeleteTextures(1, &_name); break;
    case Renderbuffer: glDeleteRenderbuffers(1, &_name); break;
    case Framebuffer: glDeleteFramebuffers(1, &_name); break;
    case Sampler: glDeleteSamplers(1, &_name); break;
    case Buffer: glDeleteBuffers(1, &_name); break;
    case VertexArray: glDeleteVertexArrays(1, &_name); break;
    case Program: glDeleteProgram(_name); break;
    }
}

int GpuObject::LiveCount() {
    return liveCount;
}

}  // namespace qel
