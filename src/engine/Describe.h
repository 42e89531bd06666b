// Describe: a component declares its authored fields and its callable operations once.
//
//   void Lever::Describe(engine::Describer& d) {
//       Interactable::Describe(d);
//       d.Field("isShutdown", isShutdown);
//       d.Field("targets", targets);          // EventList
//       d.Field("gate", gate);                // Ref<Gate>: a path inside the same file, or "#id"
//       d.Op("OnSwitch", &Lever::OnSwitch);   // callable from event lists
//   }
//
// The same declaration serves template and scene loading, copying of live objects, Tiled properties and
// event-list operations.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Enum.h"
#include "engine/EventList.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Template.h"

namespace engine {

// How a Ref<T> field finds its target on a game object, and back.
struct RefKind {
    const char* typeName;
    // Points `out` at the index-th T on `go` (or `go` itself for T = GameObject); false when there is none.
    bool (*resolve)(GameObject* go, int index, RefBase& out);
    // The game object the reference points into, and which of its T it is.
    GameObject* (*ownerOf)(const RefBase& ref, int& index);

    template <class T>
    static const RefKind& Of();
};

// An enumeration field: the value as int plus its name table when it has one.
struct EnumInfo {
    bool (*parse)(std::string_view name, int& out) = nullptr;
    std::string (*name)(int value) = nullptr;
};

struct OpInfo {
    std::string name;
    EventArg::Kind arg = EventArg::Kind::None;
    std::function<void(Object* target, const EventArg& arg)> invoke;
};

class Describer {
public:
    enum class Mode { Read, Write, Collect };
    virtual ~Describer() = default;
    virtual Mode mode() const = 0;
    bool reading() const { return mode() == Mode::Read; }

    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vector2& v) = 0;
    virtual void Value(const char* name, Vector3& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void EnumValue(const char* name, int& v, const EnumInfo& info) = 0;
    virtual void Reference(const char* name, RefBase& ref, const RefKind& kind) = 0;
    virtual void Events(const char* name, EventList& events) = 0;
    virtual void TemplateValue(const char* name, TemplateRef& t) = 0;
    // A nested record; false when it is absent (reading), and then EndStruct is not called.
    virtual bool BeginStruct(const char* name) = 0;
    virtual void EndStruct() = 0;
    // A list; reading sets `count`, writing uses it. List elements are visited with a null name.
    virtual bool BeginList(const char* name, std::size_t& count) = 0;
    virtual void EndList() = 0;
    virtual void Operation(const OpInfo&) {}
    // Whole numbers authored as one comma-separated text ("0,0,12,3", a Tiled layer's cells). Reading replaces
    // `v` when the text is there and not empty (what is not a whole number counts as 0); writing leaves it out,
    // the numbers being written as their own list. A reader that keeps what it read keeps the numbers.
    virtual void IntsText(const char* name, std::vector<int>& v);
    // Reading shrinks a list: the bytes [begin, end) of its removed elements are about to go. A reader that holds
    // on to fields inside them (references resolved later) lets go of those.
    virtual void Forget(const void* /*begin*/, const void* /*end*/) {}

    template <class T>
    void Field(const char* name, T& v);

    template <class C>
    void Op(const char* name, void (C::*f)());
    template <class C, class A>
    void Op(const char* name, void (C::*f)(A));
};

// Customisation point for other value types: define `void DescribeField(Describer&, const char*, T&)`
// next to the type (found by argument-dependent lookup).
template <class T>
concept HasDescribeField = requires(Describer& d, const char* n, T& v) { DescribeField(d, n, v); };
template <class T>
concept HasDescribeMember = requires(Describer& d, T& v) { v.Describe(d); };

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
void Describer::Field(const char* name, T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                  std::is_same_v<T, Color>) {
        Value(name, v);
    } else if constexpr (std::is_enum_v<T>) {
        EnumInfo info;
        if constexpr (NamedEnum<T>) {
            info.parse = [](std::string_view n, int& out) {
                auto e = EnumParse<T>(n);
                if (e) out = static_cast<int>(*e);
                return e.has_value();
            };
            info.name = [](int value) { return EnumName(static_cast<T>(value)); };
        }
        int i = static_cast<int>(v);
        EnumValue(name, i, info);
        v = static_cast<T>(i);
    } else if constexpr (IsRef<T>::value) {
        Reference(name, v, RefKind::Of<typename T::element_type>());
    } else if constexpr (std::is_same_v<T, EventList>) {
        Events(name, v);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        TemplateValue(name, v);
    } else if constexpr (IsStdVector<T>::value) {
        std::size_t count = v.size();
        if (!BeginList(name, count)) return;
        if (reading()) {
            if constexpr (!std::is_same_v<typename T::value_type, bool>)
                if (count < v.size()) Forget(v.data() + count, v.data() + v.size());
            v.resize(count);
        }
        for (std::size_t i = 0; i < count && i < v.size(); ++i) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = v[i];
                Field(nullptr, b);
                v[i] = b;
            } else {
                Field(nullptr, v[i]);
            }
        }
        EndList();
    } else if constexpr (HasDescribeField<T>) {
        DescribeField(*this, name, v);
    } else if constexpr (HasDescribeMember<T>) {
        if (!BeginStruct(name)) return;
        v.Describe(*this);
        EndStruct();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be described");
    }
}

