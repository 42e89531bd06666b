// The XML store, plain and scrambled: whatever a file holds is read without harm, the substitution undoes
// itself, and a tree that was read saves and reads back as the same tree, plain and scrambled.
// Seeds: assets/lang tests/fixtures/data/lang
#include <cstdlib>
#include <string>

#include "Common.h"
#include "data/XMLConstructor.h"
#include "engine/GameObject.h"

using game::XMLConstructor;
using game::XMLZip;
using Crypto = game::XMLConstructor::XMLCrypto;

namespace {
// Names, structure and leaf values: what a save keeps.
std::string Shape(const XMLZip& z) {
    std::string s = z.obj;
    if (z.ChildCount() == 0) return s + "=" + z.value.value_or("");
    s += "{";
    for (int i = 0; i < z.ChildCount(); ++i) s += (i ? "," : "") + Shape(*z.GetSafeValue(i));
    return s + "}";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    static engine::GameObject* holder = [] {
        auto* go = engine::GameObject::Create("XML");
        go->AddComponent<XMLConstructor>();
        return go;
    }();
    (void)holder;
    const std::string_view text = fuzz::Text(data, size);

    // The substitution: scrambling and unscrambling gives back the text without the characters it drops.
    std::string kept;
    for (char c : text)
        if (Crypto::Encodable(std::string_view(&c, 1))) kept.push_back(c);
    if (Crypto::Crypt(Crypto::Crypt(text, Crypto::kKey, true), Crypto::kKey, false) != kept) std::abort();

    // The input as a scrambled file.
    const std::string scrambled = fuzz::WriteScratch("store/in.xml", text);
    XMLConstructor::Extract(scrambled, true);

    // The input as a plain file; a tree read from it must survive a save.
    XMLConstructor::DocResult built = XMLConstructor::ExtractText(text);
    if (!built.zip) return 0;
    const std::string shape = Shape(*built.zip);
    const std::string out = fuzz::Scratch() + "/store/out.xml";
    for (bool crypto : {false, true}) {
        if (!XMLConstructor::SaveData(*built.zip, out, "", true, crypto)) continue;  // refused: a name or character
        XMLZip::Ptr back = XMLConstructor::Extract(out, crypto);
        if (!back || Shape(*back) != shape) std::abort();
    }
    return 0;
}
