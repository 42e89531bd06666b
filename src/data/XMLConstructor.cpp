/*
 * Turns XMLZip trees into XML text and back, with pugixml as writer and parser. Saving builds and
 * serializes the whole document in memory, optionally scrambles it, and only then writes the file;
 * reading goes from ExtractData through ExtractDoc into the recursive ExtractNode. Saving, tree
 * building, searching and removal are static but need a registered component, so Awake or OnEnable
 * must have run first. The scrambling tables and the base directory override are function-local
 * statics shared by the calls that use them.
 */
#include "data/XMLConstructor.h"


#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "data/AtomicFile.h"
#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"

namespace game {
namespace fs = std::filesystem;

BRAZIER_REGISTER_COMPONENT(XMLConstructor)

namespace {

// Lookup tables from the two alphabets, built once.
struct CryptTables {
    std::array<int16_t, 256> forward{};
    std::array<int16_t, 256> backward{};
    CryptTables() {
        // -1 marks a byte outside the alphabet; int16_t keeps it distinct from the byte values 0
        // to 255.
        forward.fill(-1);
        backward.fill(-1);
        const auto plain = XMLConstructor::XMLCrypto::kPlain;
        const auto scrambled = XMLConstructor::XMLCrypto::kScrambled;
        // Both alphabets are read at the same index, so they must be equally long, and a character
        // may occur only once in each or the backward table could not undo the forward one.
        for (std::size_t i = 0; i < plain.size(); ++i) {
            forward[static_cast<unsigned char>(plain[i])] = static_cast<unsigned char>(scrambled[i]);
            backward[static_cast<unsigned char>(scrambled[i])] = static_cast<unsigned char>(plain[i]);
        }
    }
};
const CryptTables& Tables() {
    static const CryptTables t;
    return t;
}

// An empty string means no override, which is what BaseDirectory tests for.
std::string& BaseDirectoryOverride() {
    static std::string dir;
    return dir;
}

// The game's debug log: visible only with --debug-events.
void DebugLog(std::string_view text) {
    if (engine::LaunchOptions::Get().debugEvents) engine::Log::Info(text);
}

// Bytes from 0x80 up pass undecoded, so UTF-8 names are accepted; the unsigned parameter keeps
// std::isalpha within its defined range.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.'; }

// Element names are not checked by the XML writer, and a bad one would make the whole file unreadable.
bool ValidName(std::string_view name) {
    // "2nd" fails here on its digit, while "n2" passes, since digits are allowed after the first
    // character.
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!IsNameChar(static_cast<unsigned char>(c))) return false;
    return true;
}

// Appends `zip` under `into`; false with `bad` set when a node name cannot be written.
bool AppendNode(const XMLZip& zip, pugi::xml_node into, std::string& bad) {
    // Ancestors may already be in the document when a deeper name fails, so the caller must
    // discard the document on false.
    if (!ValidName(zip.obj)) {
        bad = zip.obj;
        return false;
    }
    pugi::xml_node element = into.append_child(zip.obj.c_str());
    // A null value is written as an empty one, so the two read back alike. A node with children
    // takes the other path, where its own value is not written.
    if (zip.ChildCount() == 0) {
        element.append_attribute("value").set_value(zip.value ? zip.value->c_str() : "");
        return true;
    }
    for (const XMLZip::Ptr& child : *zip.values)
        if (child && !AppendNode(*child, element, bad)) return false;
    return true;
}

// Concatenated text of a node and its descendants.
void AppendInnerText(const pugi::xml_node& node, std::string& out) {
    // Comment nodes add their text if the parser kept them; other types, such as declarations, add
    // nothing.
    switch (node.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
        case pugi::node_comment:
            out += node.value();
            return;
        case pugi::node_element:
        case pugi::node_document:
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) AppendInnerText(c, out);
            return;
        default:
            return;
    }
}
std::string InnerText(const pugi::xml_node& node) {
    std::string out;
    AppendInnerText(node, out);
    return out;
}

