/*
 * Turns JSON descriptions into trees of game objects, and copies live trees by writing them to
 * JSON and building from that. A spawn finds its asset in a process-wide library, and TreeBuilder
 * then creates objects and fills components through JsonReader, queueing references and event
 * calls. ResolveReferences must run once the tree is complete, because a path may name an object
 * that is built later. The tree is activated last, so components wake with their links and
 * placement set. The first successful build of a template also leaves a record, which later builds
 * use instead of the JSON.
 */
#include "engine/Template.h"

#include <cmath>
#include <functional>
#include <mutex>
#include <utility>
#include <filesystem>
#include <set>

#include "engine/Assets.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "engine/detail/Build.h"

namespace engine {

namespace detail {
namespace {

// The table is created on the first call, so loaders can be registered during static
// initialisation of other files. Being a map, it is searched in the sorted order of the
// extensions, whatever the order of registration.
std::map<std::string, TemplateLoader>& Loaders() {
    static std::map<std::string, TemplateLoader> loaders;
    return loaders;
}
// Separate from Loaders, so one extension can have both a full loader and an outline loader;
// SpawnOutline looks here and Load does not.
std::map<std::string, TemplateLoader>& OutlineLoaders() {
    static std::map<std::string, TemplateLoader> loaders;
    return loaders;
}

// ---- reading fields

// The names of the fields tapes keep, for the life of the process (a few hundred).
const std::string* InternName(const char* name) {
    // List elements are described with a null name, and their entries keep it null.
    if (!name) return nullptr;
    static std::mutex guard;
    static std::set<std::string, std::less<>> names;
    std::lock_guard lock(guard);
    // Set nodes stay where they are as the set grows, so the pointer remains valid. Equal names
    // give the same pointer, because emplace returns the existing node for a duplicate.
    return &*names.emplace(name).first;
}

// Feeds a component's Describe from JSON. A stack of frames tracks the object or list being read:
// Take fetches the field's JSON, the Value call converts it, and Kept puts the result on the tape.
// A field that is absent leaves the caller's value alone, so defaults set by the component
// survive; an unusable one is logged as well.
class JsonReader final : public Describer {
public:
    // With `record`, everything read is kept there too (see Tape).
    JsonReader(TreeBuilder& b, Scope* scope, std::string where, Tape* record = nullptr)
        : b_(b), scope_(scope), where_(std::move(where)), tape_(record) {}

    // Reads one object node; keys it consumes are added to `consumed`.
    void Begin(const Json* node, std::set<std::string>* consumed) { frames_.push_back({node, false, 0, consumed, {}}); }

    Mode mode() const override { return Mode::Read; }

