// One row of the tournament table, and the readers of the score server's answers.
//
// Answers are read by member position, so the server may send arrays or objects with members in order.
// Every reader takes the answer as it arrived and either gives its result or throws std::exception for an
// answer it cannot read; none of them trusts the answer's shape, size or numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JsonDocument;
class JsonNode;
}  // namespace engine

namespace game {

struct ScoreRow {
    int OriginalId = 0;     // the server's row number
    std::string ID;         // the player's game-services id
    std::int64_t Score = 0; // the level reached
    std::string Email;      // kept as its JSON text, quotes included ("null" when there is none)
    std::string NickName;
    int Place = 0;          // rank in the table (page rows only)

    // A row by position: [OriginalId, ID, Score, Email, NickName, Place]. `index` names the row in the log
    // line of an unreadable score (which reads as 0). Throws for an id or place that is not a number.
    static ScoreRow Read(const engine::JsonNode& row, int index, bool withPlace);
};

// The answer's document: null for an empty answer or a literal null (the server's way of saying its
// database failed). Throws when the text is not JSON, or is nested too deep.
std::shared_ptr<const engine::JsonDocument> ParseScoreAnswer(std::string_view text);

// The tournament version: member 1 of the answer as a 32-bit integer; none when it is not one.
// Throws for a missing document or one with fewer than two members.
std::optional<int> ReadVersionAnswer(std::string_view text);

// The player's own row: the first member of the answer; a row with score 0 and the texts "null" for an
// empty answer; none for a missing document.
std::optional<ScoreRow> ReadOwnRowAnswer(std::string_view text);

// A page of the table: member 0 holds the rows, member 2 the page that holds the player, member 3 the last
// page.
std::vector<ScoreRow> ReadPageRows(const engine::JsonDocument& page);
void ReadPageNumbers(const engine::JsonDocument& page, int& playerPage, int& lastPage);

// A member that must be a whole 32-bit number, given as a number or as its decimal text. Throws otherwise.
int ReadInt32Member(const engine::JsonNode& node);

}  // namespace game
