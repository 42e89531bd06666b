/*
 * Saves and loads scalars, lists, dictionaries and vectors in the flat key-value SettingsStore. A
 * compound value is spread over several entries, whose names join the caller's key, a fixed part
 * and often an index; lists and dictionaries add a count that tells the reader how many to take.
 * Their public methods pass on to shared templates, and each getter rebuilds the names its setter
 * wrote. These names are the save format, odd spellings included, so changing one on either side
 * loses stored data. No state is kept here beside the store.
 */
#include "game/flow/GameDataManager.h"

#include <cctype>
#include <charconv>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace game {
namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Get(); }

std::string Cat(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size() + 4);
    s += a;
    s += b;
    return s;
}
// Builds an indexed entry name: key scores, part IntArray and index 2 give scoresIntArray2. No
// separator is put between them.
std::string Cat(std::string_view a, std::string_view b, int i) { return Cat(a, b) + std::to_string(i); }
std::string Cat(std::string_view a, int i) { return std::string(a) + std::to_string(i); }

// Values as the store holds them.
void Put(const std::string& k, int v) { Store().SetInt(k, v); }
void Put(const std::string& k, float v) { Store().SetFloat(k, v); }
void Put(const std::string& k, const std::string& v) { Store().SetString(k, v); }
template <class T>
T Take(const std::string& k) {
    // The branches return different types, so the choice must be made at compile time. A new value
    // type needs a branch here and a Put overload.
    if constexpr (std::is_same_v<T, int>)
        return Store().GetInt(k);
    else if constexpr (std::is_same_v<T, float>)
        return Store().GetFloat(k);
    else
        return Store().GetString(k);
}

// A stored count, bounded by what the store can hold: every counted element owns at least one entry,
// so a larger count is damage, and reading it would only build a huge list of defaults.
int ReadCount(const std::string& countKey) {
    const int count = Store().GetInt(countKey);
    // This test comes before the cast below, where -1 would turn into a huge unsigned number.
    if (count <= 0) return 0;
    if (static_cast<std::size_t>(count) > Store().KeyCount()) {
        engine::Log::Warning("[GameDataManager] the count " + std::to_string(count) + " under \"" + countKey +
                             "\" exceeds the stored entries; reading it as empty");
        return 0;
    }
    return count;
}

template <class T>
void SetList(std::string_view key, std::string_view part, const std::vector<T>& list) {
    // Saving 7 and 9 under scores writes scoresIntArray0 = 7, scoresIntArray1 = 9 and the count
    // scoresIntArray = 2. After a shorter save the old higher entries stay in the store, and only
    // the count keeps them from being read.
    const std::string base = Cat(key, part);
    for (std::size_t i = 0; i < list.size(); ++i) Put(Cat(base, static_cast<int>(i)), list[i]);
    Put(base, static_cast<int>(list.size()));
}

template <class T>
std::vector<T> GetList(std::string_view key, std::string_view part) {
    const std::string base = Cat(key, part);
    const int count = ReadCount(base);
    std::vector<T> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) list.push_back(Take<T>(Cat(base, i)));
    return list;
}

// The first value for a key wins, because emplace leaves an existing entry alone; a later one is
// logged and dropped.
template <class M>
void Insert(M& dic, typename M::key_type k, typename M::mapped_type v, std::string_view key) {
    if (!dic.emplace(std::move(k), std::move(v)).second)
        engine::Log::Warning("[GameDataManager] a repeated key in the dictionary \"" + std::string(key) +
                             "\" was skipped");
}

// Plain dictionaries: key and value entries side by side.
template <class KT, class VT>
void SetPlainDic(std::string_view key, std::string_view countPart, const std::map<KT, VT>& dic) {
    // The map is walked in key order, so 3 to 30 and 5 to 50 under d become dDicKeyInt0 = 3,
    // dDicVlueInt0 = 30, dDicKeyInt1 = 5, dDicVlueInt1 = 50. The number of pairs goes under
    // countPart, and the getter must pass the same one.
    int i = 0;
    for (const auto& [k, v] : dic) {
        Put(Cat(key, "DicKeyInt", i), k);
        Put(Cat(key, "DicVlueInt", i), v);
        ++i;
    }
    Put(Cat(key, countPart), i);
}

