/*
 * Finds what lies under a press by measuring pixel distances, through PixelDistance at the view's
 * scale, from a logical position to each point or to each element's midpoint. The searches differ
 * only in their bound and their tie rule. HitTestPoint stops at the first point in reach, and
 * NearestPoint keeps the strictly nearer point. HitTestElement keeps the last element in reach,
 * and NearestFreePoint skips the starting point and its linked neighbours.
 */
#include "view/hit_test.h"

#include "view/view_geometry.h"

namespace kelno {

namespace {

LogicalPoint PositionOf(const CircuitPoint& point) {
    return {point.x, point.y};
}

}  // namespace

CircuitElement* FindLink(const CircuitPoint* p, const CircuitPoint* q) {
    // If either point is null the result is null, and LinkTo is never called.
    return p == nullptr || q == nullptr ? nullptr : p->LinkTo(q);
}

PointHit HitTestPoint(Circuit& circuit, LogicalPoint position, const ViewScale& scale,
                      std::int64_t tolerance) {
    for (CircuitPoint& point : circuit.points()) {
        const std::int64_t distance = PixelDistance(PositionOf(point), position, scale);
        // The bound is inclusive, and the loop returns on the first point in list order, even if a
        // later point is nearer.
        if (distance <= tolerance) {
            return {&point, distance};
        }
    }
    return {};
}

PointHit NearestPoint(Circuit& circuit, LogicalPoint position, const ViewScale& scale,
                      std::int64_t tolerance) {
    PointHit nearest;
    for (CircuitPoint& point : circuit.points()) {
        const std::int64_t distance = PixelDistance(PositionOf(point), position, scale);
        // Only a strictly smaller distance replaces the current best, so of two points both 5
        // pixels away the first in list order wins.
        if (distance <= tolerance && (nearest.point == nullptr || distance < nearest.distance)) {
            nearest = {&point, distance};
        }
    }
    return nearest;
}

ElementHit HitTestElement(Circuit& circuit, LogicalPoint position, const ViewScale& scale,
                          std::int64_t tolerance) {
    ElementHit hit;
    for (CircuitElement& element : circuit.elements()) {
        const std::int64_t distance = PixelDistance(ElementMidpoint(element), position, scale);
        // The bound is strict, and every hit overwrites the one before. With tolerance 20, a
        // distance of 3 followed by a distance of 19 returns the second element, not the nearer
        // one.
        if (distance < tolerance) {
            hit = {&element, distance};
        }
    }
    return hit;
}

CircuitPoint* NearestFreePoint(Circuit& circuit, LogicalPoint position, const CircuitPoint* from,
                               std::int64_t limit, Limit kind, const ViewScale& scale) {
    for (CircuitPoint& point : circuit.points()) {
        // Skipping `from` and the points already linked to it keeps a wire from ending on its own
        // start or doubling a link. A null `from` skips nothing, because FindLink then returns
        // nullptr.
        if (&point == from || FindLink(from, &point) != nullptr) {
            continue;
        }
        const std::int64_t distance = PixelDistance(PositionOf(point), position, scale);
        if (kind == Limit::Inclusive ? distance <= limit : distance < limit) {
            return &point;
        }
    }
    return nullptr;
}

}  // namespace kelno
