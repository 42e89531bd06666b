// Building a template again from what its first build read (TreeBuilder::BuildAgain): the JSON is not looked
// at any more, every field arrives converted, in the order the component asks for it. References and event
// calls are left pending with the same JSON values as before, so they resolve exactly as a first build's do.
#include <functional>

#include "engine/World.h"
#include "engine/detail/Build.h"

namespace engine::detail {
namespace {

// Replays one Tape into a component: Describe asks for its fields by name and each call takes the
// matching entry from the innermost frame. A field with no entry, or one of another kind, is left
// untouched, so the value it already had stands.
class TapeReader final : public Describer {
public:
    TapeReader(TreeBuilder& b, Scope* scope, const Tape& tape) : b_(b), scope_(scope), tape_(tape) {
        frames_.push_back({0, tape.entries.size(), 0, false});
    }

    Mode mode() const override { return Mode::Read; }

    void Value(const char* name, bool& v) override {
        if (const auto* e = Next(name, Tape::Kind::Bool)) v = e->b;
    }
    void Value(const char* name, int& v) override {
        if (const auto* e = Next(name, Tape::Kind::Int)) v = e->i;
    }
    void Value(const char* name, float& v) override {
        if (const auto* e = Next(name, Tape::Kind::Float)) v = e->f[0];
    }
    void Value(const char* name, std::string& v) override {
        if (const auto* e = Next(name, Tape::Kind::String)) v = tape_.strings[e->slot];
    }
    void Value(const char* name, Vector2& v) override {
        if (const auto* e = Next(name, Tape::Kind::Vector2)) v = Vector2(e->f[0], e->f[1]);
    }
    void Value(const char* name, Vector3& v) override {
        if (const auto* e = Next(name, Tape::Kind::Vector3)) v = Vector3(e->f[0], e->f[1], e->f[2]);
    }
    void Value(const char* name, Color& v) override {
        if (const auto* e = Next(name, Tape::Kind::Color)) v = Color(e->f[0], e->f[1], e->f[2], e->f[3]);
    }
    void EnumValue(const char* name, int& v, const EnumInfo&) override {
        if (const auto* e = Next(name, Tape::Kind::Int)) v = e->i;
    }
    // Any recorded reference first clears the field; kNone stops there, leaving it empty.
    // Otherwise the pending entry holds addresses of the field and of the tape's value, so both
    // must stay in place until the builder's refs are resolved.
    void Reference(const char* name, RefBase& ref, const RefKind& kind) override {
        const auto* e = Next(name, Tape::Kind::Ref);
        if (!e) return;
        ref.ResetBase();
        if (e->slot == Tape::kNone) return;
        const Tape::PendingValue& p = tape_.refs[e->slot];
        b_.refs.push_back({&ref, &kind, &p.value, scope_, &p.where});
    }
    void Events(const char* name, EventList& events) override {
        const auto* e = Next(name, Tape::Kind::Events);
        if (!e) return;
        const auto& calls = tape_.events[e->slot];
        events.calls.clear();
        // The slots are made up front because each pending event names its call by list and index,
        // to be filled in later.
        events.calls.resize(calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i)
            b_.events.push_back({&events, i, &calls[i].value, scope_, &calls[i].where});
    }
    void TemplateValue(const char* name, TemplateRef& t) override {
        const auto* e = Next(name, Tape::Kind::Template);
        if (!e) return;
        if (e->slot == Tape::kNone) t.name.clear();
        else t.name = tape_.strings[e->slot];
    }
    // A false return pushes no frame, so EndStruct may only follow a true one; an extra pop would
    // drop the enclosing frame. Lists work the same way.
    bool BeginStruct(const char* name) override { return Open(Next(name, Tape::Kind::Struct), false); }
    void EndStruct() override { frames_.pop_back(); }
    bool BeginList(const char* name, std::size_t& count) override {
        const auto* e = Next(name, Tape::Kind::List);
        // For a list the slot holds the element count; without an entry the caller's count stays
        // as it was.
        if (e) count = e->slot;
        return Open(e, true);
    }
    void EndList() override { frames_.pop_back(); }
    void IntsText(const char* name, std::vector<int>& v) override {
        if (const auto* e = Next(name, Tape::Kind::Ints)) v = tape_.ints[e->slot];
    }
    void Forget(const void* begin, const void* end) override { b_.ForgetPending(begin, end); }

private:
    // A range of tape entries, end exclusive, with the cursor on the entry expected next.
    struct Frame {
        std::size_t begin, end, cursor;
        bool list;
    };

