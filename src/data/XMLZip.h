// A light tree of named nodes with string values: what the XML store reads and writes, and what the
// lexicon looks its texts up in.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class XMLZip {
public:
    using Ptr = std::shared_ptr<XMLZip>;
    using List = std::vector<Ptr>;

    std::string obj;                   // node name (the XML element name)
    std::optional<std::string> value;  // none until set
    std::shared_ptr<List> values;      // children in document order; may be shared with another node

    explicit XMLZip(std::string name);

    // A node with a value and no children.
    static Ptr Zip(std::string obj, std::string value);
    // A node that adopts `list` as its children: the list is shared, not copied.
    static Ptr Zip(std::string obj, std::shared_ptr<List> list);
    // A node with a new child list holding these nodes.
    static Ptr Zip(std::string obj, std::initializer_list<Ptr> nodes);
    static Ptr Zip(std::string obj, std::span<const Ptr> nodes);

    void Add(std::span<const Ptr> nodes);
    void Add(std::initializer_list<Ptr> nodes) { Add(std::span<const Ptr>(nodes.begin(), nodes.size())); }

    int ChildCount() const { return values ? static_cast<int>(values->size()) : 0; }
    // No children and no (or an empty) value.
    bool IsEmpty() const;
    // Child number `id`, or null when out of range.
    XMLZip* GetSafeValue(int id) const;
    // The first direct child named `name`, or null.
    XMLZip* Find(std::string_view name) const;
    // Follows Find for each "."-separated part in turn; null as soon as a part is missing. Allocates nothing.
    XMLZip* SearchRoot(std::string_view root) const;
    XMLZip* SearchRoot(std::span<const std::string> root) const;
    // The first direct child named `name`, appended with the value "" when there is none.
    XMLZip* FindOrCreate(std::string_view name);
    void SafeRemoveAt(int id);
    void SafeRemoveWith(std::string_view name);
};

}  // namespace game
