/*
 * Checks that DosBeep hands a valid tone to the installed display backend unchanged, and that
 * frequencies too low or too high are refused without reaching it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pm/display/HeadlessBackend.h"
#include "pm/pmdos.h"

namespace {

TEST(DosBeep, TheToneIsPlayedByTheDisplayBackend) {
    auto owned = std::make_unique<pm::display::HeadlessBackend>();
    pm::display::HeadlessBackend& screen = *owned;
    pm::display::installBackend(std::move(owned));

    EXPECT_EQ(DosBeep(880, 250), NO_ERROR);
    EXPECT_EQ(DosBeep(20, 100), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(DosBeep(40000, 100), ERROR_INVALID_FREQUENCY);
    // One entry for three calls: the refused ones left no trace.
    ASSERT_EQ(screen.beeps().size(), 1u);
    EXPECT_EQ(screen.beeps()[0].frequencyHz, 880u);
    EXPECT_EQ(screen.beeps()[0].durationMs, 250u);
    pm::display::installBackend(nullptr);
}

}  // namespace