    // Numbers are accepted too: 0 reads as false and anything else as true.
    void Value(const char* name, bool& v) override {
        const Json* j = Take(name);
        if (j) {
            if (j->is_boolean()) v = j->get<bool>();
            else if (j->is_number()) v = j->get<double>() != 0;
            else Bad(name, "a boolean");
        }
        // Kept is called even when the field is missing, so the tape holds one entry per described
        // field, in the order Describe visits them. This must come after v is settled, since the
        // entry stores the final value.
        if (auto* e = Kept(name, j, Tape::Kind::Bool)) e->b = v;
    }
    void Value(const char* name, int& v) override {
        const Json* j = Take(name);
        if (j) {
            double d = 0;
            // The branch is empty because Convert has already written v. What it refuses gets two
            // more chances: a float number of magnitude below 2^31 goes through SaturatingInt, and
            // a boolean becomes 1 or 0.
            if (Convert(*j, v)) {
            } else if (j->is_number_float() && Convert(*j, d) && std::fabs(d) < 2147483648.0) {
                v = Mathf::SaturatingInt(d);
            } else if (j->is_boolean()) {
                v = j->get<bool>() ? 1 : 0;
            } else {
                Bad(name, "an integer that fits an int");
            }
        }
        if (auto* e = Kept(name, j, Tape::Kind::Int)) e->i = v;
    }
    void Value(const char* name, float& v) override {
        const Json* j = Take(name);
        if (j && !Convert(*j, v)) Bad(name, "a number that fits a float");
        if (auto* e = Kept(name, j, Tape::Kind::Float)) e->f[0] = v;
    }
    void Value(const char* name, std::string& v) override {
        const Json* j = Take(name);
        if (j) {
            // Numbers and booleans are taken as their JSON text, so 5 reads as "5" and true as
            // "true".
            if (j->is_string()) v = j->get<std::string>();
            else if (j->is_number() || j->is_boolean()) v = j->dump();
            else Bad(name, "a string");
        }
        // The entry holds just an index; the text itself sits in the tape's string pool.
        if (auto* e = Kept(name, j, Tape::Kind::String)) e->slot = Pool(tape_->strings, v);
    }
    void Value(const char* name, Vector2& v) override {
        const Json* j = Take(name);
        if (j) {
            // Reads through a Vector3 seeded with the current x and y, so {"x": 3} changes x and
            // keeps y. A third array element is parsed and then dropped.
            Vector3 t(v.x, v.y, 0);
            if (JsonToVector3(*j, t)) v = Vector2(t.x, t.y);
            else Bad(name, "a vector [x, y]");
        }
        if (auto* e = Kept(name, j, Tape::Kind::Vector2)) e->f[0] = v.x, e->f[1] = v.y;
    }
    void Value(const char* name, Vector3& v) override {
        const Json* j = Take(name);
        if (j && !JsonToVector3(*j, v)) Bad(name, "a vector [x, y, z]");
        if (auto* e = Kept(name, j, Tape::Kind::Vector3)) e->f[0] = v.x, e->f[1] = v.y, e->f[2] = v.z;
    }
    void Value(const char* name, Color& v) override {
        const Json* j = Take(name);
        if (j && !JsonToColor(*j, v)) Bad(name, "a colour \"#RRGGBB[AA]\" or [r, g, b, a]");
        if (auto* e = Kept(name, j, Tape::Kind::Color)) e->f[0] = v.r, e->f[1] = v.g, e->f[2] = v.b, e->f[3] = v.a;
    }
    void EnumValue(const char* name, int& v, const EnumInfo& info) override {
        const Json* j = Take(name);
        if (j) {
            // Both empty branches mean v has been set, from a number first or else from a member
            // name through info.parse. The tape keeps the number in either case.
            if (Convert(*j, v)) {
            } else if (j->is_string() && info.parse && info.parse(j->get<std::string>(), v)) {
            } else Bad(name, "an enumeration member");
        }
        if (auto* e = Kept(name, j, Tape::Kind::Int)) e->i = v;
    }
    // Queues the reference instead of resolving it, since its target may not exist yet. The queue
    // stores the addresses of ref and of the JSON value, so both must stay in place until
    // ResolveReferences. An explicit null clears the reference and queues nothing; a missing field
    // leaves it as it was.
    void Reference(const char* name, RefBase& ref, const RefKind& kind) override {
        const Json* j = Take(name);
        const std::string* where = nullptr;
        if (j) {
            ref.ResetBase();
            if (!j->is_null()) {
                where = b_.Keep(Where(name));
                b_.refs.push_back({&ref, &kind, j, scope_, where});
            }
        }
        // The tape takes its own copy of the JSON value and the location text. For null the entry
        // is still marked as a reference, but nothing is pooled, and where is still null then.
        if (auto* e = Kept(name, j, Tape::Kind::Ref); e && !j->is_null())
            e->slot = Pool(tape_->refs, Tape::PendingValue{*j, *where});
    }
    void Events(const char* name, EventList& events) override {
        const Json* j = Take(name);
        if (j && !j->is_array()) Bad(name, "a list of calls");
        if (j && j->is_array()) {
            const std::string* where = b_.Keep(Where(name));
            events.calls.clear();
            // The list gets its full size before anything is queued. A pending event names its
            // call by list and index, and ResolveReferences indexes straight into calls.
            events.calls.resize(j->size());
            for (std::size_t i = 0; i < j->size(); ++i) b_.events.push_back({&events, i, &(*j)[i], scope_, where});
            if (auto* e = Kept(name, j, Tape::Kind::Events)) {
                std::vector<Tape::PendingValue> calls;
                for (const Json& call : *j) calls.push_back({call, *where});
                e->slot = Pool(tape_->events, std::move(calls));
            }
            return;
        }
        // Reached when the field is missing or not a list: records it as absent and clears the
        // refusal that Bad may have set.
        Kept(name, nullptr, Tape::Kind::Events);
    }
    // Stores just the name; the template is not loaded here. Null clears the name, and its entry
    // is recorded without a pooled string.
    void TemplateValue(const char* name, TemplateRef& t) override {
        const Json* j = Take(name);
        if (j) {
            if (j->is_string()) t.name = j->get<std::string>();
            else if (j->is_null()) t.name.clear();
            else Bad(name, "a template name");
        }
        if (auto* e = Kept(name, j, Tape::Kind::Template); e && !j->is_null()) e->slot = Pool(tape_->strings, t.name);
    }
    // Returns false when there is no object to enter; no frame is pushed then, so EndStruct must
    // be called only after true.
    bool BeginStruct(const char* name) override {
        const Json* j = Take(name);
        if (!j || !j->is_object()) {
            if (j) Bad(name, "an object");
            Kept(name, nullptr, Tape::Kind::Struct);
            return false;
        }
        // The struct's own entry has to be on the tape before its fields, as Close measures the
        // span from it.
        Open(Kept(name, j, Tape::Kind::Struct));
        owned_.push_back(std::make_unique<std::set<std::string>>());
        // Where(name) is evaluated before the push, so the location is built on the parent's and
        // then serves as the prefix for the fields inside.
        frames_.push_back({j, false, 0, owned_.back().get(), Where(name)});
        return true;
    }
    // The frame is copied out because its location and consumed set are still needed after the
    // pop. Unknown keys can be told only now, when the struct's fields have been asked for.
    void EndStruct() override {
        Frame f = frames_.back();
        frames_.pop_back();
        Close();
        ReportUnknown(*f.node, *f.consumed, f.where);
    }
    // Hands the caller the element count from the JSON, which then makes its reads without regard
    // to names. The consumed set is null, because elements are taken by position and cannot be
    // unknown fields.
    bool BeginList(const char* name, std::size_t& count) override {
        const Json* j = Take(name);
        if (!j || !j->is_array()) {
            if (j) Bad(name, "a list");
            Kept(name, nullptr, Tape::Kind::List);
            return false;
        }
        count = j->size();
        if (auto* e = Kept(name, j, Tape::Kind::List)) {
            // For a list the slot holds the number of elements rather than a pool index.
            e->slot = static_cast<uint32_t>(count);
            Open(e);
        }
        frames_.push_back({j, true, 0, nullptr, Where(name)});
        return true;
    }
    void EndList() override {
        frames_.pop_back();
        Close();
    }
    void IntsText(const char* name, std::vector<int>& v) override {
        // The text itself is not kept: its numbers are.
        Tape* tape = std::exchange(tape_, nullptr);
        std::string text;
        // With the tape detached, this call reads and checks the text without adding a string
        // entry. A refused value leaves text empty, so v keeps its content and the entry below
        // becomes absent.
        Value(name, text);
        tape_ = tape;
        if (!text.empty()) v = Tilemap::UnpackTiles(text);
        // Kept just tests its JSON pointer for null, so kPresent stands for "a value was there"
        // while the numbers come from v.
        if (auto* e = Kept(name, text.empty() ? nullptr : &kPresent, Tape::Kind::Ints)) e->slot = Pool(tape_->ints, v);
    }
    void Forget(const void* begin, const void* end) override { b_.ForgetPending(begin, end); }

    // Logs the keys that Describe did not ask for, which catches misspelt field names. Must run
    // after the reading, when consumed is complete; ignore holds keys that are handled elsewhere.
    void ReportUnknown(const Json& node, const std::set<std::string>& consumed, const std::string& where,
                       const std::set<std::string>& ignore = {}) {
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!consumed.count(it.key()) && !ignore.count(it.key()))
                ErrorOnce("[Template] " + where + ": unknown field '" + it.key() + "'");
    }

private:
    // One level of nesting. next is the read position in a list and stays 0 for an object; where
    // is empty for the outermost frame, which uses the reader's own location.
    struct Frame {
        const Json* node;
        bool isList;
        std::size_t next;
        std::set<std::string>* consumed;
        std::string where;
    };

    // Finds the JSON for the next field and marks it as consumed. In a list the name is ignored
    // and the elements come in order, giving null past the end; in an object a null name or a
    // missing key gives null.
    const Json* Take(const char* name) {
        if (frames_.empty()) return nullptr;
        Frame& f = frames_.back();
        if (f.isList) {
            if (f.next >= f.node->size()) return nullptr;
            return &(*f.node)[f.next++];
        }
        if (!name) return nullptr;
        auto it = f.node->find(name);
        if (it == f.node->end()) return nullptr;
        if (f.consumed) f.consumed->insert(name);
        return &*it;
    }
    // Builds the location for log lines. With where_ "a.json:Hero.Mover", the field "speed" gives
    // "a.json:Hero.Mover.speed", and an unnamed list element gives "a.json:Hero.Mover[]".
    std::string Where(const char* name) const {
        std::string w = frames_.size() > 1 && !frames_.back().where.empty() ? frames_.back().where : where_;
        return name ? w + "." + name : w + "[]";
    }
    void Bad(const char* name, const char* expected) {
        // The flag lasts until the next Kept call, which belongs to this same field and then
        // records it as absent. A Value method that calls Bad therefore has to call Kept
        // afterwards.
        refused_ = true;
        ErrorOnce("[Template] " + Where(name) + ": expected " + expected);
    }