template <class KT, class VT>
std::map<KT, VT> GetPlainDic(std::string_view key, std::string_view countPart) {
    std::map<KT, VT> dic;
    const int count = ReadCount(Cat(key, countPart));
    for (int i = 0; i < count; ++i)
        Insert(dic, Take<KT>(Cat(key, "DicKeyInt", i)), Take<VT>(Cat(key, "DicVlueInt", i)), key);
    return dic;
}

// Dictionaries of lists: the list of entry i lives under K+i.
template <class KT, class T>
void SetListDic(std::string_view key, const std::map<KT, std::vector<T>>& dic) {
    const char* part = std::is_same_v<T, int> ? "IntArray" : "StringArray";
    int i = 0;
    for (const auto& [k, list] : dic) {
        Put(Cat(key, "DicKeyArray", i), k);
        // For the list 1, 2 at key 4 under d, the key goes to dDicKeyArray0 and the list to
        // d0IntArray0 and d0IntArray1, with its length in d0IntArray and the dictionary's count in
        // dDicArray.
        SetList(Cat(key, i), part, list);
        ++i;
    }
    Put(Cat(key, "DicArray"), i);
}

template <class KT, class T>
std::map<KT, std::vector<T>> GetListDic(std::string_view key) {
    const char* part = std::is_same_v<T, int> ? "IntArray" : "StringArray";
    std::map<KT, std::vector<T>> dic;
    const int count = ReadCount(Cat(key, "DicArray"));
    for (int i = 0; i < count; ++i)
        Insert(dic, Take<KT>(Cat(key, "DicKeyArray", i)), GetList<T>(Cat(key, i), part), key);
    return dic;
}

// Returns a view into the caller's text, which must outlive it. The casts matter because isspace
// is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void GameDataManager::SetBool(std::string_view key, bool value) {
    Store().SetString(Cat(key, "Bool"), value ? "True" : "False");
}

// Case and outer spaces are ignored, and whatever else is stored, even 1, reads as false.
bool GameDataManager::GetBool(std::string_view key) {
    const std::string text = Store().GetString(Cat(key, "Bool"));
    return EqualsNoCase(Trim(text), "true");
}

void GameDataManager::SetLong(std::string_view key, int64_t value) {
    Store().SetString(Cat(key, "Bool"), std::to_string(value));
}

// Accepts an optional sign and outer spaces. Blank text gives 0 quietly, while text that can't be
// read gives 0 with a warning.
int64_t GameDataManager::GetLong(std::string_view key) {
    const std::string k = Cat(key, "Bool");
    const std::string text = Store().GetString(k);
    std::string_view s = Trim(text);
    if (s.empty()) return 0;
    // from_chars ignores the locale; it does not take a leading plus, which the stored text may carry.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The parse must use up the whole text: 12x stops after 12 and is rejected, and a number
    // beyond 64 bits comes back as an error in ec.
    if (ec != std::errc() || end != s.data() + s.size()) {
        engine::Log::Warning("[GameDataManager] \"" + k + "\" holds \"" + text + "\", not a 64-bit integer; reading 0");
        return 0;
    }
    return value;
}

// Plain values use the key as it stands, so it must not equal a derived name such as
// scoresIntArray, which holds a list's count.
void GameDataManager::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
std::string GameDataManager::GetString(std::string_view key) { return Store().GetString(key); }
void GameDataManager::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
float GameDataManager::GetFloat(std::string_view key) { return Store().GetFloat(key); }
void GameDataManager::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
int GameDataManager::GetInt(std::string_view key) { return Store().GetInt(key); }

void GameDataManager::SetListInt(std::string_view key, const std::vector<int>& list) { SetList(key, "IntArray", list); }
std::vector<int> GameDataManager::GetListInt(std::string_view key) { return GetList<int>(key, "IntArray"); }

void GameDataManager::SetListFloat(std::string_view key, const std::vector<float>& list) {
    SetList(key, "FloatArray", list);
}
std::vector<float> GameDataManager::GetListFloat(std::string_view key) { return GetList<float>(key, "FloatArray"); }

