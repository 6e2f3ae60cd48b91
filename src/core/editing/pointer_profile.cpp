#include "editing/pointer_profile.h"

namespace kelno {

namespace {

// The mouse's numbers are the editor's since its first version; a pen points as precisely.
constexpr PointerProfile kMouse{
    .pointGrab = 14,
    .pointCentre = 5,
    .elementHit = 20,
    .wireEnd = 20,
    .join = 20,
    .dragPixels = 0,
    .doubleTapDistance = 4,
    .doubleTapMs = 400,
    .handleDiameterMm = 0.0,
    .toolDecidesPointPress = false,
    .nearestTargetWins = false,
    .selectionJoinsPoints = false,
};

// A finger lands around where it aims with a spread of about 1.4 mm (one standard
// deviation per axis), 7.4 CSS px on a tablet whose CSS pixel is 0.19 mm. 28 px is 3.8 of
// those: all but about one touch in a thousand land within it. A release that joins gets a
// little more, 32 px, since the loupe shows where the end is before the finger lifts.
// Targets closer together than twice these share the space between them: the nearest wins.
constexpr PointerProfile kFinger{
    .pointGrab = 28,
    .pointCentre = 0,
    .elementHit = 28,
    .wireEnd = 32,
    .join = 32,
    .dragPixels = 8,  // a finger rolls a little on a tap: that is no drag
    .doubleTapDistance = 32,
    .doubleTapMs = 400,
    .handleDiameterMm = 3.0,
    .toolDecidesPointPress = true,
    .nearestTargetWins = true,
    .selectionJoinsPoints = true,
};

}  // namespace

std::optional<PointerKind> PointerKindFromName(std::string_view name) {
    if (name == "mouse") {
        return PointerKind::Mouse;
    }
    if (name == "pen") {
        return PointerKind::Pen;
    }
    if (name == "touch") {
        return PointerKind::Finger;
    }
    return std::nullopt;
}

const PointerProfile& ProfileOf(PointerKind kind) {
    return kind == PointerKind::Finger ? kFinger : kMouse;
}

}  // namespace kelno