    // Keeps one field in the tape: `kind` with the value the caller fills in through the entry returned, or
    // absent (nullptr returned) when the JSON had nothing usable for it.
    Tape::Entry* Kept(const char* name, const Json* j, Tape::Kind kind) {
        const bool took = j && !refused_;
        // Cleared before the tape test, so that a refusal does not carry over to the next field
        // while no tape is attached.
        refused_ = false;
        if (!tape_) return nullptr;
        // The returned pointer goes into a vector and is valid only until the next entry is added,
        // so callers fill it in at once.
        Tape::Entry& e = tape_->entries.emplace_back();
        e.kind = took ? kind : Tape::Kind::Absent;
        // seen keeps the caller's own pointer, while name points to an interned copy that does not
        // depend on the caller's string.
        e.seen = name;
        e.name = InternName(name);
        return took ? &e : nullptr;
    }
    template <class T, class V>
    static uint32_t Pool(std::vector<T>& pool, V&& value) {
        pool.push_back(std::forward<V>(value));
        return static_cast<uint32_t>(pool.size() - 1);
    }
    // Stores an index and not the pointer, because entries added for the inner fields can move the
    // vector.
    void Open(Tape::Entry* e) {
        if (e) open_.push_back(static_cast<std::size_t>(e - tape_->entries.data()));
    }
    // Closes the innermost open entry by setting span to the number of entries after it, nested
    // ones included. A struct at index 2 followed by three fields leaves 6 entries, so its span is
    // 6 - 2 - 1 = 3.
    void Close() {
        if (!tape_ || open_.empty()) return;
        const std::size_t at = open_.back();
        open_.pop_back();
        tape_->entries[at].span = static_cast<uint32_t>(tape_->entries.size() - at - 1);
    }

    static inline const Json kPresent = true;
    TreeBuilder& b_;
    Scope* scope_;
    std::string where_;
    Tape* tape_ = nullptr;
    bool refused_ = false;
    std::vector<std::size_t> open_;
    std::vector<Frame> frames_;
    // Frames point to these sets. They are held by unique_ptr so that their addresses survive
    // growth of the vector, and they stay until the reader is destroyed.
    std::vector<std::unique_ptr<std::set<std::string>>> owned_;
};

// The keys BuildObject accepts in an object entry. A new key has to be added here as well, or it
// is logged as unknown even though it is read.
const std::set<std::string> kObjectKeys = {"name",   "tag",       "layer",    "active", "position", "rotation",
                                           "scale",  "id",        "components", "children", "template", "fields"};

// Takes a layer number from 0 to kCount - 1 or a layer name. Anything else is logged and becomes
// layer 0, so the object is still built.
int ParseLayer(const Json& j, const std::string& where) {
    if (j.is_number_integer()) {
        int l = j.get<int>();
        if (l >= 0 && l < Layers::kCount) return l;
    } else if (j.is_string()) {
        int l = Layers::NameToLayer(j.get<std::string>());
        if (l >= 0) return l;
    }
    ErrorOnce("[Template] " + where + ": unknown layer " + Show(j));
    return 0;
}

}  // namespace

// The extension is appended directly to the template name to form the path, so it has to carry its
// own dot. Registering an extension again replaces its loader.
void RegisterTemplateLoader(const std::string& extension, TemplateLoader loader) {
    Loaders()[extension] = std::move(loader);
}

void RegisterTemplateOutlineLoader(const std::string& extension, TemplateLoader loader) {
    OutlineLoaders()[extension] = std::move(loader);
}

// Turns a parse exception into a log line and false. The exception comes before the assignment, so
// out then keeps its old content.
bool ParseJson(const std::string& text, const std::string& what, Json& out) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const std::exception& e) {
        Log::Error("[Template] " + what + " does not parse: " + e.what());
        return false;
    }
}

bool ReadJsonFile(const std::string& path, Json& out) {
    std::string text;
    if (!Assets::ReadText(path, text)) {
        Log::Error("[Template] cannot read " + path);
        return false;
    }
    return ParseJson(text, path, out);
}

// Accepts [x, y], [x, y, z] or an object with some of x, y and z. The object form starts from out,
// so {"x": 3} on (1, 2, 5) gives (3, 2, 5); the array form does not look at out. Both work on a
// local copy, so a failure leaves out untouched.
bool JsonToVector3(const Json& j, Vector3& out) {
    if (j.is_array() && j.size() >= 2 && j.size() <= 3) {
        Vector3 v;
        if (!Convert(j[0], v.x) || !Convert(j[1], v.y) || (j.size() == 3 && !Convert(j[2], v.z))) return false;
        out = v;
        return true;
    }
    if (j.is_object()) {
        Vector3 v = out;
        for (auto [key, into] : {std::pair{"x", &v.x}, std::pair{"y", &v.y}, std::pair{"z", &v.z}})
            if (auto it = j.find(key); it != j.end() && !Convert(*it, *into)) return false;
        out = v;
        return true;
    }
    return false;
}

// Takes text through Color::Parse, or three or four numbers. Three numbers give alpha 1 from the
// initial value of c, and a bad element returns before out is written.
bool JsonToColor(const Json& j, Color& out) {
    if (j.is_string()) return Color::Parse(j.get<std::string>(), out);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!Convert(j[i], c[i])) return false;
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return false;
}

// Starts a naming context for one file: its ids, its roots and the way its paths are read. Pending
// references and events hold the returned pointer, so the scope must stay in place until
// ResolveReferences has run.
Scope* TreeBuilder::NewScope(std::string file, bool sceneStyle) {
    scopes_.emplace_back();
    scopes_.back().file = std::move(file);
    scopes_.back().sceneStyle = sceneStyle;
    return &scopes_.back();
}

// Runs the component's Describe over one JSON object, recording on the tape when one is given.
// "type" and "enabled" share that object but are handled by BuildObject, so they are exempt from
// the unknown-field report.
void TreeBuilder::ReadComponent(Component* c, const Json& fields, Scope* scope, const std::string& where,
                                Tape* record) {
    std::set<std::string> consumed;
    JsonReader reader(*this, scope, where, record);
    reader.Begin(&fields, &consumed);
    c->Describe(reader);
    reader.ReportUnknown(fields, consumed, where, {"type", "enabled"});
}

