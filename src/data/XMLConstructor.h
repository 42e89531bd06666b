// Reads XML documents and files into XMLZip trees and writes trees back, optionally scrambled.
//
// Written form: every node with children is an element holding one element per child; every leaf is an empty
// element whose attribute "value" holds its value; no text content. Read form: that, and also leaves that
// carry their value as element text.
#pragma once

#include <string>
#include <string_view>

#include "data/XMLZip.h"
#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace pugi {
class xml_node;
}

namespace game {

class XMLConstructor : public engine::Component {
    BRAZIER_COMPONENT(XMLConstructor)
public:
    // The character substitution of scrambled files. The key argument is accepted for the stored format's sake
    // and takes no part: this keeps casual eyes off a file, it protects nothing.
    class XMLCrypto {
    public:
        static constexpr std::string_view kPlain =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 <>/=\"._-";
        static constexpr std::string_view kScrambled =
            "pywCo.7QjTv<r=aIX3tE9cfA4skRJ HdD>W/xgq26-mlV\"FiZBu1hPbMLSGze58Y0nN_OKU";
        static constexpr std::string_view kKey = "qwert";

        // Maps every character through plain -> scrambled (`crypt`) or back, drops characters outside the
        // alphabet mapped from, and reverses the result.
        static std::string Crypt(std::string_view text, std::string_view key, bool crypt);
        // Whether every character of `text` is in the plain alphabet, so that it survives a scrambled save.
        static bool Encodable(std::string_view text);
    };

    // The outcome of building a tree from a parsed document: the tree, or the error raised while building.
    struct DocResult {
        XMLZip::Ptr zip;    // null on error, and when there is no XMLConstructor
        std::string error;  // set when building raised an error
        bool failed() const { return !error.empty(); }
    };

    // The instance: set when created and whenever enabled; null when there is none.
    static XMLConstructor* constructor();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Writes `main` to the file `path` (`fileName` is not used). Refuses, writing nothing, when the file exists
    // and `overrideData` is false. The file is replaced whole or not at all. With `useCrypto` the text is
    // scrambled, and a text with a character outside the alphabet is refused rather than saved damaged.
    static bool SaveData(const XMLZip& main, const std::string& path, const std::string& fileName, bool overrideData);
    static bool SaveData(const XMLZip& main, const std::string& path, const std::string& fileName, bool overrideData,
                         bool useCrypto);
    // Reads a file; null (logged "[Error]XML_READ") when it cannot be read, parsed or built.
    static XMLZip::Ptr Extract(const std::string& filePath);
    static XMLZip::Ptr Extract(const std::string& filePath, bool useCrypto);
    static XMLZip::Ptr ExtractData(const std::string& filePath, bool useCrypto);
    // Builds the tree of a parsed document: its document element. A document whose element has no child
    // nodes raises an error.
    static DocResult ExtractDoc(const pugi::xml_node& xmlDoc);
    // Parses `text` and builds its tree; a parse failure is reported as an error too.
    static DocResult ExtractText(std::string_view text);
    // Depth-first search by node name: the base itself when its name matches, else the first match below.
    static XMLZip::Ptr Find(const XMLZip::Ptr& baseZip, std::string_view contentName);
    // Deletes base/Collection/<path>/<fileName>.xml. Paths that would leave the Collection folder are refused.
    static bool RemoveData(const std::string& path, const std::string& fileName);
    // Opens the file, reads a little and closes it again; a missing file does nothing.
    static void Close(const std::string& absPath);

    // The directory that holds the "Collection" folder: $XDG_DATA_HOME/brazier (or ~/.local/share/brazier).
    static std::string BaseDirectory();
    static void SetBaseDirectory(std::string dir);  // tests; "" restores the default

private:
    static void ExtractNode(const pugi::xml_node& xmlNode, XMLZip& parentZip);
    static inline engine::Ref<XMLConstructor> constructor_;
};

}  // namespace game
