/*
 * Checks the view's hit tests with the mouse's tolerances: grabbing a point, the nearest point,
 * hitting an element by its midpoint, the link between two points, and the nearest free point to
 * join. Each geometric test builds a small Circuit afresh for every ViewScale in kScales and
 * places points at whole-pixel offsets through Offset, so a tolerance is checked in pixels at each
 * resolution. Tests that depend on a profile value assert it first, so a changed profile fails
 * there and not in the cases. The order rules differ: among points in reach HitTestPoint keeps the
 * earlier point, NearestPoint the nearer one, and HitTestElement the later element.
 */
#include "view/hit_test.h"

#include "editing/pointer_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelno {
namespace {

// The tolerances are in pixels whatever the scale: every test runs at several resolutions.
// All are at most one pixel per unit, so whole pixels convert to units and back exactly.
const ViewScale kScales[] = {ViewScale(1.0, 1.0), ViewScale::FromDpi(96, 96),
                             ViewScale::FromDpi(120, 120), ViewScale::FromDpi(192, 192),
                             ViewScale::FromDpi(96, 144)};

// A logical position `dx`, `dy` device pixels (y down) away from `origin`.
LogicalPoint Offset(const ViewScale& scale, LogicalPoint origin, int dx, int dy) {
    // The pixel offset is converted as a displacement and added to the origin; the origin itself
    // never passes through the scale.
    const LogicalPoint step = scale.ToLogical(DevicePoint{dx, dy});
    return {origin.x + step.x, origin.y + step.y};
}

// `distance` is the pixel distance the hit should report, checked only when `grabbed`. The cases
// show it is the larger of |dx| and |dy|: (10, 14) reports 14, and (14, 15) reaches 15 and misses.
struct GrabCase {
    int dx;
    int dy;
    bool grabbed;
    int distance;
};

// The mouse's tolerances, as every version of the editor has had them.
const std::int64_t kMouseGrab = ProfileOf(PointerKind::Mouse).pointGrab;
// The element tolerance, measured from an element's midpoint.
const std::int64_t kMouseHit = ProfileOf(PointerKind::Mouse).elementHit;

// The bound is inclusive: 14 px grabs and 15 px misses, on either axis and on the diagonal. The 6
// px case still grabs, with distance 6.
TEST(HitTestPoint, GrabsWithinFourteenPixels) {
    ASSERT_EQ(kMouseGrab, 14);
    const GrabCase cases[] = {
        {0, 0, true, 0},      {5, 0, true, 5},    {6, 0, true, 6},    {14, 0, true, 14},
        {15, 0, false, 0},    {0, 14, true, 14},  {0, -15, false, 0}, {10, 14, true, 14},
        {-14, -14, true, 14}, {14, 15, false, 0}, {-15, 3, false, 0},
    };
    // The point sits at (1000, -800), and every case is offset from that same origin at each
    // scale.
    for (const ViewScale& scale : kScales) {
        Circuit circuit;
        CircuitPoint* point = circuit.AddPoint(0, 1000, -800);
        for (const GrabCase& c : cases) {
            const PointHit hit =
                HitTestPoint(circuit, Offset(scale, {1000, -800}, c.dx, c.dy), scale, kMouseGrab);
            SCOPED_TRACE("dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy) + " at " +
                         std::to_string(scale.pixelsPerUnitX()));
            EXPECT_EQ(hit.point, c.grabbed ? point : nullptr);
            if (c.grabbed) {
                EXPECT_EQ(hit.distance, c.distance);
            }
        }
    }
}

// The point 12 px away is within 14 px and comes first, so it wins over the point exactly under
// the press, and the distance reported is 12, not 0.
TEST(HitTestPoint, TheEarlierOfTwoPointsWins) {
    for (const ViewScale& scale : kScales) {
        Circuit circuit;
        const LogicalPoint press{2000, -2000};
        circuit.AddPoint(0, 0, 0);  // far away
        CircuitPoint* first = circuit.AddPoint(1, Offset(scale, press, 12, 0).x, press.y);
        circuit.AddPoint(2, press.x, press.y);  // nearer, but later in the list
        EXPECT_EQ(HitTestPoint(circuit, press, scale, kMouseGrab).point, first);
        EXPECT_EQ(HitTestPoint(circuit, press, scale, kMouseGrab).distance, 12);
    }
}

// An element between two points whose midpoint is `mid`.
CircuitElement* ElementAround(Circuit& circuit, LogicalPoint mid) {
    // The two ends lie 200 units either side of `mid` on one horizontal line, so the element's
    // midpoint is `mid`.
    return circuit
        .AddElement(DefaultRecord(ElementKind::Resistor), circuit.AddPoint(0, mid.x - 200, mid.y),
                    circuit.AddPoint(0, mid.x + 200, mid.y))
        .element;
}

// With points at 12 px right, 7 px left and 7 px below, the 7 px left point wins over the later
// one at the same distance. A limit of 6 px finds nothing. From 14 px right, `first` is 2 px away
// and a limit of 2 still finds it, so the limit is inclusive.
TEST(NearestPoint, TheNearerOfTwoPointsWinsTheEarlierOnATie) {
    for (const ViewScale& scale : kScales) {
        Circuit circuit;
        const LogicalPoint press{2000, -2000};
        CircuitPoint* first = circuit.AddPoint(1, Offset(scale, press, 12, 0).x, press.y);
        CircuitPoint* nearer = circuit.AddPoint(2, Offset(scale, press, -7, 0).x, press.y);
        circuit.AddPoint(3, Offset(scale, press, 0, 7).x, Offset(scale, press, 0, 7).y);  // tie
        EXPECT_EQ(NearestPoint(circuit, press, scale, 28).point, nearer);
        EXPECT_EQ(NearestPoint(circuit, press, scale, 28).distance, 7);
        EXPECT_EQ(NearestPoint(circuit, press, scale, 6).point, nullptr);
        EXPECT_EQ(NearestPoint(circuit, Offset(scale, press, 14, 0), scale, 2).point, first);
    }
}

// Unlike the point grab, this bound is strict: (19, 19) hits, but 20 px on either axis misses,
// even when the other axis is within reach, as in (19, -20).
TEST(HitTestElement, HitsMidpointsNearerThanTwentyPixels) {
    ASSERT_EQ(kMouseHit, 20);
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {{0, 0, true},   {19, 0, true},  {0, -19, true},  {19, 19, true},
                          {20, 0, false}, {0, 20, false}, {-20, 5, false}, {19, -20, false}};
    for (const ViewScale& scale : kScales) {
        Circuit circuit;
        CircuitElement* element = ElementAround(circuit, {3000, -1000});
        for (const Case& c : cases) {
            EXPECT_EQ(HitTestElement(circuit, Offset(scale, {3000, -1000}, c.dx, c.dy), scale, kMouseHit).element,
                      c.hit ? element : nullptr)
                << c.dx << ", " << c.dy;
        }
    }
}

// The first element is exactly under the press and the second is 19 px away on both axes, yet the
// second wins. The third is added last but lies at 20 px, past the strict bound.
TEST(HitTestElement, TheLaterOfTwoElementsWins) {
    for (const ViewScale& scale : kScales) {
        Circuit circuit;
        const LogicalPoint press{3000, -1000};
        ElementAround(circuit, press);  // exactly under the press, but earlier
        CircuitElement* later = ElementAround(circuit, Offset(scale, press, 19, -19));
        ElementAround(circuit, Offset(scale, press, 20, 0));  // latest, but out of reach
        EXPECT_EQ(HitTestElement(circuit, press, scale, kMouseHit).element, later);
    }
}

// With no points or elements, all three searches return a null result.
TEST(HitTestElement, EmptyCircuitHitsNothing) {
    Circuit circuit;
    EXPECT_EQ(HitTestElement(circuit, {0, 0}, kScales[0], kMouseHit).element, nullptr);
    EXPECT_EQ(HitTestPoint(circuit, {0, 0}, kScales[0], kMouseGrab).point, nullptr);
    EXPECT_EQ(NearestPoint(circuit, {0, 0}, kScales[0], kMouseGrab).point, nullptr);
}

// The link is found whichever end is named first. Two points with no element between them, or a
// null point, give nullptr.
TEST(FindLink, FindsTheJoiningElementEitherWay) {
    Circuit circuit;
    CircuitPoint* a = circuit.AddPoint(0, 0, 0);
    CircuitPoint* b = circuit.AddPoint(1, 100, 0);
    CircuitPoint* c = circuit.AddPoint(2, 200, 0);
    CircuitElement* ab = circuit.AddElement(DefaultRecord(ElementKind::Wire), a, b).element;
    EXPECT_EQ(FindLink(a, b), ab);
    EXPECT_EQ(FindLink(b, a), ab);
    EXPECT_EQ(FindLink(a, c), nullptr);
    EXPECT_EQ(FindLink(nullptr, a), nullptr);
}

// `from` and `linked` both sit exactly at the press, and the wire joins them. The point at 25 px
// is beyond every limit used here. The point at 20 px is added before the one at 19 px.
TEST(NearestFreePoint, SkipsItselfLinkedAndDistantPoints) {
    for (const ViewScale& scale : kScales) {
        Circuit circuit;
        const LogicalPoint mouse{5000, -5000};
        CircuitPoint* from = circuit.AddPoint(0, mouse.x, mouse.y);  // itself: skipped
        CircuitPoint* linked = circuit.AddPoint(1, mouse.x, mouse.y);
        circuit.AddElement(DefaultRecord(ElementKind::Wire), from, linked);
        circuit.AddPoint(2, Offset(scale, mouse, 25, 0).x, mouse.y);  // too far
        CircuitPoint* atTwenty =
            circuit.AddPoint(3, Offset(scale, mouse, 0, 20).x, Offset(scale, mouse, 0, 20).y);
        CircuitPoint* atNineteen = circuit.AddPoint(4, Offset(scale, mouse, -19, 0).x, mouse.y);

        // With an inclusive limit of 20, the point at exactly 20 px is returned although the 19 px
        // point is nearer. The exclusive limit drops it, which leaves the 19 px point.
        EXPECT_EQ(NearestFreePoint(circuit, mouse, from, 20, Limit::Inclusive, scale), atTwenty);
        EXPECT_EQ(NearestFreePoint(circuit, mouse, from, 20, Limit::Exclusive, scale), atNineteen);
        EXPECT_EQ(NearestFreePoint(circuit, mouse, from, 10, Limit::Exclusive, scale), nullptr);
        // Without a starting point nothing is excluded: the first point in the list wins.
        EXPECT_EQ(NearestFreePoint(circuit, mouse, nullptr, 0, Limit::Inclusive, scale), from);
        // From the linked point: `from` is its neighbour and skipped, the rest as before.
        EXPECT_EQ(NearestFreePoint(circuit, mouse, linked, 20, Limit::Inclusive, scale), atTwenty);
    }
}

}  // namespace
}  // namespace kelno