// Sets fields on components that already exist, keyed by component type name or "*". A bad entry
// is logged and skipped, and the others still apply.
void TreeBuilder::ApplyOverrides(GameObject* go, const Json& fields, Scope* scope, const std::string& where,
                                 ProtoNode* record) {
    if (!fields.is_object()) {
        ErrorOnce("[Template] " + where + ": \"fields\" must be an object");
        return;
    }
    auto recorded = [&](std::size_t component, bool notify) -> Tape* {
        // The tape returned lives in the override just appended, so it must be finished with
        // before the next call adds another one.
        return record ? &record->overrides.emplace_back(ProtoNode::Override{component, notify, {}}).fields : nullptr;
    };
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (!it->is_object()) {
            ErrorOnce("[Template] " + where + ".fields." + key + ": expected an object");
            continue;
        }
        const auto& comps = go->components();
        if (key == "*") {
            // Every property goes to whichever component declares it (Tiled custom properties).
            std::set<std::string> consumed;
            // The consumed set is shared by the whole loop, so a property counts as unknown only
            // when no component took it. A property that several components declare is set on each
            // of them. Transform is skipped.
            for (std::size_t k = 0; k < comps.size(); ++k) {
                Component* c = comps[k].get();
                if (dynamic_cast<Transform*>(c)) continue;
                JsonReader reader(*this, scope, where + "." + c->TypeName(), recorded(k, false));
                reader.Begin(&*it, &consumed);
                c->Describe(reader);
            }
            // This temporary reader is there for its report alone, made once after the components
            // have been offered the properties.
            JsonReader(*this, scope, where).ReportUnknown(*it, consumed, where);
            continue;
        }
        // Picks the first component whose type name matches; further ones of that type are not
        // reached by this key.
        std::size_t k = 0;
        while (k < comps.size() && key != comps[k]->TypeName()) ++k;
        if (k == comps.size()) {
            ErrorOnce("[Template] " + where + ": no component " + key + " to set fields on");
            continue;
        }
        Component* target = comps[k].get();
        ReadComponent(target, *it, scope, where + "." + key, recorded(k, true));
        // Called once the plain values are in place. References among the fields are still pending
        // here, so OnFieldsChanged cannot rely on them.
        target->OnFieldsChanged();
    }
}

// Drops queued references and events whose target lies in [begin, end). This has to happen before
// that memory is freed or moved, because ResolveReferences writes through the stored pointers. The
// std::less functors give an order even for pointers into unrelated objects, which the plain
// operators do not promise.
void TreeBuilder::ForgetPending(const void* begin, const void* end) {
    auto inside = [&](const void* p) {
        return std::less_equal<const void*>()(begin, p) && std::less<const void*>()(p, end);
    };
    std::erase_if(refs, [&](const PendingRef& r) { return inside(r.ref); });
    std::erase_if(events, [&](const PendingEvent& e) { return inside(e.list); });
}

std::string NameOf(const Json& entry, const std::string& fallback) {
    if (entry.is_object())
        if (auto n = entry.find("name"); n != entry.end() && n->is_string()) return n->get<std::string>();
    return fallback;
}

// Builds an instance of a template, in a scope of its own so that its ids and paths do not mix
// with those of the file using it. Pending references point into the asset, so it must outlive
// ResolveReferences.
GameObject* TreeBuilder::BuildTemplate(const TemplateAsset* asset, Transform* parent) {
    Scope* scope = NewScope(asset->path, false);
    GameObject* go = nullptr;
    if (asset->built) {
        go = BuildAgain(*asset->built, parent, scope);
    } else {
        auto record = std::make_unique<ProtoNode>();
        go = BuildObject(asset->json, parent, scope, NameOf(asset->json, asset->name), record.get());
        // Stored only after success, so a template that failed is built from its JSON again next
        // time.
        if (go) asset->built = std::move(record);
    }
    // Paths are resolved later, against this root; for a nested template that is the instance and
    // not the outer object.
    if (go) scope->roots = {go};
    return go;
}

