#pragma once
// The segments of a ribbon of light, kept inside the effect: a trail or a bolt starts and grows
// without asking for memory, however many come and go in a play. It reads like a vector.
#include <algorithm>
#include <array>
#include <cstddef>

#include "velokit/PolygonBoard.h"

class SegmentList {
public:
    // Fading 17 a frame, a trail fed every frame holds 15; a bolt grows at most 21.
    static constexpr std::size_t kCapacity = 24;

    using iterator = Velokit::PolygonBoard*;
    using const_iterator = const Velokit::PolygonBoard*;

    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    void clear() { count = 0; }
    // A segment past the capacity is left out: the ribbon stops growing instead of failing.
    void push_back(const Velokit::PolygonBoard& segment) {
        if (count < kCapacity) items[count++] = segment;
    }
    // Removes [first, last), the later segments closing up in order.
    void erase(iterator first, iterator last) {
        std::move(last, end(), first);
        count -= static_cast<std::size_t>(last - first);
    }

    Velokit::PolygonBoard& operator[](std::size_t i) { return items[i]; }
    const Velokit::PolygonBoard& operator[](std::size_t i) const { return items[i]; }
    Velokit::PolygonBoard& front() { return items[0]; }
    const Velokit::PolygonBoard& front() const { return items[0]; }
    Velokit::PolygonBoard& back() { return items[count - 1]; }
    const Velokit::PolygonBoard& back() const { return items[count - 1]; }
    iterator begin() { return items.data(); }
    iterator end() { return items.data() + count; }
    const_iterator begin() const { return items.data(); }
    const_iterator end() const { return items.data() + count; }

private:
    std::array<Velokit::PolygonBoard, kCapacity> items;
    std::size_t count = 0;
};
