// The gestures of a finger against a mouse's: what a press decides for each tool and
// distance, and whole presses, drags and releases.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/editing/edit_fixture.h"
#include "editing/pointer_profile.h"
#include "view/hit_test.h"

namespace kelno::testing {
namespace {

constexpr PointerKind kMouse = PointerKind::Mouse;
constexpr PointerKind kFinger = PointerKind::Finger;

// A battery P1-P2 (its body 100 px from either end), a bulb P3-P4 below it, and a short wire
// P5-P6 whose middle lies 20 px from both its ends.
constexpr LogicalPoint kP1{2000, -2000};
constexpr LogicalPoint kP2{2400, -2000};
constexpr LogicalPoint kP3{2000, -2600};
constexpr LogicalPoint kP4{2400, -2600};
constexpr LogicalPoint kP5{3000, -3000};
constexpr LogicalPoint kP6{3000 + Px(40), -3000};
constexpr LogicalPoint kBatteryMiddle{2200, -2000};

LogicalPoint Shifted(LogicalPoint from, std::int32_t dxPixels, std::int32_t dyPixels) {
    return {from.x + Px(dxPixels), from.y - Px(dyPixels)};  // pixels run down, units up
}

class PointerGestureTest : public EditTest {
protected:
    PointerGestureTest() { Build(); }

    // The layout in a new document, without undo states.
    void Build() {
        doc.NewDocument();
        p1 = AddPoint(kP1.x, kP1.y);
        p2 = AddPoint(kP2.x, kP2.y);
        battery = AddElement(ElementKind::Battery, p1, p2);
        p3 = AddPoint(kP3.x, kP3.y);
        p4 = AddPoint(kP4.x, kP4.y);
        bulb = AddElement(ElementKind::Bulb, p3, p4);
        p5 = AddPoint(kP5.x, kP5.y);
        p6 = AddPoint(kP6.x, kP6.y);
        shortWire = AddElement(ElementKind::Wire, p5, p6);
        StartFromHere();
    }

    PressAction Decide(LogicalPoint at, PointerKind pointer) {
        return controller.PreviewPress(Pixel(at), false, pointer).action;
    }
    void PressWith(PointerKind pointer, LogicalPoint at) {
        controller.Press(Pixel(at), false, pointer);
    }
    // A press, moves in six steps, and a release at the end.
    void DragWith(PointerKind pointer, LogicalPoint from, LogicalPoint to) {
        PressWith(pointer, from);
        for (int i = 1; i <= 6; ++i) {
            Move({from.x + (to.x - from.x) * i / 6 / kUnitsPerPixel * kUnitsPerPixel,
                  from.y + (to.y - from.y) * i / 6 / kUnitsPerPixel * kUnitsPerPixel});
        }
        Release(to);
    }