std::string Trim(std::string s) {
    const char* ws = " \t\r\n";
    // For "  a b\n", b is 2 and e is 4, so three characters remain: "a b". Inner blanks stay, and
    // a string of only whitespace becomes empty.
    std::size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// An element without children that carries a value attribute: the form SaveData writes every leaf in.
bool IsWrittenLeaf(const pugi::xml_node& node) {
    // Tests that the attribute exists, not that it has text: value="" counts, a bare empty element
    // does not.
    return node.type() == pugi::node_element && node.attribute("value") && !node.first_child();
}

XMLZip::Ptr FindContent(const XMLZip::Ptr& base, std::string_view name) {
    if (!base) return nullptr;
    // The base is tested before its children, and one child's whole subtree before the next child,
    // so a deep match in an earlier child beats a shallow one in a later child.
    if (base->obj == name) return base;
    if (!base->values) return nullptr;
    for (const XMLZip::Ptr& c : *base->values)
        if (XMLZip::Ptr found = FindContent(c, name)) return found;
    return nullptr;
}

}  // namespace

// ---- XMLCrypto

std::string XMLConstructor::XMLCrypto::Crypt(std::string_view text, std::string_view /*key*/, bool crypt) {
    const auto& map = crypt ? Tables().forward : Tables().backward;
    std::string out;
    out.reserve(text.size());
    // The alphabets are ASCII, so every byte of a multi-byte UTF-8 character is outside them and the whole
    // character is dropped, never a part of it.
    for (char c : text) {
        int16_t m = map[static_cast<unsigned char>(c)];
        if (m >= 0) out.push_back(static_cast<char>(m));
    }
    // Both directions reverse, so scrambling followed by unscrambling restores the order as well
    // as the characters.
    return std::string(out.rbegin(), out.rend());
}

bool XMLConstructor::XMLCrypto::Encodable(std::string_view text) {
    for (char c : text)
        if (Tables().forward[static_cast<unsigned char>(c)] < 0) return false;
    return true;
}

// ---- the instance

XMLConstructor* XMLConstructor::constructor() { return constructor_.get(); }

// The component that was created or enabled last holds the role.
void XMLConstructor::Awake() { constructor_ = this; }
void XMLConstructor::OnEnable() { constructor_ = this; }

void XMLConstructor::OnDestroy() {
    // A copy that does not hold the role can go without disturbing the one that does.
    if (constructor_.get() != this) return;
    // A scene's copy that goes (with a duplicate lexicon) must not leave the process without one: the copy
    // that lives on takes the role back.
    constructor_ = nullptr;
    // Copies already marked for destruction are passed over, as the role would soon be lost again.
    // With no candidate left, constructor() stays null.
    for (XMLConstructor* other : engine::FindObjectsOfType<XMLConstructor>(true))
        if (other != this && !other->IsDestroyRequested() && !other->gameObject()->IsDestroyRequested()) {
            constructor_ = other;
            break;
        }
}

// ---- saving

bool XMLConstructor::SaveData(const XMLZip& main, const std::string& path, const std::string& fileName,
                              bool overrideData) {
    return SaveData(main, path, fileName, overrideData, false);
}

bool XMLConstructor::SaveData(const XMLZip& main, const std::string& path, const std::string& /*fileName*/,
                              bool overrideData, bool useCrypto) {
    if (!constructor()) return false;
    std::error_code ec;
    // With an error code, exists does not throw; if the check itself fails it returns false and
    // the save goes on to the write.
    if (!overrideData && fs::exists(path, ec)) return false;

    pugi::xml_document doc;
    std::string badName;
    // Names are checked while the tree is built in memory, so a bad one is found before the disk
    // is touched.
    if (!AppendNode(main, doc, badName)) {
        engine::Log::Error("[Error]XML_SAVE: not a valid element name: \"" + badName + "\" (" + path + ")");
        return false;
    }
    // The scrambled form must have no line breaks, tabs or declaration: the plain alphabet lacks
    // newline, tab and "?", so the Encodable check below would refuse the text. It also refuses
    // escaped characters, because "&" is not in the alphabet.
    std::ostringstream text;
    if (useCrypto)
        doc.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    else
        doc.save(text, "\t", pugi::format_default);
    std::string content = text.str();

    DebugLog("Saving Path: " + path);
    if (useCrypto) {
        // Characters outside the alphabet would be dropped; refuse instead of writing a damaged file.
        if (!XMLCrypto::Encodable(content)) {
            engine::Log::Error("[Error]XML_SAVE: a character cannot be scrambled (" + path + ")");
            return false;
        }
        content = XMLCrypto::Crypt(content, XMLCrypto::kKey, true);
    }
    std::string error;
    if (!WriteFileAtomically(path, content, &error)) {
        engine::Log::Error("[Error]XML_SAVE: " + error);
        return false;
    }
    return true;
}

