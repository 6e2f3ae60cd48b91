#pragma once

#include <cstdint>

#include "model/circuit.h"
#include "view/logical_point.h"
#include "view/view_scale.h"

namespace kelno {

// Tolerances are in device pixels; the editing gestures take them from the profile of the
// pointer that presses (editing/pointer_profile.h).

// The element joining `p` and `q`, or nullptr; the order of the two points does not matter.
CircuitElement* FindLink(const CircuitPoint* p, const CircuitPoint* q);

struct PointHit {
    CircuitPoint* point = nullptr;
    std::int64_t distance = 0;  // pixels
};

// The first point in list order at most `tolerance` pixels from `position`, and its distance.
PointHit HitTestPoint(Circuit& circuit, LogicalPoint position, const ViewScale& scale,
                      std::int64_t tolerance);
// The nearest point at most `tolerance` pixels from `position` (of equally near ones the
// first in list order), and its distance.
PointHit NearestPoint(Circuit& circuit, LogicalPoint position, const ViewScale& scale,
                      std::int64_t tolerance);

struct ElementHit {
    CircuitElement* element = nullptr;
    std::int64_t distance = 0;  // pixels from the element's midpoint
};

// The last element in list order (the most recently added) whose midpoint lies nearer than
// `tolerance` pixels to `position`, and that distance.
ElementHit HitTestElement(Circuit& circuit, LogicalPoint position, const ViewScale& scale,
                          std::int64_t tolerance);

enum class Limit { Inclusive, Exclusive };

// The first point in list order that is not `from`, is not yet linked to `from`, and lies
// within `limit` pixels of `position` (`Inclusive`: at most, `Exclusive`: less than); or
// nullptr. `from` may be nullptr, which excludes nothing.
CircuitPoint* NearestFreePoint(Circuit& circuit, LogicalPoint position, const CircuitPoint* from,
                               std::int64_t limit, Limit kind, const ViewScale& scale);

}  // namespace kelno