    static bool Named(const Tape::Entry& e, const char* name) {
        if (e.seen == name) return true;
        return e.name && name && *e.name == name;
    }
    // The entry for the next field the component asks for. It asks in the order it did when the tape was made,
    // so that is the entry under the cursor; one that asks otherwise has the field looked up in its frame.
    const Tape::Entry* Next(const char* name, Tape::Kind kind) {
        Frame& f = frames_.back();
        std::size_t at = f.cursor;
        if (at >= f.end || !Named(tape_.entries[at], name)) {
            // List elements are taken strictly in order, so a mismatch ends here with the cursor
            // unmoved.
            if (f.list) return nullptr;
            at = f.end;
            // Stepping by 1 + span visits only this frame's own fields: an entry at 3 with span 2
            // is followed by 6, as 4 and 5 lie inside it.
            for (std::size_t k = f.begin; k < f.end; k += 1 + tape_.entries[k].span)
                if (Named(tape_.entries[k], name)) {
                    at = k;
                    break;
                }
            if (at == f.end) return nullptr;
        }
        const Tape::Entry& e = tape_.entries[at];
        // Moves past the entry and its contents even when the kind is wrong, so the next field
        // still lines up.
        f.cursor = at + 1 + e.span;
        return e.kind == kind ? &e : nullptr;
    }
    // Next has already moved the parent's cursor past the contents, so popping this frame resumes
    // after them.
    bool Open(const Tape::Entry* e, bool list) {
        if (!e) return false;
        const std::size_t inside = static_cast<std::size_t>(e - tape_.entries.data()) + 1;
        frames_.push_back({inside, inside + e->span, inside, list});
        return true;
    }

    TreeBuilder& b_;
    Scope* scope_;
    const Tape& tape_;
    std::vector<Frame> frames_;
};

}  // namespace

// Builds a node in layers: base template or new object, own pose and components, overrides, then
// children. The scope must not be null if any node has an id.
GameObject* TreeBuilder::BuildAgain(const ProtoNode& node, Transform* parent, Scope* scope) {
    GameObject* go = node.base ? BuildTemplate(node.base, parent) : World::Get().CreateGameObject(node.name, parent, true);
    // The recursive call ignores this result, so a failed child loses only its own subtree.
    if (!go) return nullptr;
    if (node.base) go->name = node.name;
    go->tag = node.tag;
    go->layer = node.layer;
    Transform* tr = go->transform();
    tr->SetLocalPosition(node.position);
    if (node.hasRotation) tr->SetLocalRotation(node.rotation);
    if (node.hasScale) tr->SetLocalScale(node.scale);
    if (node.hasId) scope->ids[node.id] = go;

    go->components_.reserve(go->components_.size() + node.components.size());
    for (const ProtoNode::NewComponent& nc : node.components) {
        std::unique_ptr<Component> made = nc.type->create();
        Component* c = made.get();
        // Attached before Describe, so the component already belongs to its object while its
        // fields are read.
        go->Attach(std::move(made));
        TapeReader reader(*this, scope, nc.fields);
        c->Describe(reader);
        if (nc.disabled) c->SetEnabled(false);
    }
    // Runs after the new components are attached, since the index counts the whole list: with two
    // from the base and one added, index 2 is the added one.
    for (const ProtoNode::Override& o : node.overrides) {
        if (o.component >= go->components().size()) continue;
        Component* c = go->components()[o.component].get();
        TapeReader reader(*this, scope, o.fields);
        c->Describe(reader);
        if (o.notify) c->OnFieldsChanged();
    }
    for (const ProtoNode& child : node.children) BuildAgain(child, tr, scope);
    // Set last, once the children exist, and written directly to the field.
    if (node.hasActive) go->activeSelf_ = node.active;
    return go;
}

}  // namespace engine::detail
