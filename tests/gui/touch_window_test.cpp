// A touch screen's finger in the window: its touches reach the editing with the finger's
// tolerances, and the view shows the ends as handles and a loupe over a dragged end.
#include <QImage>
#include <QPointingDevice>
#include <QTest>
#include <memory>

#include "command_ids.h"
#include "gui/window_fixture.h"
#include "view/hit_test.h"

namespace kelno {
namespace {

namespace cmd = command;

class TouchWindowTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        touchScreen.reset(QTest::createTouchDevice());
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        battery = Place(cmd::kBatteryTool, QPoint(250, 120));
        bulb = Place(cmd::kBulbTool, QPoint(250, 320));
        command(cmd::kWireTool)->trigger();
    }

    // The test's touch screen goes with the test; Qt would keep it to the end of the process.
    void TearDown() override {
        WindowTest::TearDown();
        touchScreen.reset();
    }

    CKelnoView& view() { return app->view(); }
    Circuit& circuit() { return core().circuit(); }

    QPoint PixelOf(const CircuitPoint& point) {
        const DevicePoint pixel = view().controller().scale().ToDevice({point.x, point.y});
        return {static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
    }

    CircuitElement* Place(int toolCommand, QPoint at) {
        command(toolCommand)->trigger();
        QTest::mouseClick(&view(), Qt::LeftButton, Qt::NoModifier, at);
        return circuit().selection().front();
    }

    // A finger put down, moved in steps, and lifted; `during` looks at the view before the lift.
    template <typename During>
    void TouchDrag(QPoint from, QPoint to, During during) {
        QTest::touchEvent(&view(), touchScreen.get()).press(0, from, &view());
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            QTest::touchEvent(&view(), touchScreen.get()).move(0, from + (to - from) * i / kSteps, &view());
        }
        during();
        QTest::touchEvent(&view(), touchScreen.get()).release(0, to, &view());
    }

    void MouseDrag(QPoint from, QPoint to) {
        QTest::mousePress(&view(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(&view(), from + (to - from) * i / 8);
        }
        QTest::mouseRelease(&view(), Qt::LeftButton, Qt::NoModifier, to);
    }

    std::unique_ptr<QPointingDevice> touchScreen;
    CircuitElement* battery = nullptr;
    CircuitElement* bulb = nullptr;
};

// 20 px beside an end is out of a mouse's reach and within a finger's; so is a release 24 px
// from the other end.
TEST_F(TouchWindowTest, AFingerDrawsAWireWhereAMouseWouldDrawNothing) {
    CircuitPoint* top = battery->end1();
    CircuitPoint* bottom = bulb->end1();
    const LogicalPoint topAt{top->x, top->y};
    const QPoint from = PixelOf(*top) + QPoint(-20, 0);
    const QPoint to = PixelOf(*bottom) + QPoint(-24, 0);

    MouseDrag(from, to);
    EXPECT_EQ(circuit().ElementCount(), 2u) << "the mouse drew a rectangle, no wire";

    QImage duringDrag;
    TouchDrag(from, to, [&] { duringDrag = view().grab().toImage(); });
    ASSERT_EQ(circuit().ElementCount(), 3u);
    EXPECT_NE(FindLink(top, bottom), nullptr);
    EXPECT_EQ((LogicalPoint{top->x, top->y}), topAt) << "a finger draws from an end, never moves it";

    // The loupe's rim stood above the dragged end (the lower end, with room above it), and
    // went with the lift.
    const QPoint rim = PixelOf(*bottom) + QPoint(55, -130);
    const QImage afterLift = view().grab().toImage();
    const auto isRim = [](QColor c) { return std::abs(c.red() - 90) < 40 && c.red() == c.blue(); };
    EXPECT_TRUE(isRim(duringDrag.pixelColor(rim * duringDrag.devicePixelRatio())))
        << duringDrag.pixelColor(rim).name().toStdString();
    EXPECT_FALSE(isRim(afterLift.pixelColor(rim * afterLift.devicePixelRatio())));

    // After the finger the ends are handles: a disc where the mouse's view has white.
    const QPoint beside = PixelOf(*battery->end2()) + QPoint(3, 3);
    EXPECT_NE(afterLift.pixelColor(beside * afterLift.devicePixelRatio()), QColor(Qt::white));
    QTest::mouseMove(&view(), QPoint(600, 500));
    const QImage afterMouse = view().grab().toImage();
    EXPECT_EQ(afterMouse.pixelColor(beside * afterMouse.devicePixelRatio()), QColor(Qt::white));
}

}  // namespace
}  // namespace kelno
