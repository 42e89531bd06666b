// Typed values spread over several settings-store entries: booleans, 64-bit integers, lists,
// dictionaries and vectors. The entry names are part of the stored format and must not change
// ("DicVlueInt", "ListIntint" and the "Bool" suffix of longs included).
//
// A setter writes the entries of the current content and the new count only; entries left over from
// a longer earlier content stay in the store and are ignored, since the getters read up to the count.
// Dictionaries are written in the map's order and read back in stored order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace game {

class GameDataManager {
public:
    GameDataManager() = delete;

    // K+"Bool" = "True" or "False"; a missing or unparsable value reads as false.
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key);
    // K+"Bool" = decimal text (the same entry as a boolean); missing, empty or malformed reads as 0.
    static void SetLong(std::string_view key, int64_t value);
    static int64_t GetLong(std::string_view key);

    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key);

    // K+"IntArray"+i per element, count at K+"IntArray" (likewise "FloatArray", "StringArray").
    static void SetListInt(std::string_view key, const std::vector<int>& list);
    static std::vector<int> GetListInt(std::string_view key);
    static void SetListFloat(std::string_view key, const std::vector<float>& list);
    static std::vector<float> GetListFloat(std::string_view key);
    static void SetListString(std::string_view key, const std::vector<std::string>& list);
    static std::vector<std::string> GetListString(std::string_view key);
    // List i under K+"ListIntint"+i, count at K+"ListIntint".
    static void SetListListInt(std::string_view key, const std::vector<std::vector<int>>& lists);
    static std::vector<std::vector<int>> GetListListInt(std::string_view key);

    // K+"DicKeyInt"+i and K+"DicVlueInt"+i; count at K+"DicArray" (int to int) or K+"DicStrStr".
    static void SetDiction(std::string_view key, const std::map<int, int>& dic);
    static std::map<int, int> GetDicIntInt(std::string_view key);
    static void SetDiction(std::string_view key, const std::map<std::string, std::string>& dic);
    static std::map<std::string, std::string> GetDicStrStr(std::string_view key);
    // Keys at K+"DicKeyArray"+i, the list of entry i as a list under K+i, count at K+"DicArray".
    static void SetDiction(std::string_view key, const std::map<int, std::vector<int>>& dic);
    static std::map<int, std::vector<int>> GetDictionIntInt(std::string_view key);
    static void SetDiction(std::string_view key, const std::map<std::string, std::vector<int>>& dic);
    static std::map<std::string, std::vector<int>> GetDictionStringInt(std::string_view key);
    static void SetDiction(std::string_view key, const std::map<int, std::vector<std::string>>& dic);
    static std::map<int, std::vector<std::string>> GetDictionIntString(std::string_view key);
    static void SetDiction(std::string_view key, const std::map<std::string, std::vector<std::string>>& dic);
    static std::map<std::string, std::vector<std::string>> GetDictionstringString(std::string_view key);

    // K+"Vector2X", K+"Vector2Y" (and K+"Vector3Z"); missing components read as 0.
    static void SetVector2(std::string_view key, engine::Vector2 value);
    static engine::Vector2 GetVector2(std::string_view key);
    static void SetVector3(std::string_view key, engine::Vector3 value);
    static engine::Vector3 GetVector3(std::string_view key);
};

}  // namespace game
