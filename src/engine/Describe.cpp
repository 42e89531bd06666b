/*
 * Keeps the table of component types by name and finds the operations that event lists may call on
 * them. Registration stores only a name and a factory. The first FindOp for a type creates a
 * throwaway instance and runs its Describe with a collector that ignores fields and records
 * operations.
 */
#include "engine/Describe.h"

#include <map>

#include "engine/Log.h"
#include "engine/Tilemap.h"

namespace engine {
namespace {
struct TypeTable {
    std::map<std::string, ComponentType, std::less<>> types;
};
// A function-local static, because registrars in other source files run during static
// initialisation, in no fixed order between files.
TypeTable& Table() {
    static TypeTable t;
    return t;
}

// Collects the operations a component type declares in Describe.
class OpCollector final : public Describer {
public:
    explicit OpCollector(std::vector<OpInfo>& ops) : ops_(ops) {}
    Mode mode() const override { return Mode::Collect; }
    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, Vector2&) override {}
    void Value(const char*, Vector3&) override {}
    void Value(const char*, Color&) override {}
    void EnumValue(const char*, int&, const EnumInfo&) override {}
    void Reference(const char*, RefBase&, const RefKind&) override {}
    void Events(const char*, EventList&) override {}
    void TemplateValue(const char*, TemplateRef&) override {}
    // False makes Field skip the nested record; BeginList does the same for lists, so the instance
    // being described keeps its contents.
    bool BeginStruct(const char*) override { return false; }
    void EndStruct() override {}
    bool BeginList(const char*, std::size_t&) override { return false; }
    void EndList() override {}
    void Operation(const OpInfo& op) override {
        // A derived class may redeclare an operation of its base; the last declaration wins.
        for (auto& o : ops_)
            if (o.name == op.name) {
                o = op;
                return;
            }
        ops_.push_back(op);
    }

private:
    std::vector<OpInfo>& ops_;
};
}  // namespace

void Describer::IntsText(const char* name, std::vector<int>& v) {
    if (!reading()) return;
    std::string text;
    Value(name, text);
    // The text stays empty when the reader finds no such value, and then the present numbers are
    // kept.
    if (!text.empty()) v = Tilemap::UnpackTiles(text);
}

const OpInfo* ComponentType::FindOp(std::string_view op) const {
    for (auto& o : ops)
        if (o.name == op) return &o;
    return nullptr;
}

void ComponentRegistry::Register(const char* name, ComponentFactory factory) {
    auto& t = Table().types[name];
    t.name = name;
    t.create = factory;
}

// Does not collect operations: ops stays empty until FindOp has been called for the type. The
// pointer stays valid as more types register, since map nodes do not move.
const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& types = Table().types;
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

const OpInfo* ComponentRegistry::FindOp(std::string_view typeName, std::string_view op) {
    auto& types = Table().types;
    auto it = types.find(typeName);
    if (it == types.end()) return nullptr;
    ComponentType& t = it->second;
    if (!t.opsCollected) {
        // Set before Describe runs, so a nested lookup of the same type does not start a second
        // collection.
        t.opsCollected = true;
        // Needed only while collecting: the recorded operations hold member function pointers and
        // get their target at each call.
        auto probe = t.create();
        OpCollector collector(t.ops);
        probe->Describe(collector);
    }
    return t.FindOp(op);
}

// Sorted by name, as the map keeps them, whatever the order of registration.
std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, t] : Table().types) out.push_back(name);
    return out;
}

}  // namespace engine
