/*
 * Turns the score server's JSON answers into rows, page numbers and a version. The readers that
 * take text go through ParseScoreAnswer, which tells an absent document (null) from broken JSON
 * (an exception). The page readers take a parsed document, so one parse can serve both. A score
 * that cannot be read becomes 0, while a bad id or place throws.
 */
#include "online/ScoreRow.h"

#include <stdexcept>

#include "engine/JsonDocument.h"
#include "engine/Log.h"

namespace game {
namespace {

// The member's JSON text without its first and last character: the quotes of a string.
std::string Unquoted(const engine::JsonNode& node) {
    // Cuts the raw JSON text and decodes no escapes; a text shorter than two characters gives an
    // empty string.
    std::string text = node.Text();
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
}

}  // namespace

int ReadInt32Member(const engine::JsonNode& node) {
    if (node.IsNumber()) {
        auto v = node.AsInt64();
        // The range is checked before narrowing: 2147483648 falls through to the throw instead of
        // wrapping to a negative number.
        if (v && *v >= INT32_MIN && *v <= INT32_MAX) return static_cast<int>(*v);
    } else if (node.IsString()) {
        if (auto v = engine::ParseInt32(node.TextValue())) return *v;
    }
    // Cut to 64 characters so an oversized member does not fill the message.
    throw std::runtime_error("not a whole 32-bit number: " + node.Text().substr(0, 64));
}

ScoreRow ScoreRow::Read(const engine::JsonNode& row, int index, bool withPlace) {
    ScoreRow r;
    r.OriginalId = ReadInt32Member(row.Member(0));
    r.ID = Unquoted(row.Member(1));
    // A JSON null loses its outer letters and becomes "ul", which does not parse, so it takes the
    // logged branch and scores 0.
    if (auto score = engine::ParseInt64(Unquoted(row.Member(2)))) {
        r.Score = *score;
    } else {
        r.Score = 0;
        engine::Log::Info("[TorvelService] Score is null! object number:" + std::to_string(index) +
                          "; Object:" + row.Text());
    }
    r.Email = row.Member(3).Text();
    r.NickName = row.Member(4).TextValue();
    if (withPlace) {
        auto place = engine::ParseInt32(row.Member(5).TextValue());
        if (!place) throw std::runtime_error("the place of row " + std::to_string(index) + " is not a number");
        r.Place = *place;
    }
    return r;
}

std::shared_ptr<const engine::JsonDocument> ParseScoreAnswer(std::string_view text) {
    // Blank text is not valid JSON, so it must be caught before the parser, which would otherwise
    // make it an error.
    bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (blank) return nullptr;
    std::string error;
    auto doc = engine::JsonDocument::Parse(text, &error);
    if (!doc) throw std::runtime_error("the answer is not JSON: " + error);
    if (doc->Root().IsNull()) return nullptr;
    return doc;
}

std::optional<int> ReadVersionAnswer(std::string_view text) {
    auto doc = ParseScoreAnswer(text);
    // Here a missing document is an error, while a version that is not a number comes back as an
    // empty optional; callers must handle both.
    if (!doc) throw std::runtime_error("the answer is empty");
    return engine::ParseInt32(doc->Root().Member(1).TextValue());
}

std::optional<ScoreRow> ReadOwnRowAnswer(std::string_view text) {
    auto doc = ParseScoreAnswer(text);
    if (!doc) return std::nullopt;
    engine::JsonNode root = doc->Root();
    if (root.Count() == 0) {
        ScoreRow empty;
        empty.Email = "null";
        empty.NickName = "null";
        return empty;
    }
    // withPlace is false, so member 5 is not read and Place stays 0.
    return ScoreRow::Read(root.Member(0), 0, false);
}

std::vector<ScoreRow> ReadPageRows(const engine::JsonDocument& page) {
    engine::JsonNode list = page.Root().Member(0);
    std::vector<ScoreRow> rows;
    rows.reserve(list.Count());
    // An exception from a single row ends the whole read; no partial page is returned.
    for (std::size_t i = 0; i < list.Count(); ++i) rows.push_back(ScoreRow::Read(list.Member(i), static_cast<int>(i), true));
    return rows;
}

void ReadPageNumbers(const engine::JsonDocument& page, int& playerPage, int& lastPage) {
    engine::JsonNode root = page.Root();
    // Both numbers are read into locals first, so a throw on the second leaves the caller's two
    // values as they were.
    int player = ReadInt32Member(root.Member(2));
    int last = ReadInt32Member(root.Member(3));
    playerPage = player;
    lastPage = last;
}

}  // namespace game