// Builds one entry and its children. The base comes first, from a template or as an empty object;
// then come the entry's own properties, components, field overrides, children and active flag.
// Returns null when the entry is not an object or its template cannot be built; other mistakes are
// logged and the build goes on.
GameObject* TreeBuilder::BuildObject(const Json& j, Transform* parent, Scope* scope, const std::string& path,
                                     ProtoNode* record) {
    const std::string where = scope->file + ":" + path;
    if (!j.is_object()) {
        ErrorOnce("[Template] " + where + ": an object entry must be a JSON object");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) ErrorOnce("[Template] " + where + ": unknown field '" + it.key() + "'");

    GameObject* go = nullptr;
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            ErrorOnce("[Template] " + where + ": \"template\" must be a name");
            return nullptr;
        }
        std::string name = t->get<std::string>();
        const TemplateAsset* asset = TemplateRef(name).Get();
        if (!asset) {
            ErrorOnce("[Template] " + where + ": unknown template '" + name + "'");
            return nullptr;
        }
        go = BuildTemplate(asset, parent);
        if (!go) return nullptr;
        // The record just names the base asset; what follows is recorded as changes on top of it.
        if (record) record->base = asset;
    } else {
        std::string name = Field(j, "name", "GameObject", where);
        go = World::Get().CreateGameObject(name, parent, true);
        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) ErrorOnce("[Template] " + where + ": \"components\" must be a list");
        }
    }

    if (auto n = j.find("name"); n != j.end() && n->is_string()) go->name = n->get<std::string>();
    if (auto v = j.find("tag"); v != j.end() && v->is_string()) go->tag = v->get<std::string>();
    if (auto v = j.find("layer"); v != j.end()) go->layer = ParseLayer(*v, where);
    Transform* tr = go->transform();
    // Starts from the current position, so an instance without "position" keeps the template's,
    // and {"x": 4} moves it along x alone. A bad value is logged and changes nothing.
    Vector3 p = tr->localPosition();
    if (auto v = j.find("position"); v != j.end() && !JsonToVector3(*v, p))
        ErrorOnce("[Template] " + where + ": bad position");
    tr->SetLocalPosition(p);
    if (auto v = j.find("rotation"); v != j.end()) {
        if (v->is_number()) tr->SetLocalRotation(v->get<float>());
        else ErrorOnce("[Template] " + where + ": bad rotation");
        if (record) record->hasRotation = v->is_number();
    }
    if (auto v = j.find("scale"); v != j.end()) {
        Vector3 s = tr->localScale();
        // A single number scales x and y and leaves z at 1, so 2 gives (2, 2, 1). A two-element
        // array gets the same z, so [2, 3] gives (2, 3, 1). The object form keeps the axes it does
        // not mention.
        if (v->is_number()) s = Vector3(v->get<float>(), v->get<float>(), 1);
        else if (JsonToVector3(*v, s)) {
            if (v->is_array() && v->size() == 2) s.z = 1;
        } else ErrorOnce("[Template] " + where + ": bad scale");
        tr->SetLocalScale(s);
        if (record) record->hasScale = true;
    }
    if (auto v = j.find("id"); v != j.end() && v->is_string()) {
        // Makes the object reachable as "#id" within this scope. A repeated id replaces the
        // earlier one.
        scope->ids[v->get<std::string>()] = go;
        if (record) record->hasId = true, record->id = v->get<std::string>();
    }
    // Taken from the object and not from the JSON, so values inherited from a base template or
    // from defaults are recorded too.
    if (record) {
        record->name = go->name;
        record->tag = go->tag;
        record->layer = go->layer;
        record->position = tr->localPosition();
        record->rotation = tr->localRotation();
        record->scale = tr->localScale();
    }

    // These are added to whatever components a base template has already supplied. An entry with a
    // missing or unknown type is logged and skipped.
    if (auto comps = j.find("components"); comps != j.end() && comps->is_array()) {
        for (auto& entry : *comps) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                ErrorOnce("[Template] " + where + ": a component entry needs a \"type\"");
                continue;
            }
            std::string type = entry["type"].get<std::string>();
            Component* c = go->AddComponent(type);
            if (!c) {
                ErrorOnce("[Template] " + where + ": unknown component type '" + type + "'");
                continue;
            }
            ProtoNode::NewComponent* kept = nullptr;
            if (record) {
                // The pointer is used within this pass of the loop only, as the next emplace_back
                // may move the list. The registry entry is kept in place of the type name.
                kept = &record->components.emplace_back();
                kept->type = ComponentRegistry::Find(type);
            }
            ReadComponent(c, entry, scope, where + "." + type, kept ? &kept->fields : nullptr);
            // "enabled": false authors a component that starts switched off (its Start waits for the switch-on).
            if (auto e = entry.find("enabled"); e != entry.end() && e->is_boolean() && !e->get<bool>()) {
                c->SetEnabled(false);
                if (kept) kept->disabled = true;
            }
        }
    }
    // Comes after the components, so overrides can reach those from the base template and those
    // listed in this entry.
    if (auto f = j.find("fields"); f != j.end()) ApplyOverrides(go, *f, scope, where, record);

    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) {
            ErrorOnce("[Template] " + where + ": \"children\" must be a list");
        } else {
            for (auto& child : *ch) {
                ProtoNode* kept = record ? &record->children.emplace_back() : nullptr;
                // A child that could not be built loses its record too, keeping the recorded
                // children in step with the real ones. The path grows by the child's name for log
                // lines, with "?" for a child without one.
                if (!BuildObject(child, tr, scope, path + "/" + NameOf(child, "?"), kept) && kept)
                    record->children.pop_back();
            }
        }
    }
    if (auto v = j.find("active"); v != j.end()) {
        // Written to the field itself; the tree is activated as a whole after it has been built
        // and linked.
        if (v->is_boolean()) go->activeSelf_ = v->get<bool>();
        else ErrorOnce("[Template] " + where + ": \"active\" must be true or false");
        if (record && v->is_boolean()) record->hasActive = true, record->active = v->get<bool>();
    }
    return go;
}

// Finds the object a reference names. A null result with an empty error means "refers to nothing"
// and is valid, as for null or "". With isExternal set, the target is not in this tree and the
// caller has to look it up in scope->externals. componentIndex tells which component of the wanted
// type is meant, counting from 0.
GameObject* ResolvePath(const Json& value, Scope* scope, int& componentIndex, bool& isExternal, std::string& error) {
    componentIndex = 0;
    isExternal = false;
    if (value.is_null()) return nullptr;
    if (value.is_object()) {
        componentIndex = Field(value, "$c", 0, scope->file);
        if (auto e = value.find("$ext"); e != value.end()) {
            isExternal = true;
            return nullptr;
        }
        // A list of child indices walked down from the root: [1, 0] is the first child of the
        // root's second child, and [] is the root itself. An entry that is not an integer becomes
        // -1 and fails the range test.
        if (auto in = value.find("$in"); in != value.end() && in->is_array() && !scope->roots.empty()) {
            Transform* t = scope->roots[0]->transform();
            for (auto& idx : *in) {
                int i = idx.is_number_integer() ? idx.get<int>() : -1;
                if (i < 0 || i >= t->childCount()) {
                    error = "bad inner path";
                    return nullptr;
                }
                t = t->GetChild(i);
            }
            return t->gameObject();
        }
        // The nested call resets componentIndex to 0 first, so the index comes from the inner
        // value, for example from an "@" suffix.
        if (auto p = value.find("path"); p != value.end()) return ResolvePath(*p, scope, componentIndex, isExternal, error);
        error = "bad reference " + Show(value);
        return nullptr;
    }
    if (!value.is_string()) {
        error = "a reference must be a path or \"#id\"";
        return nullptr;
    }
    // Read in place: a level resolves a few hundred of these.
    std::string_view s = value.get_ref<const std::string&>();
    if (s.empty()) return nullptr;
    if (auto hash = s.find('@'); hash != std::string_view::npos) {  // "Path@2": the third component of that type
        componentIndex = std::atoi(std::string(s.substr(hash + 1)).c_str());
        s = s.substr(0, hash);
    }
    // Ids are looked up in this scope alone, so an id inside a nested template is not visible from
    // the file that uses it.
    if (!s.empty() && s[0] == '#') {
        auto it = scope->ids.find(s.substr(1));
        if (it == scope->ids.end()) {
            error = "no object with id '" + std::string(s.substr(1)) + "'";
            return nullptr;
        }
        return it->second;
    }
    if (scope->roots.empty()) {
        error = "nothing to resolve '" + std::string(s) + "' against";
        return nullptr;
    }
    // In a template or a copy, paths start below the single root, and "." is the root itself.
    if (!scope->sceneStyle) {
        if (s == ".") return scope->roots[0];
        Transform* t = scope->roots[0]->transform()->Find(s);
        if (!t) error = "no object at '" + std::string(s) + "'";
        return t ? t->gameObject() : nullptr;
    }
    // In scene style the first part names a root and the rest is looked up below it: "Town/Gate"
    // looks for "Gate" under a root "Town". Roots may share a name, so the search moves on to the
    // next one when the rest is not found.
    std::size_t slash = s.find('/');
    std::string_view first = s.substr(0, slash);
    for (GameObject* r : scope->roots) {
        if (r->name != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(s.substr(slash + 1))) return t->gameObject();
    }
    error = "no object at '" + std::string(s) + "'";
    return nullptr;
}

