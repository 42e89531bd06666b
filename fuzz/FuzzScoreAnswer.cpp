// The score server's answers: the version, the player's own row and a page of the table, each read from
// whatever text arrived. The readers refuse an answer they cannot read by throwing std::exception; anything
// else (a crash, a sanitizer report, another exception) is a fault.
// Seeds: fuzz/seeds/scoreanswer
#include <exception>

#include "Common.h"
#include "online/ScoreRow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    const std::string_view text = fuzz::Text(data, size);
    try {
        if (auto page = game::ParseScoreAnswer(text)) {
            game::ReadPageRows(*page);
            int playerPage = 0, lastPage = 0;
            game::ReadPageNumbers(*page, playerPage, lastPage);
        }
    } catch (const std::exception&) {
    }
    try {
        game::ReadVersionAnswer(text);
    } catch (const std::exception&) {
    }
    try {
        game::ReadOwnRowAnswer(text);
    } catch (const std::exception&) {
    }
    return 0;
}