    CircuitPoint* p1 = nullptr;
    CircuitPoint* p2 = nullptr;
    CircuitPoint* p3 = nullptr;
    CircuitPoint* p4 = nullptr;
    CircuitPoint* p5 = nullptr;
    CircuitPoint* p6 = nullptr;
    CircuitElement* battery = nullptr;
    CircuitElement* bulb = nullptr;
    CircuitElement* shortWire = nullptr;
};

struct DecisionCase {
    const char* where;
    LogicalPoint at;
    Tool tool;
    PressAction mouse;
    PressAction finger;
};

// Around the battery's left end (to its left, where no link runs, and diagonally), its body,
// the short wire's end and body, and empty space, with the selection, wire and bulb tools.
TEST_F(PointerGestureTest, EachToolAndDistanceDecidesForMouseAndFinger) {
    using A = PressAction;
    const Tool kSel = Tool::Selection;
    const Tool kWire = Tool::Wire;
    const Tool kBulb = *ToolOfKind(ElementKind::Bulb);
    const DecisionCase cases[] = {
        {"end, centre", kP1, kSel, A::MovePoint, A::MovePoint},
        {"end, 14 px", Shifted(kP1, -14, 0), kSel, A::MovePoint, A::MovePoint},
        {"end, 15 px", Shifted(kP1, -15, 0), kSel, A::SelectArea, A::MovePoint},
        {"end, 28 px diagonal", Shifted(kP1, -28, 28), kSel, A::SelectArea, A::MovePoint},
        {"end, 29 px", Shifted(kP1, -29, 0), kSel, A::SelectArea, A::SelectArea},
        {"end, centre", kP1, kWire, A::MovePoint, A::StartWire},
        {"end, 5 px", Shifted(kP1, -5, 0), kWire, A::MovePoint, A::StartWire},
        {"end, 6 px", Shifted(kP1, -6, 0), kWire, A::StartWire, A::StartWire},
        {"end, 14 px", Shifted(kP1, 0, -14), kWire, A::StartWire, A::StartWire},
        {"end, 20 px", Shifted(kP1, -20, 0), kWire, A::SelectArea, A::StartWire},
        {"end, 28 px", Shifted(kP1, -28, 0), kWire, A::SelectArea, A::StartWire},
        {"end, 29 px", Shifted(kP1, -29, 0), kWire, A::SelectArea, A::SelectArea},
        // A mouse's pull along a link takes it off; a finger never does.
        {"end, 10 px along its link", Shifted(kP1, 10, 0), kWire, A::DetachLink, A::StartWire},
        {"end, centre", kP1, kBulb, A::MovePoint, A::StartWire},
        {"end, 20 px", Shifted(kP1, -20, 0), kBulb, A::PlaceComponent, A::StartWire},
        {"end, 29 px", Shifted(kP1, -29, 0), kBulb, A::PlaceComponent, A::PlaceComponent},
        {"body, 19 px", Shifted(kBatteryMiddle, 0, 19), kSel, A::SelectElement, A::SelectElement},
        {"body, 20 px", Shifted(kBatteryMiddle, 0, 20), kSel, A::SelectArea, A::SelectElement},
        {"body, 27 px", Shifted(kBatteryMiddle, 0, -27), kWire, A::SelectArea, A::SelectElement},
        {"body, 28 px", Shifted(kBatteryMiddle, 0, -28), kBulb, A::PlaceComponent, A::PlaceComponent},
        // The short wire: its ends and its middle 20 px apart. A mouse takes the end in
        // reach; a finger the nearer of the two.
        {"short wire, 8 px from its end", Shifted(kP5, 8, 0), kSel, A::MovePoint, A::MovePoint},
        {"short wire, 12 px from its end", Shifted(kP5, 12, 0), kSel, A::MovePoint, A::SelectElement},
        {"short wire, 12 px from its end", Shifted(kP5, 12, 0), kWire, A::DetachLink, A::SelectElement},
        {"short wire, at its middle", Shifted(kP5, 20, 0), kWire, A::SelectElement, A::SelectElement},
        {"empty space", Shifted(kP4, 200, 0), kWire, A::SelectArea, A::SelectArea},
        {"empty space", Shifted(kP4, 200, 0), kBulb, A::PlaceComponent, A::PlaceComponent},
    };
    for (const DecisionCase& c : cases) {
        UseTool(c.tool);
        SCOPED_TRACE(std::string(c.where) + " with tool " + std::to_string(ToolCode(c.tool)));
        EXPECT_EQ(Decide(c.at, kMouse), c.mouse);
        EXPECT_EQ(Decide(c.at, PointerKind::Pen), c.mouse) << "a pen points as a mouse does";
        EXPECT_EQ(Decide(c.at, kFinger), c.finger);
    }
}

TEST_F(PointerGestureTest, TheMouseKeepsItsTolerances) {
    const PointerProfile& mouse = ProfileOf(kMouse);
    EXPECT_EQ(mouse.pointGrab, 14);
    EXPECT_EQ(mouse.pointCentre, 5);
    EXPECT_EQ(mouse.elementHit, 20);
    EXPECT_EQ(mouse.wireEnd, 20);
    EXPECT_EQ(mouse.join, 20);
    const PointerProfile& finger = ProfileOf(kFinger);
    // Every target of a finger reaches at least 24 px from its centre, a join 28 px.
    EXPECT_GE(std::min(finger.pointGrab, finger.elementHit), 24);
    EXPECT_GE(std::min(finger.wireEnd, finger.join), 28);
    EXPECT_GE(finger.doubleTapDistance, 26);
    EXPECT_EQ(PointerKindFromName("touch"), kFinger);
    EXPECT_EQ(PointerKindFromName("pen"), PointerKind::Pen);
    EXPECT_EQ(PointerKindFromName("trackball"), std::nullopt);
}

// What a whole gesture of a finger leaves: the circuit's points and links afterwards.
struct GestureCase {
    const char* name;
    Tool tool;
    PointerKind pointer;
    LogicalPoint from;
    LogicalPoint to;
    // What should come of it.
    enum Outcome { WireP1P3, P2JoinedToP4, P2MovedAlone, BatteryMoved, Nothing } outcome;
};

TEST_F(PointerGestureTest, WholeGesturesOfFingerAndMouse) {
    using G = GestureCase;
    const G cases[] = {
        {"finger draws a wire from near one end to near another", Tool::Wire, kFinger,
         Shifted(kP1, 20, -10), Shifted(kP3, -22, 15), G::WireP1P3},
        {"finger with a component tool draws a wire too", *ToolOfKind(ElementKind::Bulb), kFinger,
         Shifted(kP1, -25, 0), Shifted(kP3, 0, 30), G::WireP1P3},
        {"finger's wire released far from every end", Tool::Wire, kFinger, Shifted(kP1, 0, 20),
         Shifted(kP3, -100, 0), G::Nothing},
        {"finger drags an end onto another with selection", Tool::Selection, kFinger,
         Shifted(kP2, 20, 0), Shifted(kP4, -25, 20), G::P2JoinedToP4},
        {"finger drags an end into empty space", Tool::Selection, kFinger, Shifted(kP2, 20, 0),
         Shifted(kP4, 200, 0), G::P2MovedAlone},
        {"finger drags the battery by its body", Tool::Selection, kFinger,
         Shifted(kBatteryMiddle, 10, 10), Shifted(kBatteryMiddle, 110, 60), G::BatteryMoved},
        {"finger drags the body with the wire tool", Tool::Wire, kFinger,
         Shifted(kBatteryMiddle, -15, 0), Shifted(kBatteryMiddle, 85, 50), G::BatteryMoved},
        {"a finger's roll of 6 px is no drag", Tool::Selection, kFinger, Shifted(kP2, 20, 0),
         Shifted(kP2, 26, 0), G::Nothing},
        // The mouse as always: the selection tool moves an end and never joins it, the wire
        // tool's centre press moves it and joins it.
        {"mouse drags an end onto another with selection", Tool::Selection, kMouse, kP2,
         Shifted(kP4, 2, 0), G::P2MovedAlone},
        {"mouse drags an end's centre with the wire tool", Tool::Wire, kMouse, kP2,
         Shifted(kP4, 2, 0), G::P2JoinedToP4},
        {"mouse's rim press draws a wire", Tool::Wire, kMouse, Shifted(kP1, -8, 0), kP3, G::WireP1P3},
    };
    for (const G& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        UseTool(c.tool);
        DragWith(c.pointer, c.from, c.to);
        Circuit& live = circuit();
        const std::size_t undoSteps = undos();
        switch (c.outcome) {
            case G::WireP1P3:
                EXPECT_NE(FindLink(p1, p3), nullptr);
                EXPECT_EQ(live.ElementCount(), 4u);
                EXPECT_EQ(At(p1), kP1) << "the end stays where it was";
                break;
            case G::P2JoinedToP4:
                EXPECT_EQ(live.PointCount(), 5u);
                EXPECT_EQ(battery->end2(), p4);
                break;
            case G::P2MovedAlone:
                EXPECT_EQ(live.PointCount(), 6u);
                EXPECT_EQ(At(p2), c.to);
                break;
            case G::BatteryMoved:
                EXPECT_EQ(At(p1), Shifted(kP1, 100, 50));
                EXPECT_EQ(At(p2), Shifted(kP2, 100, 50));
                EXPECT_EQ(live.PointCount(), 6u);
                EXPECT_EQ(live.ElementCount(), 3u);
                break;
            case G::Nothing:
                EXPECT_EQ(live.ElementCount(), 3u);
                EXPECT_EQ(live.PointCount(), 6u);
                EXPECT_EQ(At(p2), kP2);
                EXPECT_EQ(undoSteps, 0u) << "nothing to undo";
                break;
        }
        EXPECT_FALSE(controller.capturing());
    }
}

// A tap is no drag: a finger's tap next to a free end neither joins nor draws.
TEST_F(PointerGestureTest, AFingersTapNearTwoEndsChangesNothing) {
    CircuitPoint* loose = AddPoint(Shifted(kP2, 0, 25).x, Shifted(kP2, 0, 25).y);
    StartFromHere();
    for (const Tool tool : {Tool::Selection, Tool::Wire}) {
        UseTool(tool);
        PressWith(kFinger, Shifted(kP2, 0, 5));
        Release(Shifted(kP2, 0, 5));
        EXPECT_EQ(circuit().PointCount(), 7u);
        EXPECT_EQ(circuit().ElementCount(), 3u);
        EXPECT_EQ(FindLink(p2, loose), nullptr);
        EXPECT_EQ(undos(), 0u);
    }
}

// The join is decided where the dragged end is: the ring shown is the point joined.
TEST_F(PointerGestureTest, TheRingShownWhileDraggingIsThePointJoined) {
    UseTool(Tool::Selection);
    PressWith(kFinger, Shifted(kP2, -20, 0));
    Move(Shifted(kP2, 0, 40));
    EXPECT_EQ(controller.releaseTarget(), nullptr);
    Move(Shifted(kP4, 30, 0));  // within the join distance of P4: the end snaps onto it
    EXPECT_EQ(controller.releaseTarget(), p4);
    ASSERT_TRUE(controller.draggedEnd().has_value());
    EXPECT_EQ(*controller.draggedEnd(), kP4);
    Release(Shifted(kP4, 60, 0));  // the finger slid as it lifted: the end decides
    EXPECT_EQ(battery->end2(), p4);
    EXPECT_FALSE(controller.draggedEnd().has_value());
}

TEST_F(PointerGestureTest, AFingersPressShowsWhatItDoesUntilItDrags) {
    UseTool(Tool::Wire);
    PressWith(kFinger, Shifted(kP1, -12, 0));
    ASSERT_TRUE(controller.hoverPreview().has_value());
    EXPECT_EQ(controller.hoverPreview()->action, PressAction::StartWire);
    EXPECT_EQ(controller.hoverPreview()->point, p1);
    EXPECT_EQ(controller.prompt(), PressPrompt(PressAction::StartWire, Tool::Wire));
    Move(Shifted(kP1, -12, 60));
    EXPECT_FALSE(controller.hoverPreview().has_value());
    EXPECT_EQ(controller.prompt(), WireReleasePrompt(false));
    Release(Shifted(kP1, -12, 60));
    EXPECT_FALSE(controller.hoverPreview().has_value()) << "a lifted finger hovers nowhere";

    PressWith(kMouse, Shifted(kP1, -12, 0));
    EXPECT_FALSE(controller.hoverPreview().has_value()) << "the mouse's hover is its own";
    Release(Shifted(kP1, -12, 0));
}

// A double tap acts on the element under it, whatever its first tap took; a mouse's double
// click on the element that its first click selected, as always.
TEST_F(PointerGestureTest, ADoubleTapTogglesTheSwitchUnderIt) {
    CircuitElement* toggle = AddElement(ElementKind::Switch, AddPoint(4000, -4000), AddPoint(4400, -4000));
    StartFromHere();
    const LogicalPoint middle{4200, -4000};
    UseTool(Tool::Wire);
    circuit().SelectPoint(p1);  // the first tap took an end
    const double before = toggle->resistance;
    controller.DoubleClick(Pixel(Shifted(middle, 20, -15)), kFinger);
    EXPECT_NE(toggle->resistance, before);
    EXPECT_EQ(undos(), 1u);

    circuit().ClearSelection();
    circuit().SelectPoint(p1);
    controller.DoubleClick(Pixel(Shifted(middle, 5, 0)), kMouse);
    EXPECT_NE(toggle->resistance, before) << "the mouse acts on the selection only";
    EXPECT_EQ(undos(), 1u);

    controller.DoubleClick(Pixel(Shifted(middle, 0, 40)), kFinger);
    EXPECT_EQ(undos(), 1u) << "a double tap beyond the element's reach does nothing";
}

}  // namespace
}  // namespace kelno::testing