namespace {
// Points out at the object or component that value names. Returns true without touching out when
// the value deliberately names nothing.
bool ResolveInto(const Json& value, Scope* scope, const RefKind& kind, RefBase& out, std::string& error) {
    int index = 0;
    bool external = false;
    GameObject* go = ResolvePath(value, scope, index, external, error);
    if (external) {
        std::size_t k = Field(value, "$ext", std::size_t(0), scope->file);
        if (scope->externals && k < scope->externals->size()) {
            const RefBase& src = (*scope->externals)[k];
            // Copies the captured pointer together with its life, so the new reference refers to
            // the same outside object as the original did.
            out.SetBase(src.raw(), src.lifeBase());
            return true;
        }
        error = "bad external reference";
        return false;
    }
    if (!go) return error.empty();
    if (!kind.resolve(go, index, out)) {
        error = "'" + go->name + "' has no component of the referenced type";
        return false;
    }
    return true;
}

// A call's argument: a literal, or {"ref": path} for an object.
EventArg ParseArg(const Json& j, Scope* scope, std::string& error) {
    if (j.is_boolean()) return EventArg::Bool(j.get<bool>());
    int i = 0;
    float f = 0;
    // An integer that Convert refuses is not tried as a float, because the next test accepts float
    // numbers only; it ends up as a bad argument.
    if (j.is_number_integer() && Convert(j, i)) return EventArg::Int(i);
    if (j.is_number_float() && Convert(j, f)) return EventArg::Float(f);
    if (j.is_string()) return EventArg::String(j.get<std::string>());
    if (j.is_object() && j.contains("ref")) {
        RefBase r;
        if (ResolveInto(j["ref"], scope, RefKind::Of<GameObject>(), r, error)) {
            EventArg a;
            a.kind = EventArg::Kind::Object;
            a.object = static_cast<GameObject*>(r.raw());
            return a;
        }
    }
    // Null is a valid way to write "no argument" and gives the empty one without an error.
    if (!j.is_null()) error = "bad argument " + Show(j);
    return {};
}
}  // namespace

// Fills in what building has queued. Call it after the tree is complete and while the JSON, the
// scopes and the components are still alive, as the queues hold pointers to them. A failed
// reference is logged and the rest go on. Both queues end up empty.
void TreeBuilder::ResolveReferences() {
    for (auto& p : refs) {
        std::string error;
        if (!ResolveInto(*p.value, p.scope, *p.kind, *p.ref, error) || !error.empty())
            ErrorOnce("[Template] " + *p.where + ": " + error);
    }
    refs.clear();
    for (auto& e : events) {
        EventCall& call = e.list->calls[e.index];
        const Json& v = *e.value;
        const std::string& where = *e.where;
        if (!v.is_object() || !v.contains("op") || !v["op"].is_string()) {
            ErrorOnce("[Template] " + where + ": a call needs \"target\" and \"op\"");
            continue;
        }
        call.operation = v["op"].get<std::string>();
        std::string error;
        int index = 0;
        bool external = false;
        // A missing "target" is treated like null: the operation is set, the target stays empty
        // and no error is logged.
        const Json target = v.value("target", Json());
        GameObject* go = ResolvePath(target, e.scope, index, external, error);
        // An outside target was captured as the exact object or component, so "component" and
        // "index" are not consulted.
        if (external && e.scope->externals) {
            std::size_t k = Field(target, "$ext", std::size_t(0), where);
            if (k < e.scope->externals->size()) {
                const RefBase& src = (*e.scope->externals)[k];
                Object* o = static_cast<Object*>(src.raw());
                call.target = o;
            }
        } else if (go) {
            std::string comp = Field(v, "component", "", where);
            const int wanted = Field(v, "index", 0, where);
            Object* chosen = nullptr;
            if (!comp.empty()) {
                if (comp == "GameObject") chosen = go;
                int seen = 0;
                for (auto& c : go->components())
                    if (comp == c->TypeName() && seen++ == wanted) {
                        chosen = c.get();
                        break;
                    }
                if (!chosen) error = "'" + go->name + "' has no component " + comp;
            } else {
                // The first component that offers the operation, else the game object itself.
                for (auto& c : go->components())
                    if (EventList::FindOperation(c.get(), call.operation)) {
                        chosen = c.get();
                        break;
                    }
                if (!chosen && EventList::FindOperation(go, call.operation)) chosen = go;
                if (!chosen) error = "'" + go->name + "' offers no operation '" + call.operation + "'";
            }
            call.target = chosen;
        }
        // The argument is read even when no target was found, so the call keeps as much of its
        // content as could be understood.
        if (auto a = v.find("arg"); a != v.end()) call.arg = ParseArg(*a, e.scope, error);
        if (!error.empty()) ErrorOnce("[Template] " + where + ": " + error);
    }
    events.clear();
}

// ---- writing live objects (for copies)

namespace {
// The counterpart of JsonReader: the same Describe methods write a live component into result, in
// the forms the reader accepts. References become index paths inside the copied tree, or numbers
// into externals for what lies outside it. Externals is shared by the writers of one copy, so the
// numbers stay unique across components.
class JsonWriter final : public Describer {
public:
    JsonWriter(const GameObject* root, std::vector<RefBase>& externals) : root_(root), externals_(externals) {}
    Json result = Json::object();

    Mode mode() const override { return Mode::Write; }
    // Must be called before Describe, as Slot writes to the top of the stack. The stack holds the
    // address of result, so the writer must not be moved while in use.
    void Begin() { stack_ = {&result}; }

