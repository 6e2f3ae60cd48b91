#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelno {

// What the user presses with. A mouse and a pen point at a pixel; a finger covers a few
// millimetres and lands within about 3.5 mm of where it aims, hiding what it touches.
enum class PointerKind { Mouse, Pen, Finger };

// The page's names of the kinds ("mouse", "pen", "touch", as a browser's pointer events
// give them); nothing for a name that is no kind's.
std::optional<PointerKind> PointerKindFromName(std::string_view name);

// How the editing gestures read one kind of pointer. Distances are in the view's pixels:
// logical pixels on the desktop, CSS pixels on the page.
struct PointerProfile {
    std::int64_t pointGrab;    // a press at most this far from a point takes the point
    // At most this far is the point's centre, beyond it up to pointGrab its rim, which draws
    // a wire (the mouse's rule; a profile whose tool decides ignores it).
    std::int64_t pointCentre;
    std::int64_t elementHit;   // an element's midpoint nearer than this takes the element
    std::int64_t wireEnd;      // a drawn wire's loose end ends at a point nearer than this
    std::int64_t join;         // a dragged point joins (and snaps to) a point at most this far
    std::int64_t dragPixels;   // a press becomes a drag only beyond this (0: logical units only)
    std::int64_t doubleTapDistance;  // the second press of a double click at most this far
    std::int32_t doubleTapMs;        // from the first release to the second press, at most
    double handleDiameterMm;   // the ends' handles on screen; 0: no handles

    // Near a point the tool decides, not the millimetres: the selection tool moves the
    // point, every other tool draws a wire from it. No press pulls a link off.
    bool toolDecidesPointPress;
    // A press takes whichever is nearest of the points and the elements' midpoints in reach;
    // otherwise a point in reach wins over any element, the first in list order.
    bool nearestTargetWins;
    // With the selection tool a dragged point joins the point it is released near.
    bool selectionJoinsPoints;
};

// The one place where the tolerances of every kind of pointer are set.
const PointerProfile& ProfileOf(PointerKind kind);

}  // namespace kelno
