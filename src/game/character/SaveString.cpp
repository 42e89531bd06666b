/*
 * Converts between a semicolon-separated text and a list of integers. Parse judges each piece
 * separately, so a bad one costs only itself and the rest keep their order; Join writes the form
 * that Parse reads.
 */
#include "game/character/SaveString.h"

#include <charconv>

#include "engine/Log.h"

namespace game::SaveString {

std::vector<int> Parse(std::string_view text, int min, int max, std::string_view what) {
    std::vector<int> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    // With <= a trailing ";" still yields its empty last piece: for "1;" start reaches 2, the
    // text's size, and that piece is logged and skipped.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        int value = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars succeeds on a numeric prefix, so "12a" is refused only by the ptr test; a
        // number too large for int is refused through ec.
        if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) {
            engine::Log::Warning("[Character] Skipped a stored " + std::string(what) + " entry that is not a number: \"" +
                                 std::string(piece) + "\" in \"" + std::string(text) + "\"");
        } else if (value < min || value > max) {
            engine::Log::Warning("[Character] Skipped a stored " + std::string(what) + " entry out of range: " +
                                 std::to_string(value) + " in \"" + std::string(text) + "\"");
        } else {
            out.push_back(value);
        }
        start = end + 1;
    }
    return out;
}

std::string Join(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ';';
        out += std::to_string(values[i]);
    }
    return out;
}

}  // namespace game::SaveString