// ---- reading

XMLZip::Ptr XMLConstructor::Extract(const std::string& filePath) {
    if (!constructor()) return nullptr;
    return ExtractData(filePath, false);
}

XMLZip::Ptr XMLConstructor::Extract(const std::string& filePath, bool useCrypto) {
    // Unlike the overload above, this one logs when there is no instance.
    if (!constructor()) {
        engine::Log::Info("Extr error");
        return nullptr;
    }
    return ExtractData(filePath, useCrypto);
}

XMLZip::Ptr XMLConstructor::ExtractData(const std::string& filePath, bool useCrypto) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed;
    // Scrambled text is read through Assets and decoded before parsing; a plain file is opened by
    // pugixml directly from `filePath`.
    if (useCrypto) {
        std::string text;
        if (!engine::Assets::ReadText(filePath, text)) {
            engine::Log::Error("[Error]XML_READ: cannot read " + filePath);
            return nullptr;
        }
        std::string plain = XMLCrypto::Crypt(text, XMLCrypto::kKey, false);
        // load_buffer makes its own copy, so `plain` may go out of scope while the document is
        // still in use.
        parsed = doc.load_buffer(plain.data(), plain.size());
    } else {
        parsed = doc.load_file(filePath.c_str());
    }
    if (!parsed) {
        engine::Log::Error("[Error]XML_READ: " + filePath + ": " + parsed.description());
        return nullptr;
    }
    DocResult built = ExtractDoc(doc);
    // Without an instance the tree is null but the error is empty, so the log line then holds only
    // the path.
    if (!built.zip) {
        engine::Log::Error("[Error]XML_READ: " + filePath + (built.failed() ? ": " + built.error : ""));
        return nullptr;
    }
    return built.zip;
}

XMLConstructor::DocResult XMLConstructor::ExtractDoc(const pugi::xml_node& xmlDoc) {
    DocResult result;
    if (!constructor()) return result;
    // A scratch parent that collects the top-level nodes, so that the document element is handled
    // like any other child.
    XMLZip holder("fileContent");
    for (pugi::xml_node top = xmlDoc.first_child(); top; top = top.next_sibling()) {
        if (IsWrittenLeaf(top)) {
            // A saved root without children: SaveData writes it as a leaf.
            holder.Add({XMLZip::Zip(top.name(), top.attribute("value").value())});
        } else if (top.first_child()) {
            auto node = std::make_shared<XMLZip>(top.name());
            ExtractNode(top, *node);
            holder.Add({node});
        } else {
            holder.value = Trim(InnerText(top));
        }
    }
    // An empty element without a value attribute adds no child and ends here, whereas one with
    // value="5" was added above as a leaf.
    if (holder.ChildCount() == 0) {
        result.error = "the document element has no child nodes";
        return result;
    }
    // Only the first collected node is returned, without the scratch parent.
    result.zip = (*holder.values)[0];
    return result;
}

XMLConstructor::DocResult XMLConstructor::ExtractText(std::string_view text) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        DocResult result;
        // The offset counts from the start of `text` and shows where parsing stopped.
        result.error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return result;
    }
    return ExtractDoc(doc);
}

