// The real pointer, moved through the X server's test extension (xdotool)
// the way a mouse moves it, while the render window holds the mouse as a
// game does: the moves arrive as mouse counts, one count per unit moved,
// whatever speed-up the server gives the pointer on the screen. Waits run
// until the counts arrive or a deadline passes.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "DisplayFixture.h"

using namespace displaytest;

namespace {

class PointerTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        platform->Windows().ShowRenderWindow();
        ASSERT_TRUE(engine->OpenInput());
        engine->Input().CaptureMouse();
    }

    platform::MouseState ReadMouse() {
        platform::MouseState state;
        engine->Input().ReadMouse(state);
        return state;
    }

    // Reads the mouse until the counts since the start add up to the
    // wanted move, for at most ten seconds of real time; returns the sums.
    std::pair<int32_t, int32_t> CountsUntil(int32_t dx, int32_t dy) {
        int32_t x = 0;
        int32_t y = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((x != dx || y != dy) && std::chrono::steady_clock::now() < deadline) {
            const platform::MouseState state = ReadMouse();
            x += state.x;
            y += state.y;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {x, y};
    }
};

TEST_F(PointerTest, PointerMovedByTheWindowSystemTurnsIntoCounts) {
    struct Move {
        int32_t dx, dy;
    };
    // Each larger than the server's threshold for speeding the pointer up.
    for (const Move move : {Move{40, 0}, Move{0, -25}, Move{-30, 12}}) {
        ReadMouse();  // what came before
        const std::string command =
            "xdotool mousemove_relative -- " + std::to_string(move.dx) + " " + std::to_string(move.dy);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto [x, y] = CountsUntil(move.dx, move.dy);
        EXPECT_EQ(x, move.dx) << command;
        EXPECT_EQ(y, move.dy) << command;
    }
}

}  // namespace
