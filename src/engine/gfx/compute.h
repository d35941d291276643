#pragma once

#include "engine/gfx/shader.h"

namespace qel {

/// Records on the graphics device, which start as zeros, and one counter for kernels that append and consume.
/// A shader's storage block of the buffer's name holds the records, and the block <name>_Counter the counter.
class ComputeBuffer final : public Object {
public:
    ComputeBuffer(int count, int stride);

    int Count() const { return _count; }
    int Stride() const { return _stride; }

    /// Whole records from `first` on; throws for any that lie outside. Reading waits for the device.
    void Write(std::string_view bytes, int first = 0);
    std::string Read(int first, int count);

    int Counter();
    void SetCounter(int value);

    /// Copies the counter into one int of `destination`'s records on the device, without a read back.
    void CopyCounterTo(ComputeBuffer& destination, int byteOffset = 0);

    /// The driver's names.
    unsigned Storage();
    unsigned CounterStorage();

private:
    void RequireInside(int first, int64_t count) const;
    void OnEnd() override;

    int _count, _stride;
    GpuObject _records, _counter;
};

/// A shader file whose passes are kernels.
class ComputeShader final : public Shader {
public:
    ShaderValues Values;  ///< For all kernels.
    KeywordSet Keywords;

    ComputeShader(std::string_view text, const std::string& fileName);

    /// Throws when there is none of that name.
    int FindKernel(std::string_view name) const;

    /// Values for one kernel, which come before the shared ones.
    ShaderValues& KernelValues(int kernel);

    /// Runs x * y * z groups, whose writes everything later sees. A kernel that does not compile does
    /// nothing.
    void Dispatch(int kernel, int x, int y = 1, int z = 1);

private:
    std::vector<ShaderValues> _kernelValues;
};

}  // namespace qel
