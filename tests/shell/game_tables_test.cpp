/*
 * Pins the size, order and spelling of the data tables that other code addresses by position. Each
 * test asserts the size first, which keeps the indexing after it within bounds, and then compares
 * rows with literals.
 */
#include <gtest/gtest.h>

#include "data/GameTables.h"

using namespace gamemetadata;

TEST(GameTables, RosterAndEventsAreInScreenOrder) {
    ASSERT_EQ(callerIds.size(), 10u);
    EXPECT_EQ(callerIds.front(), "caller1_gigi");
    EXPECT_EQ(callerIds[2], "caller3_pet-a-peter");
    EXPECT_EQ(callerIds[9], "caller10_daw");
    ASSERT_EQ(adEventNames.size(), 5u);
    EXPECT_EQ(adEventNames[0], "On Resume");
    EXPECT_EQ(adEventNames[2], "Event 1");  // the event the interstitial network is attached to
}

TEST(GameTables, InstrumentNamesAreFileNamesAsSpelled) {
    ASSERT_EQ(musicInstruments.size(), 11u);
    struct Row {
        std::size_t index;
        const char* name;
        const char* folder;
        float tune;
    };
    // Names are compared character for character, so tidying the spelling, case or spaces in the
    // table fails here. Row 1 shows that the folder cannot be derived from the name.
    const Row rows[] = {
        {0, "Drum", "drum", 18.0f},       {1, "bass_guitar", "electric_guitar", 10.0f},
        {2, "Harp", "harp", 10.3f},       {4, "saxophone", "saxophone", 9.8f},
        {7, "Keybord", "keyboard", 9.5f}, {8, "cat violin", "violin", 9.0f},
        {10, "Piano", "piano", 12.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const Game::MusicInstrument& instrument = musicInstruments.at(row.index);
        EXPECT_EQ(instrument.name, row.name);
        EXPECT_EQ(instrument.soundFolder, row.folder);
        EXPECT_EQ(instrument.tuneDuration, row.tune);  // single-precision values, compared exactly
    }
}

TEST(GameTables, GameItemsPutOctopusBeforeFish) {
    ASSERT_EQ(gameItems.size(), 12u);
    EXPECT_EQ(gameItems[0].kind, 0);
    EXPECT_EQ(gameItems[1].kind, 1);
    // Rows 2 to 11 share kind 2; rows 0 and 1 have a kind each.
    for (std::size_t i = 2; i < gameItems.size(); ++i) EXPECT_EQ(gameItems[i].kind, 2) << i;
    EXPECT_EQ(gameItems[2].animal, Game::Elephant);
    EXPECT_EQ(gameItems[9].animal, Game::Tiger);
    EXPECT_EQ(gameItems[10].animal, Game::Octopus);
    EXPECT_EQ(gameItems[11].animal, Game::Fish);
    // The enumerators run the other way from the table: Fish is 8 and Octopus 9, so sorting rows
    // by value would swap the last two.
    EXPECT_EQ(static_cast<int>(Game::Octopus), 9);
    EXPECT_EQ(static_cast<int>(Game::Fish), 8);
}
