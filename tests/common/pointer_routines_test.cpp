/*
 * Checks the pointer helpers against a fake that logs each move and button event, so both the
 * values sent and their order are compared.
 */
#include "common/pointer_routines.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace {

using testing_fakes::FakePointer;

TEST(PointerRoutines, MoveMouseCursorTakesScreenOrClientCoordinates) {
    FakePointer pointer;
    common::MoveMouseCursor(pointer, 512, 384);
    const platform::Point origin{100, 50};
    // The origin is added to the point: 100 + 10 and 50 + 20 give 110 and 70. Without an origin
    // the point is taken as screen coordinates.
    common::MoveMouseCursor(pointer, 10, 20, &origin);
    EXPECT_EQ(pointer.log, (std::vector<std::string>{"move 512 384", "move 110 70"}));
    int x = 0, y = 0;
    common::getglobalxy(pointer, x, y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 70);
}

// A double click is two full down and up pairs.
TEST(PointerRoutines, ButtonsAreOneLeftTwoRightFourMiddle) {
    FakePointer pointer;
    common::MouseButtonDoubleClick(pointer, 1);
    common::MouseButtonClick(pointer, 4);
    common::MouseButtonDown(pointer, 2);
    common::MouseButtonUp(pointer, 2);
    common::MouseButtonClick(pointer, 3);  // no such button: nothing
    EXPECT_EQ(pointer.log, (std::vector<std::string>{"1 down", "1 up", "1 down", "1 up", "4 down",
                                                     "4 up", "2 down", "2 up"}));
}

}  // namespace
