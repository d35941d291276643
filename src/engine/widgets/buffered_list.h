#pragma once

#include "engine/base/math.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <span>

namespace qel {

/// A growable array that keeps its memory: clearing it keeps the buffer, so that refilling a list of the same
/// size allocates nothing. The toolkit's geometry lives in these. Main thread only.
template <class T>
class BufferedList {
public:
    static constexpr int MinimumBufferSize = 32;
    static constexpr int ApproximateBufferLevels = 17;

    BufferedList() = default;
    explicit BufferedList(int capacity) { MakeLargerThan(capacity); }
    BufferedList(const BufferedList&) = delete;
    BufferedList& operator=(const BufferedList&) = delete;
    virtual ~BufferedList() = default;

    int Count() const { return size; }
    int Capacity() const { return _capacity; }
    T& operator[](int index) { return buffer[index]; }
    const T& operator[](int index) const { return buffer[index]; }
    T* begin() { return buffer.get(); }
    T* end() { return buffer.get() + size; }
    const T* begin() const { return buffer.get(); }
    const T* end() const { return buffer.get() + size; }

    /// The elements in use.
    std::span<T> Items() { return {buffer.get(), size_t(size)}; }
    std::span<const T> Items() const { return {buffer.get(), size_t(size)}; }

    void Add(const T& item) {
        if (!buffer || size == _capacity) Grow();
        buffer[size++] = item;
    }

    /// Appends `count` elements at once.
    void AddRange(const T* items, int count) {
        if (count <= 0) return;
        if (!buffer || size + count > _capacity) MakeLargerThan(std::max(size + count, _capacity * 2));
        std::copy(items, items + count, buffer.get() + size);
        size += count;
    }

    /// Beyond the size, appends.
    void Insert(int index, const T& item) {
        if (!buffer || size == _capacity) Grow();
        if (index < 0 || index >= size) {
            buffer[size++] = item;
            return;
        }
        std::move_backward(buffer.get() + index, buffer.get() + size, buffer.get() + size + 1);
        buffer[index] = item;
        ++size;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const T& item) const {
        for (int i = 0; i < size; ++i)
            if (buffer[i] == item) return i;
        return -1;
    }

    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }

    void RemoveAt(int index) {
        if (index < 0 || index >= size) return;
        std::move(buffer.get() + index + 1, buffer.get() + size, buffer.get() + index);
        buffer[--size] = T{};
    }

    /// Removes those that match, and gives how many.
    template <class Match>
    int RemoveAll(Match match) {
        int kept = 0;
        for (int i = 0; i < size; ++i)
            if (!match(buffer[i])) buffer[kept++] = std::move(buffer[i]);
        const int removed = size - kept;
        std::fill(buffer.get() + kept, buffer.get() + size, T{});
        size = kept;
        return removed;
    }

    /// A stable sort, so that equal elements keep their order.
    template <class Less>
    void Sort(Less less) {
        std::stable_sort(begin(), end(), less);
    }

    /// Zeroes the elements in use and keeps the buffer.
    void Clear() {
        std::fill(buffer.get(), buffer.get() + size, T{});
        size = 0;
    }

    /// Drops the buffer.
    void Release() {
        buffer.reset();
        _approximate.reset();
        size = _capacity = 0;
    }

    /// Shrinks the buffer to the size; drops it when empty.
    void Trim() {
        if (size == 0) return Release();
        if (size == _capacity) return;
        Resize(size);
    }

    /// The last element, removed; the default value when empty.
    T Pop() {
        if (size == 0) return T{};
        T last = std::move(buffer[--size]);
        buffer[size] = T{};
        return last;
    }

    /// Makes room for at least `count` without changing the size.
    void MakeLargerThan(int count) {
        const int wanted = std::max({size, MinimumBufferSize, count});
        if (!buffer || _capacity < wanted) Resize(int(std::bit_ceil(unsigned(wanted))));
    }

    /// Makes room for at least `count`, and no more than that when it must grow: for lists too large to round
    /// up to a power of two without waste.
    void Reserve(int count) {
        if (!buffer || _capacity < count) Resize(std::max(count, MinimumBufferSize));
    }

    /// Sets the size, growing the buffer as needed; new elements are default values.
    void SetCount(int count) {
        MakeLargerThan(count);
        if (count < size) std::fill(buffer.get() + count, buffer.get() + size, T{});
        size = count;
    }

    /// The backing array itself, of its full capacity.
    std::span<T> ToArray() { return {buffer.get(), size_t(_capacity)}; }

    /// An array whose length is the smallest power of two that holds the elements, with the rest cleared.
    /// Each length has one such array, which the next call for it overwrites. Empty for an empty list; the
    /// backing array from 2^17 elements on.
    std::span<T> ToApproximateArray() {
        if (size == 0) return {};
        const int level = std::max(1, int(std::bit_width(unsigned(size - 1))));
        if (level >= ApproximateBufferLevels) return ToArray();
        if (!_approximate) _approximate = std::make_unique<std::array<Level, ApproximateBufferLevels>>();
        Level& kept = (*_approximate)[level];
        if (!kept.Items) kept.Items = std::make_unique<T[]>(size_t(1) << level);
        std::copy(begin(), end(), kept.Items.get());
        std::fill(kept.Items.get() + size, kept.Items.get() + (size_t(1) << level), T{});
        return {kept.Items.get(), size_t(1) << level};
    }

protected:
    struct Level {
        std::unique_ptr<T[]> Items;
    };

    void Grow() { Resize(std::max(MinimumBufferSize, _capacity * 2)); }

    void Resize(int capacity) {
        auto grown = std::make_unique<T[]>(size_t(capacity));
        std::move(buffer.get(), buffer.get() + std::min(size, capacity), grown.get());
        buffer = std::move(grown);
        _capacity = capacity;
        size = std::min(size, capacity);
    }

    std::unique_ptr<T[]> buffer;
    int size = 0;
    int _capacity = 0;
    std::unique_ptr<std::array<Level, ApproximateBufferLevels>> _approximate;
};

/// A buffered list that hands its elements to the engine without a copy of exact size: the engine is given
/// the buffer and the count in use.
template <class T>
class VaryingList : public BufferedList<T> {
public:
    using BufferedList<T>::BufferedList;

    /// The first element, or null when there is none.
    virtual const T* GetBufferPointer() const { return this->size > 0 ? this->buffer.get() : nullptr; }

    /// Calls `action` with the first min(size, length) elements; nothing for a length of 0 or less, no
    /// action or an empty list. No element is copied.
    void AsArrayOfLength(int length, const std::function<void(std::span<const T>)>& action) const {
        if (length <= 0 || !action || !this->buffer || this->size == 0) return;
        action({this->buffer.get(), size_t(std::min(this->size, length))});
    }

    /// The elements that a caller may read at `length`.
    std::span<const T> AsArrayOfLength(uint64_t length) const {
        if (length == 0 || !this->buffer) return {};
        return {this->buffer.get(), size_t(std::min<uint64_t>(this->size, length))};
    }

    /// The allocated length of the buffer.
    int OriginalLength() const { return this->_capacity; }

    void TrimBuffer(const std::function<void(std::span<const T>)>& action) const {
        AsArrayOfLength(this->size, action);
    }
};

using VaryingIntList = VaryingList<int>;
using VaryingVector2List = VaryingList<Vector2>;
using VaryingVector3List = VaryingList<Vector3>;
using VaryingVector4List = VaryingList<Vector4>;
using VaryingColorList = VaryingList<Color>;

using VaryingColor32List = VaryingList<Color32>;

}  // namespace qel
