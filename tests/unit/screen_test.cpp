// The configuration screens' toolkit: colour steps and the keys behind them.
#include "config/screen.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ConfigScreen, ColourStepHasNoLimits) {
    ColourPair pair = {0, 7};
    apply_colour_step(&pair, ColourStep::fg_down);
    apply_colour_step(&pair, ColourStep::bg_up);
    EXPECT_EQ(pair.foreground, -1);
    EXPECT_EQ(pair.background, 8);
    // Starting from -1, seventeen steps up give 16, so neither 0 nor 15 stops or wraps the count
    // on the way.
    for (int k = 0; k < 17; k++) apply_colour_step(&pair, ColourStep::fg_up);
    apply_colour_step(&pair, ColourStep::bg_down);
    EXPECT_EQ(pair.foreground, 16);
    EXPECT_EQ(pair.background, 7);
    // At the ends of int a step wraps to the other end. A plain signed increment of INT_MAX is
    // undefined in C++, so the step must not be computed that way.
    ColourPair edge = {INT_MAX, INT_MIN};
    apply_colour_step(&edge, ColourStep::fg_up);
    apply_colour_step(&edge, ColourStep::bg_down);
    EXPECT_EQ(edge.foreground, INT_MIN);
    EXPECT_EQ(edge.background, INT_MAX);
}

TEST(ConfigScreen, ColourKeys) {
    struct Case {
        Key key;
        bool step;
        ColourStep expected;
    };
    const Case cases[] = {
        {KEY_RIGHT, true, ColourStep::fg_up},
        {KEY_LEFT, true, ColourStep::fg_down},
        {KEY_PGUP, true, ColourStep::bg_up},
        {KEY_PGDN, true, ColourStep::bg_down},
        {KEY_UP, false, {}},
        {'Q', false, {}},
        {KEY_ENTER, false, {}},
        {'M', false, {}},  // 77: cursor right's scan code, not its key
    };
    for (const Case& c : cases) {
        ColourStep step = ColourStep::fg_up;
        EXPECT_EQ(colour_step_of_key(c.key, &step), c.step) << c.key;
        // A key that is no step has no colour step to compare, so the {} in those rows just fills
        // the field.
        if (c.step) {
            EXPECT_EQ(step, c.expected) << c.key;
        }
    }
}
