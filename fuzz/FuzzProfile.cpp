// The save (a SQLite file) as the settings store opens it: a damaged file is moved aside and play starts
// fresh; whatever it holds reads back as values of their own type.
// Seeds: fuzz/seeds/profile
#include <filesystem>

#include "Common.h"
#include "engine/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    // A damaged file is moved aside beside it: start each input in an empty folder.
    std::filesystem::remove_all(fuzz::Scratch() + "/profile");
    const std::string path = fuzz::WriteScratch("profile/p.db", fuzz::Text(data, size));
    engine::SettingsStore store;
    store.Open(path);
    for (const char* key : {"Ch_LevelID", "Ch_Orbs", "SGS_Language", "Ch_Gold"}) {
        store.GetInt(key);
        store.GetFloat(key);
        store.GetString(key);
    }
    store.SetInt("Ch_LevelID", 3);
    store.Save();
    store.Close();
    return 0;
}