    void Value(const char* n, bool& v) override { Put(n, v); }
    void Value(const char* n, int& v) override { Put(n, v); }
    void Value(const char* n, float& v) override { Put(n, v); }
    void Value(const char* n, std::string& v) override { Put(n, v); }
    void Value(const char* n, Vector2& v) override { Put(n, Json::array({v.x, v.y})); }
    void Value(const char* n, Vector3& v) override { Put(n, Json::array({v.x, v.y, v.z})); }
    void Value(const char* n, Color& v) override { Put(n, Json::array({v.r, v.g, v.b, v.a})); }
    void EnumValue(const char* n, int& v, const EnumInfo&) override { Put(n, v); }
    void Reference(const char* n, RefBase& ref, const RefKind& kind) override {
        int index = 0;
        GameObject* go = kind.ownerOf(ref, index);
        Put(n, Encode(ref, go, index));
    }
    void Events(const char* n, EventList& events) override {
        Json list = Json::array();
        for (auto& call : events.calls) {
            Json c = Json::object();
            c["op"] = call.operation;
            Object* t = call.target.get();
            GameObject* go = dynamic_cast<GameObject*>(t);
            if (auto* comp = dynamic_cast<Component*>(t)) {
                go = comp->gameObject();
                // Counts the earlier components of the same type, which is how ResolveReferences
                // finds the component again. With three components of types A, B, A, the last one
                // gets index 1.
                int index = 0;
                for (auto& other : go->components()) {
                    if (other.get() == comp) break;
                    if (std::string_view(other->TypeName()) == comp->TypeName()) ++index;
                }
                c["component"] = comp->TypeName();
                c["index"] = index;
            } else if (go) {
                c["component"] = "GameObject";
            }
            // A temporary reference carries the target with its life, so Encode can test it like a
            // stored one. The index passed is 0, because "component" and "index" already say which
            // component is meant.
            RefBase r;
            if (t) r.SetBase(t, t->life());
            c["target"] = Encode(r, go, 0);
            switch (call.arg.kind) {
                case EventArg::Kind::Bool: c["arg"] = call.arg.b; break;
                case EventArg::Kind::Int: c["arg"] = call.arg.i; break;
                case EventArg::Kind::Float: c["arg"] = call.arg.f; break;
                case EventArg::Kind::String: c["arg"] = call.arg.s; break;
                case EventArg::Kind::Object: {
                    Object* o = call.arg.object.get();
                    auto* ogo = dynamic_cast<GameObject*>(o);
                    RefBase orf;
                    if (o) orf.SetBase(o, o->life());
                    // Wrapped in "ref" so that ParseArg can tell an object from a literal.
                    c["arg"] = Json{{"ref", Encode(orf, ogo, 0)}};
                    break;
                }
                case EventArg::Kind::None: break;
            }
            list.push_back(std::move(c));
        }
        Put(n, std::move(list));
    }
    void TemplateValue(const char* n, TemplateRef& t) override { Put(n, t.name); }
    bool BeginStruct(const char* n) override {
        // The slot pointer stays good while the struct is open, because writes then go into the
        // nested object and the parent gains nothing until EndStruct.
        Json* slot = Slot(n, Json::object());
        stack_.push_back(slot);
        return true;
    }
    void EndStruct() override { stack_.pop_back(); }
    // The count is left as the caller passed it, since the live list sets the length.
    bool BeginList(const char* n, std::size_t&) override {
        Json* slot = Slot(n, Json::array());
        stack_.push_back(slot);
        return true;
    }
    void EndList() override { stack_.pop_back(); }

private:
    // Describes a target relative to the copied root. The walk goes upward and collects sibling
    // indices, so they are reversed: child 0 of the root's child 2 is collected as [0, 2] and
    // written as [2, 0]. Running out of parents before meeting the root means the target is
    // outside. A dead or empty reference becomes null.
    Json Encode(const RefBase& ref, GameObject* go, int index) {
        if (!ref.valid() || !go) return nullptr;
        std::vector<int> path;
        const Transform* t = go->transform();
        while (t && t != root_->transform()) {
            path.push_back(t->GetSiblingIndex());
            t = t->parent();
        }
        if (t) {  // inside the copied tree
            std::reverse(path.begin(), path.end());
            return Json{{"$in", path}, {"$c", index}};
        }
        externals_.push_back(ref);
        return Json{{"$ext", externals_.size() - 1}};
    }
    // Mirrors Take: in a list the name is ignored and the value appended, in an object it is
    // stored under the name. Returns the stored value so that a struct or list can be filled in
    // place.
    Json* Slot(const char* n, Json init) {
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(init));
            return &top.back();
        }
        top[n] = std::move(init);
        return &top[n];
    }
    void Put(const char* n, Json v) { Slot(n, std::move(v)); }

    const GameObject* root_;
    std::vector<RefBase>& externals_;
    std::vector<Json*> stack_;
};

// Writes one object and its subtree with the keys BuildObject reads. Components and children
// already marked for destruction are left out of the copy.
Json WriteObject(const GameObject* go, const GameObject* root, std::vector<RefBase>& externals) {
    Json j = Json::object();
    j["name"] = go->name;
    j["tag"] = go->tag;
    j["layer"] = go->layer;
    j["active"] = go->activeSelf();
    Transform* t = go->transform();
    Vector3 p = t->localPosition(), s = t->localScale();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["rotation"] = t->localRotation();
    j["scale"] = Json::array({s.x, s.y, s.z});
    Json comps = Json::array();
    for (auto& c : go->components()) {
        // The Transform is not listed as a component, because its values are written above as
        // position, rotation and scale.
        if (dynamic_cast<Transform*>(c.get()) || c->IsDestroyRequested()) continue;
        JsonWriter w(root, externals);
        w.Begin();
        c->Describe(w);
        // Written after Describe, so the component's type wins over a field that happens to be
        // called "type".
        w.result["type"] = c->TypeName();
        if (!c->enabled()) w.result["$disabled"] = true;
        comps.push_back(std::move(w.result));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* ch : t->children())
        if (!ch->gameObject()->IsDestroyRequested()) children.push_back(WriteObject(ch->gameObject(), root, externals));
    j["children"] = std::move(children);
    return j;
}
}  // namespace

Json WriteTree(const GameObject* root, std::vector<RefBase>& externals) { return WriteObject(root, root, externals); }

}  // namespace detail

// ---- the template library

namespace {
using detail::Json;

// The assets are held by unique_ptr, so their addresses stay fixed as the maps grow. In loaded, a
// null pointer marks a name that failed to load. Outlines are kept apart so that a normal Spawn
// does not pick one up in place of the full template.
struct Library {
    std::map<std::string, std::unique_ptr<TemplateAsset>, std::less<>> loaded;
    std::map<std::string, std::unique_ptr<TemplateAsset>, std::less<>> outlines;  // see SpawnOutline
};
Library& Lib() {
    static Library l;
    return l;
}

// A JSON file under templates/ wins over the registered formats, which are tried in extension
// order. The first file that exists decides: if it cannot be loaded the result is null and no
// other format is tried. The asset's path stays relative, and log lines use it.
std::unique_ptr<TemplateAsset> Load(const std::string& name) {
    namespace fs = std::filesystem;
    auto asset = std::make_unique<TemplateAsset>();
    asset->name = name;
    std::string jsonPath = Assets::Path("templates/" + name + ".json");
    std::error_code ec;
    if (fs::exists(jsonPath, ec)) {
        asset->path = "templates/" + name + ".json";
        if (!detail::ReadJsonFile(jsonPath, asset->json)) return nullptr;
        return asset;
    }
    for (auto& [ext, loader] : detail::Loaders()) {
        std::string path = Assets::Path(name + ext);
        if (fs::exists(path, ec)) {
            asset->path = name + ext;
            if (!loader(path, name, asset->json)) return nullptr;
            return asset;
        }
    }
    Log::Error("[Template] unknown template '" + name + "'");
    return nullptr;
}

// Component entries of a copy carry "$disabled"; read it back after the normal fields.
void ApplyDisabledFlags(GameObject* go, const Json& j) {
    if (auto comps = j.find("components"); comps != j.end() && comps->is_array()) {
        // Counts components other than the Transform, to match the list WriteObject wrote.
        std::size_t i = 0;
        for (auto& c : go->components()) {
            if (dynamic_cast<Transform*>(c.get())) continue;
            if (i < comps->size() && detail::Field((*comps)[i], "$disabled", false, "a copy")) c->SetEnabled(false);
            ++i;
        }
    }
    if (auto ch = j.find("children"); ch != j.end() && ch->is_array()) {
        // Children are paired with their JSON by position, and the loop stops at the shorter of
        // the two.
        for (std::size_t k = 0; k < ch->size() && k < go->transform()->children().size(); ++k)
            ApplyDisabledFlags(go->transform()->GetChild(static_cast<int>(k))->gameObject(), (*ch)[k]);
    }
}

// Removes the flag throughout the tree before building. ReadComponent exempts just "type" and
// "enabled", so the flag would be logged as an unknown field.
void StripDisabled(Json& j) {
    if (auto comps = j.find("components"); comps != j.end())
        for (auto& c : *comps) c.erase("$disabled");
    if (auto ch = j.find("children"); ch != j.end())
        for (auto& c : *ch) StripDisabled(c);
}
}  // namespace

