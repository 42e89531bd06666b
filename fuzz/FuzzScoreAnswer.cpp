// The score server's answers as the client reads them: the version, the player's own row and a page.
// Seeds: fuzz/seeds/scoreanswer
#include <exception>

#include "Common.h"
#include "engine/JsonDocument.h"
#include "online/ScoreRow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    const std::string_view text = fuzz::Text(data, size);
    // An answer that cannot be read throws; anything else (a crash, a leak, undefined behaviour) is a find.
    try {
        game::ReadVersionAnswer(text);
    } catch (const std::exception&) {
    }
    try {
        game::ReadOwnRowAnswer(text);
    } catch (const std::exception&) {
    }
    try {
        if (auto page = game::ParseScoreAnswer(text)) {
            game::ReadPageRows(*page);
            int player = 0, last = 0;
            game::ReadPageNumbers(*page, player, last);
        }
    } catch (const std::exception&) {
    }
    return 0;
}
