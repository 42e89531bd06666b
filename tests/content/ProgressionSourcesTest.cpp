// The progression screens' templates and texts are generated (tools/progression): the committed outputs
// must be what their sources give, or an edit of one side would be lost at the next run of the other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ProgressionSources, TheCommittedTemplatesAndTextsAreWhatTheirGeneratorsWrite) {
    for (const char* tool : {"build_ui.py", "lexicon.py"}) {
        const std::string cmd = std::string("python3 '" BRAZIER_SOURCE_DIR "/tools/progression/") + tool + "' --check";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << tool << " --check: an output is out of date";
    }
}

}  // namespace