// Loads the template on first use and keeps the result, even a null one, so a missing template is
// searched for and logged once until ClearCache. The pointer is good until then.
const TemplateAsset* TemplateRef::Get() const {
    if (name.empty()) return nullptr;
    auto& lib = Lib().loaded;
    auto it = lib.find(name);
    if (it != lib.end()) return it->second.get();
    auto [pos, inserted] = lib.emplace(name, Load(name));
    return pos->second.get();
}

namespace Templates {
// Answers by loading the template, so the first call can read files and logs an error for an
// unknown name.
bool Exists(std::string_view name) { return TemplateRef(std::string(name)).Get() != nullptr; }
// Frees the assets with their JSON and build records. Pointers obtained from TemplateRef::Get
// before this are invalid afterwards.
void ClearCache() {
    Lib().loaded.clear();
    Lib().outlines.clear();
}
}  // namespace Templates

namespace {
// The order matters: build, link, place, then activate. A null position keeps the placement
// authored in the template, and rotation is then ignored.
GameObject* SpawnAsset(const TemplateAsset* asset, Transform* parent, const Vector3* position, float rotation) {
    detail::TreeBuilder builder;
    GameObject* root = builder.BuildTemplate(asset, parent);
    if (!root) return nullptr;
    builder.ResolveReferences();
    if (position) {
        root->transform()->SetLocalPosition(*position);
        root->transform()->SetLocalRotation(rotation);
    }
    World::Get().ActivateTree(root);
    return root;
}
}  // namespace

GameObject* Spawn(const TemplateRef& t, Vector3 position, float rotation, Transform* parent) {
    const TemplateAsset* asset = t.Get();
    if (!asset) return nullptr;
    // A world position under a parent: convert before the tree wakes up.
    Vector3 local = parent ? parent->InverseTransformPoint(position) : position;
    // Subtracting the parent's rotation makes the result come out as asked: 90 under a parent
    // turned by 30 is stored as 60.
    float localRot = parent ? rotation - parent->rotation() : rotation;
    return SpawnAsset(asset, parent, &local, localRot);
}

// Keeps the template's own position and rotation, which are then relative to the parent.
GameObject* Spawn(const TemplateRef& t, Transform* parent) {
    const TemplateAsset* asset = t.Get();
    if (!asset) return nullptr;
    return SpawnAsset(asset, parent, nullptr, 0);
}

namespace Templates {
// Spawns from the outline loader of the template's format when there is one. A template already
// loaded in full is used as it is, and one with a JSON file, or without an outline loader, goes
// through the normal Spawn.
GameObject* SpawnOutline(const TemplateRef& t, Transform* parent) {
    if (t.empty()) return nullptr;
    // A null entry is an earlier failed load, so this returns null without trying the files again.
    if (auto it = Lib().loaded.find(t.name); it != Lib().loaded.end()) return it->second ? SpawnAsset(it->second.get(), parent, nullptr, 0) : nullptr;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(Assets::Path("templates/" + t.name + ".json"), ec))
        for (auto& [ext, loader] : detail::OutlineLoaders()) {
            std::string path = Assets::Path(t.name + ext);
            if (!fs::exists(path, ec)) continue;
            // Kept like a loaded template: what is spawned from it may point into it.
            auto& kept = Lib().outlines[t.name];
            if (!kept) {
                kept = std::make_unique<TemplateAsset>();
                kept->name = t.name;
                kept->path = t.name + ext;
                if (!loader(path, t.name, kept->json)) {
                    // Dropping the entry lets a later call try again. It also destroys what kept
                    // refers to, so the function has to return straight away.
                    Lib().outlines.erase(t.name);
                    return nullptr;
                }
            }
            return SpawnAsset(kept.get(), parent, nullptr, 0);
        }
    return Spawn(t, parent);
}
}  // namespace Templates

namespace {
// Copies a live tree by writing it to JSON and building that. Two versions of the JSON are needed:
// clean is what gets built, while j still has the "$disabled" flags.
GameObject* Copy(const GameObject* original, Transform* parent, const Vector3* position, float rotation) {
    if (!original) return nullptr;
    std::vector<RefBase> externals;
    Json j = detail::WriteTree(original, externals);
    Json clean = j;
    StripDisabled(clean);
    detail::TreeBuilder builder;
    detail::Scope* scope = builder.NewScope("copy of " + original->name, false);
    // The scope holds a pointer to this local list, and the pending references point into clean,
    // so both have to live until ResolveReferences is done.
    scope->externals = &externals;
    GameObject* root = builder.BuildObject(clean, parent, scope, original->name);
    if (!root) return nullptr;
    scope->roots = {root};
    builder.ResolveReferences();
    // Runs before activation, so a component that was switched off in the original is already off
    // when its copy wakes.
    ApplyDisabledFlags(root, j);
    // Only the root gets the suffix; the children keep their names.
    root->name = original->name + "(Clone)";
    if (position) {
        root->transform()->SetLocalPosition(*position);
        root->transform()->SetLocalRotation(rotation);
    }
    World::Get().ActivateTree(root);
    return root;
}
}  // namespace

// Takes a world position and rotation and converts them to the parent's space, as Spawn does.
GameObject* Instantiate(const GameObject* original, Vector3 position, float rotation, Transform* parent) {
    Vector3 local = parent ? parent->InverseTransformPoint(position) : position;
    float localRot = parent ? rotation - parent->rotation() : rotation;
    return Copy(original, parent, &local, localRot);
}

// Without a position, the copy keeps the original's local placement under the new parent.
GameObject* Instantiate(const GameObject* original, Transform* parent) { return Copy(original, parent, nullptr, 0); }

}  // namespace engine