void GameDataManager::SetListString(std::string_view key, const std::vector<std::string>& list) {
    SetList(key, "StringArray", list);
}
std::vector<std::string> GameDataManager::GetListString(std::string_view key) {
    return GetList<std::string>(key, "StringArray");
}

void GameDataManager::SetListListInt(std::string_view key, const std::vector<std::vector<int>>& lists) {
    const std::string base = Cat(key, "ListIntint");
    // Each inner list is saved as a list of its own, and even an empty one writes its count of 0.
    // That keeps the outer count within the number of stored entries, as ReadCount requires. Row 1
    // of grid starts at gridListIntint1IntArray0.
    for (std::size_t i = 0; i < lists.size(); ++i) SetListInt(Cat(base, static_cast<int>(i)), lists[i]);
    Store().SetInt(base, static_cast<int>(lists.size()));
}

std::vector<std::vector<int>> GameDataManager::GetListListInt(std::string_view key) {
    const std::string base = Cat(key, "ListIntint");
    const int count = ReadCount(base);
    std::vector<std::vector<int>> lists;
    lists.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) lists.push_back(GetListInt(Cat(base, i)));
    return lists;
}

void GameDataManager::SetDiction(std::string_view key, const std::map<int, int>& dic) {
    SetPlainDic(key, "DicArray", dic);
}
// The setters share one name and are told apart by the map type; the getters need separate names,
// as C++ can't overload on the return type alone.
std::map<int, int> GameDataManager::GetDicIntInt(std::string_view key) { return GetPlainDic<int, int>(key, "DicArray"); }

void GameDataManager::SetDiction(std::string_view key, const std::map<std::string, std::string>& dic) {
    SetPlainDic(key, "DicStrStr", dic);
}
std::map<std::string, std::string> GameDataManager::GetDicStrStr(std::string_view key) {
    return GetPlainDic<std::string, std::string>(key, "DicStrStr");
}

void GameDataManager::SetDiction(std::string_view key, const std::map<int, std::vector<int>>& dic) {
    SetListDic(key, dic);
}
std::map<int, std::vector<int>> GameDataManager::GetDictionIntInt(std::string_view key) {
    return GetListDic<int, int>(key);
}

void GameDataManager::SetDiction(std::string_view key, const std::map<std::string, std::vector<int>>& dic) {
    SetListDic(key, dic);
}
std::map<std::string, std::vector<int>> GameDataManager::GetDictionStringInt(std::string_view key) {
    return GetListDic<std::string, int>(key);
}

void GameDataManager::SetDiction(std::string_view key, const std::map<int, std::vector<std::string>>& dic) {
    SetListDic(key, dic);
}
std::map<int, std::vector<std::string>> GameDataManager::GetDictionIntString(std::string_view key) {
    return GetListDic<int, std::string>(key);
}

void GameDataManager::SetDiction(std::string_view key, const std::map<std::string, std::vector<std::string>>& dic) {
    SetListDic(key, dic);
}
std::map<std::string, std::vector<std::string>> GameDataManager::GetDictionstringString(std::string_view key) {
    return GetListDic<std::string, std::string>(key);
}

void GameDataManager::SetVector2(std::string_view key, engine::Vector2 value) {
    Store().SetFloat(Cat(key, "Vector2X"), value.x);
    Store().SetFloat(Cat(key, "Vector2Y"), value.y);
}

engine::Vector2 GameDataManager::GetVector2(std::string_view key) {
    return {Store().GetFloat(Cat(key, "Vector2X")), Store().GetFloat(Cat(key, "Vector2Y"))};
}

void GameDataManager::SetVector3(std::string_view key, engine::Vector3 value) {
    Store().SetFloat(Cat(key, "Vector3X"), value.x);
    Store().SetFloat(Cat(key, "Vector3Y"), value.y);
    Store().SetFloat(Cat(key, "Vector3Z"), value.z);
}

// The entry names differ from the Vector2 ones, so a value saved as one type is not found as the
// other.
engine::Vector3 GameDataManager::GetVector3(std::string_view key) {
    return {Store().GetFloat(Cat(key, "Vector3X")), Store().GetFloat(Cat(key, "Vector3Y")),
            Store().GetFloat(Cat(key, "Vector3Z"))};
}

}  // namespace game
