/*
 * Wraps storage buffers and compute passes of OpenGL ES 3.1. A `ComputeBuffer` creates its records
 * and its counter on first use, and its transfers go through the `GL_COPY_WRITE_BUFFER` binding,
 * which `Storage` and `CounterStorage` set as a side effect. A `ComputeShader` treats the passes
 * of its first technique as kernels, numbered by their position, and `Dispatch` runs one with its
 * layered values.
 */
#include "engine/gfx/compute.h"

#include "engine/base/failure.h"
#include "engine/gfx/graphics.h"

#include <GLES3/gl31.h>

#include <algorithm>
#include <cstring>

namespace qel {
namespace {

// The least that every device allows.
constexpr int64_t MaxBufferBytes = 1 << 27;
constexpr int MaxGroups = 65535;

// Leaves the buffer bound to `GL_COPY_WRITE_BUFFER`, which the callers depend on. `size` matters
// only on the first call, when the storage is made.
unsigned BindZeroed(GpuObject& buffer, size_t size) {
    const bool isNew = !buffer;
    if (isNew) buffer = GpuObject(GpuObject::Buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    // Zeros are uploaded explicitly, since `glBufferData` with a null pointer leaves the contents
    // undefined.
    if (isNew) glBufferData(GL_COPY_WRITE_BUFFER, size, std::string(size, 0).data(), GL_DYNAMIC_COPY);
    return buffer;
}

// Reads from whatever is bound to `GL_COPY_WRITE_BUFFER`, so bind the buffer first.
void ReadBound(size_t offset, size_t size, void* bytes) {
    const void* mapped = glMapBufferRange(GL_COPY_WRITE_BUFFER, offset, size, GL_MAP_READ_BIT);
    if (!mapped) throw Failure("a compute buffer cannot be read back");
    std::memcpy(bytes, mapped, size);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
}

}  // namespace

ComputeBuffer::ComputeBuffer(int count, int stride) : _count(count), _stride(stride) {
    // The product is taken in 64 bits so that it cannot overflow before the comparison. 1048576
    // records of 128 bytes are exactly the limit and pass; a stride of 132 fails.
    if (count < 1 || stride < 4 || stride % 4 != 0 || int64_t{count} * stride > MaxBufferBytes)
        throw Failure("a compute buffer cannot hold {} records of {} bytes", count, stride);
}

unsigned ComputeBuffer::Storage() {
    return BindZeroed(_records, size_t(_count) * _stride);
}

unsigned ComputeBuffer::CounterStorage() {
    return BindZeroed(_counter, sizeof(int));
}

void ComputeBuffer::RequireInside(int first, int64_t count) const {
    // `count` is 64 bits wide, so the sum is too and cannot wrap around.
    if (first < 0 || count < 0 || first + count > _count)
        throw Failure("{} records from {} on do not lie inside a buffer of {}", count, first, _count);
}

void ComputeBuffer::Write(std::string_view bytes, int first) {
    if (bytes.size() % _stride != 0)
        throw Failure("{} bytes are not whole records of {}", bytes.size(), _stride);
    RequireInside(first, std::ssize(bytes) / _stride);
    // Called for its binding, not for the name it returns.
    Storage();
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr{first} * _stride, bytes.size(), bytes.data());
}

std::string ComputeBuffer::Read(int first, int count) {
    RequireInside(first, count);
    std::string bytes(size_t(count) * _stride, 0);
    Storage();
    // Mapping a range of length zero is an error in OpenGL ES, so an empty read skips it and
    // returns an empty string.
    if (count > 0) ReadBound(size_t(first) * _stride, bytes.size(), bytes.data());
    return bytes;
}

int ComputeBuffer::Counter() {
    int value = 0;
    CounterStorage();
    ReadBound(0, sizeof(value), &value);
    return value;
}

void ComputeBuffer::SetCounter(int value) {
    CounterStorage();
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, sizeof(value), &value);
}

// The offset must be a multiple of 4 with a whole int behind it: three records of 4 bytes accept
// 0, 4 and 8.
void ComputeBuffer::CopyCounterTo(ComputeBuffer& destination, int byteOffset) {
    if (byteOffset < 0 || byteOffset % 4 != 0 ||
        int64_t{byteOffset} + 4 > int64_t{destination._count} * destination._stride)
        throw Failure("a counter cannot be copied to byte {} of a buffer of {} bytes", byteOffset,
                      int64_t{destination._count} * destination._stride);
    const unsigned target = destination.Storage();
    glBindBuffer(GL_COPY_READ_BUFFER, CounterStorage());
    // `CounterStorage` has just bound the counter here as well, so the destination must be bound
    // again or the counter would be copied onto itself.
    glBindBuffer(GL_COPY_WRITE_BUFFER, target);
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, byteOffset, sizeof(int));
}

void ComputeBuffer::OnEnd() {
    _records = {};
    _counter = {};
}

// The base is constructed first, so `Source()` can already tell how many kernels need values.
ComputeShader::ComputeShader(std::string_view text, const std::string& fileName)
    : Shader(text, fileName, true), _kernelValues(Source().Techniques[0].Passes.size()) {}

int ComputeShader::FindKernel(std::string_view name) const {
    const auto& kernels = Source().Techniques[0].Passes;
    const auto found = std::ranges::find(kernels, name, &Pass::Name);
    if (found == kernels.end()) throw Failure("the compute shader '{}' has no kernel '{}'", Name(), name);
    return static_cast<int>(found - kernels.begin());
}

ShaderValues& ComputeShader::KernelValues(int kernel) {
    if (kernel < 0 || kernel >= std::ssize(_kernelValues))
        throw Failure("the compute shader '{}' has no kernel {}", Name(), kernel);
    return _kernelValues[kernel];
}

void ComputeShader::Dispatch(int kernel, int x, int y, int z) {
    // The kernel's own values come first, then the shader's, its defaults and the globals.
    // `KernelValues` also throws for a bad index, before that index is used on the passes below.
    const ValueLayers values{{&KernelValues(kernel), &Values, &Defaults(), &Globals()}};
    if (std::min({x, y, z}) < 0 || std::max({x, y, z}) > MaxGroups)
        throw Failure("{} x {} x {} groups cannot be dispatched", x, y, z);
    const Program* program = ProgramFor(Source().Techniques[0].Passes[kernel], Keywords);
    if (!program) return;
    program->Use(values);
    glDispatchCompute(x, y, z);
    // Must follow the dispatch. What reads the results next is unknown here, so all kinds of
    // access are made to wait for the writes.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    ++Graphics::Counters.Dispatches;
}

}  // namespace qel
