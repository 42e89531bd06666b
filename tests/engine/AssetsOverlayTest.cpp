/*
 * Checks how an asset name becomes a path when an overlay directory lies over the asset root.
 */
#include <gtest/gtest.h>

#include "engine/Assets.h"

using namespace engine;

TEST(AssetsOverlay, FilesInTheOverlayWinAndEverythingElseComesFromTheRoot) {
    Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
    Assets::SetOverlay(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
    EXPECT_EQ(Assets::Path("templates/Knife.json"), BRAZIER_SOURCE_DIR "/tests/fixtures/knight/templates/Knife.json");
    EXPECT_EQ(Assets::Path("anim/knight.json"), BRAZIER_SOURCE_DIR "/assets/anim/knight.json");
    EXPECT_EQ(Assets::Path("templates/Missing.json"), BRAZIER_SOURCE_DIR "/assets/templates/Missing.json");
    // An empty overlay switches it off, so Knife.json resolves to the root again.
    Assets::SetOverlay("");
    EXPECT_EQ(Assets::Path("templates/Knife.json"), BRAZIER_SOURCE_DIR "/assets/templates/Knife.json");
    Assets::SetRoot("");
}
