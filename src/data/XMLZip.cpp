/*
 * Builds, searches and edits a tree of named nodes whose children sit in a shared list. The Zip
 * factories make nodes, Find scans one level in order, and both SearchRoot forms repeat Find for
 * each step down a path. Lookups hand out raw pointers while the child lists keep ownership, so
 * the pointer to a removed node may dangle unless a Ptr is held elsewhere.
 */
#include "data/XMLZip.h"

namespace game {

XMLZip::XMLZip(std::string name) : obj(std::move(name)), values(std::make_shared<List>()) {}

XMLZip::Ptr XMLZip::Zip(std::string obj, std::string value) {
    auto z = std::make_shared<XMLZip>(std::move(obj));
    z->value = std::move(value);
    return z;
}

XMLZip::Ptr XMLZip::Zip(std::string obj, std::shared_ptr<List> list) {
    auto z = std::make_shared<XMLZip>(std::move(obj));
    z->values = list ? std::move(list) : std::make_shared<List>();
    return z;
}

XMLZip::Ptr XMLZip::Zip(std::string obj, std::initializer_list<Ptr> nodes) {
    return Zip(std::move(obj), std::span<const Ptr>(nodes.begin(), nodes.size()));
}

XMLZip::Ptr XMLZip::Zip(std::string obj, std::span<const Ptr> nodes) {
    auto z = std::make_shared<XMLZip>(std::move(obj));
    // Null entries are kept here, whereas Add drops them, so positions match the input;
    // GetSafeValue returns null for such a slot and Find skips it.
    z->values->assign(nodes.begin(), nodes.end());
    return z;
}

void XMLZip::Add(std::span<const Ptr> nodes) {
    if (!values) values = std::make_shared<List>();
    for (const Ptr& n : nodes)
        if (n) values->push_back(n);
}

bool XMLZip::IsEmpty() const { return ChildCount() == 0 && (!value || value->empty()); }

XMLZip* XMLZip::GetSafeValue(int id) const {
    if (id < 0 || id >= ChildCount()) return nullptr;
    return (*values)[id].get();
}

XMLZip* XMLZip::Find(std::string_view name) const {
    if (!values) return nullptr;
    for (const Ptr& c : *values)
        if (c && c->obj == name) return c.get();
    return nullptr;
}

XMLZip* XMLZip::SearchRoot(std::string_view root) const {
    const XMLZip* node = this;
    for (;;) {
        // For "a.b", dot is 1: "a" is looked up and two characters are dropped. Next time dot is
        // npos, so substr returns all of "b" and the search ends there.
        std::size_t dot = root.find('.');
        node = node->Find(root.substr(0, dot));
        if (!node) return nullptr;
        if (dot == std::string_view::npos) return const_cast<XMLZip*>(node);
        root.remove_prefix(dot + 1);
    }
}

XMLZip* XMLZip::SearchRoot(std::span<const std::string> root) const {
    const XMLZip* node = this;
    for (const std::string& part : root) {
        node = node->Find(part);
        if (!node) return nullptr;
    }
    return const_cast<XMLZip*>(node);
}

XMLZip* XMLZip::FindOrCreate(std::string_view name) {
    if (XMLZip* found = Find(name)) return found;
    Ptr created = Zip(std::string(name), std::string());
    Add({created});
    return created.get();
}

void XMLZip::SafeRemoveAt(int id) {
    if (id < 0 || id >= ChildCount()) return;
    values->erase(values->begin() + id);
}

void XMLZip::SafeRemoveWith(std::string_view name) {
    if (!values) return;
    for (auto it = values->begin(); it != values->end(); ++it)
        if (*it && (*it)->obj == name) {
            values->erase(it);
            // Erasing invalidates the iterator, so the loop must stop; later children of the same
            // name stay.
            return;
        }
}

}  // namespace game