// Fills `parentZip` from the children of `xmlNode`. For an element a holding b with the text 7, b
// is not a written leaf but has a child, so the call recurses; there the text node sets b's value
// to "7", and b is then added to a. Default parsing drops whitespace-only text, so indentation
// does not overwrite a value.
void XMLConstructor::ExtractNode(const pugi::xml_node& xmlNode, XMLZip& parentZip) {
    for (pugi::xml_node child = xmlNode.first_child(); child; child = child.next_sibling()) {
        // Made for text nodes too, but added to the tree only in the branches that call Add;
        // otherwise it is discarded.
        auto node = std::make_shared<XMLZip>(child.name());
        if (child.type() == pugi::node_element) {
            pugi::xml_attribute value = child.attribute("value");
            if ((value && *value.value()) || IsWrittenLeaf(child)) {
                // A value attribute wins over any children the element has. An empty one on an element without
                // children is how SaveData writes a leaf with an empty value: it is kept, not dropped.
                node->value = value.value();
                parentZip.Add({node});
                continue;
            }
        }
        // Also reached by an element with value="" and children: the empty attribute is ignored
        // and the children are read.
        if (child.first_child()) {
            ExtractNode(child, *node);
            parentZip.Add({node});
        } else {
            // Text, or an empty leaf: it becomes the parent's value, overwriting an earlier one.
            parentZip.value = InnerText(child);
        }
    }
}

// ---- search, files

XMLZip::Ptr XMLConstructor::Find(const XMLZip::Ptr& baseZip, std::string_view contentName) {
    // Without an instance the result is a placeholder node, not null, so a non-null result alone
    // does not prove a match; a search that finds nothing returns null.
    if (!constructor()) return XMLZip::Zip("NULL", "NULL_DATA_ERROR");
    return FindContent(baseZip, contentName);
}

std::string XMLConstructor::BaseDirectory() {
    // The first non-empty source wins: override, XDG_DATA_HOME, then HOME. The last resort is
    // relative and so depends on the working directory.
    if (!BaseDirectoryOverride().empty()) return BaseDirectoryOverride();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/brazier";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/brazier";
    return "brazier";
}

void XMLConstructor::SetBaseDirectory(std::string dir) { BaseDirectoryOverride() = std::move(dir); }

bool XMLConstructor::RemoveData(const std::string& path, const std::string& fileName) {
    if (!constructor()) return false;
    auto refuse = [] {
        engine::Log::Error("Error when file delete starts!");
        return false;
    };
    // Only files inside the Collection folder may go: no absolute parts, no way up.
    for (const fs::path& part : {fs::path(path), fs::path(fileName)}) {
        // Joining an absolute path with "/" would replace the left side and lose the Collection
        // prefix, so this test must come before the join.
        if (part.is_absolute()) return refuse();
        for (const fs::path& segment : part)
            if (segment == "..") return refuse();
    }
    // An empty name would otherwise turn into the file name ".xml".
    if (fileName.empty()) return refuse();
    const fs::path collection = (fs::path(BaseDirectory()) / "Collection").lexically_normal();
    const fs::path target = (collection / path / (fileName + ".xml")).lexically_normal();
    // Compares whole path components, so a sibling folder such as "Collection2" does not count as
    // inside "Collection". The target passes when the components of `collection` run out before a
    // difference appears.
    auto [mismatch, rest] = std::mismatch(collection.begin(), collection.end(), target.begin(), target.end());
    if (mismatch != collection.end() && !mismatch->empty()) return refuse();
    std::error_code ec;
    // remove returns false for a file that does not exist, so that case is logged and reported as
    // a failure too.
    if (!fs::remove(target, ec) || ec) return refuse();
    return true;
}

void XMLConstructor::Close(const std::string& absPath) {
    std::ifstream in(absPath, std::ios::binary);
    if (!in) return;
    char c;
    // On an empty file this only sets the stream's failure state. The stream closes the file when
    // it goes out of scope.
    in.get(c);
}

}  // namespace game