namespace detail {
template <class A>
constexpr EventArg::Kind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return EventArg::Kind::Bool;
    else if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>) return EventArg::Kind::Int;
    else if constexpr (std::is_same_v<D, float>) return EventArg::Kind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return EventArg::Kind::String;
    else if constexpr (std::is_pointer_v<D>) return EventArg::Kind::Object;
    else static_assert(sizeof(A) == 0, "unsupported event argument type");
}
template <class A>
std::decay_t<A> ArgValue(const EventArg& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return a.AsBool();
    else if constexpr (std::is_same_v<D, int>) return a.AsInt();
    else if constexpr (std::is_enum_v<D>) return static_cast<D>(a.AsInt());
    else if constexpr (std::is_same_v<D, float>) return a.AsFloat();
    else if constexpr (std::is_same_v<D, std::string>) return a.AsString();
    else return dynamic_cast<D>(a.AsObject());
}
}  // namespace detail

template <class C>
void Describer::Op(const char* name, void (C::*f)()) {
    if (mode() != Mode::Collect) return;
    Operation(OpInfo{name, EventArg::Kind::None, [f](Object* target, const EventArg&) {
                         if (auto* c = dynamic_cast<C*>(target)) (c->*f)();
                     }});
}

template <class C, class A>
void Describer::Op(const char* name, void (C::*f)(A)) {
    if (mode() != Mode::Collect) return;
    Operation(OpInfo{name, detail::ArgKindOf<A>(), [f](Object* target, const EventArg& arg) {
                         if (auto* c = dynamic_cast<C*>(target)) (c->*f)(detail::ArgValue<A>(arg));
                     }});
}

template <class T>
const RefKind& RefKind::Of() {
    static const RefKind kind{
        typeid(T).name(),
        [](GameObject* go, int index, RefBase& out) -> bool {
            if (!go) return false;
            if constexpr (std::is_same_v<T, GameObject>) {
                out.SetBase(go, go->life());
                return true;
            } else {
                auto all = go->GetComponents<T>();
                if (index < 0 || index >= static_cast<int>(all.size())) return false;
                T* t = all[index];
                const Object* o = t;
                out.SetBase(t, o->life());
                return true;
            }
        },
        [](const RefBase& ref, int& index) -> GameObject* {
            index = 0;
            T* t = static_cast<T*>(ref.raw());
            if (!t) return nullptr;
            if constexpr (std::is_same_v<T, GameObject>) {
                return t;
            } else {
                GameObject* go = t->gameObject();
                auto all = go->GetComponents<T>();
                for (std::size_t i = 0; i < all.size(); ++i)
                    if (all[i] == t) index = static_cast<int>(i);
                return go;
            }
        }};
    return kind;
}

// ---- component types by name

using ComponentFactory = std::unique_ptr<Component> (*)();

struct ComponentType {
    std::string name;
    ComponentFactory create = nullptr;
    std::vector<OpInfo> ops;  // collected once from Describe
    bool opsCollected = false;
    const OpInfo* FindOp(std::string_view op) const;
};

class ComponentRegistry {
public:
    static void Register(const char* name, ComponentFactory factory);
    static const ComponentType* Find(std::string_view name);
    // The type's operations, collected from Describe on first use.
    static const OpInfo* FindOp(std::string_view typeName, std::string_view op);
    static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        ComponentRegistry::Register(name, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
};

}  // namespace engine

// In the class body: gives the component its registered type name.
#define BRAZIER_COMPONENT(T) \
public:                       \
    static constexpr const char* StaticTypeName() { return #T; } \
    const char* TypeName() const override { return #T; }

// In one .cpp file per component type: makes it creatable by name from templates and scenes.
#define BRAZIER_REGISTER_COMPONENT(T) \
    static const ::engine::ComponentRegistrar<T> brazierRegistrar_##T{#T};
