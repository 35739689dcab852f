#pragma once
// Run-time type information for components, assets and plain records: a name, a base, a factory, the fields a
// template may set and the operations that animations, buttons and timelines may call by name. Each class describes
// itself in one place (its Describe function) and is registered explicitly at start-up.
#include "engine/core/Json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Entity;
class TypeInfo;

// What reading a template or record needs besides the JSON: where references point, and where errors go.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object a relative reference such as "Panel/Close" starts from; null outside templates.
    virtual Entity* Root() const { return nullptr; }
    // The object whose component is being read; null outside templates. Trigger names are checked against it.
    virtual Entity* Owner() const { return nullptr; }
    // Runs after the whole template exists, so that references to later siblings resolve.
    virtual void Defer(std::function<void()> fixup) { fixup(); }
    virtual void Fail(const std::string& message);
    std::string where;  // the file and key being read, for messages
};

// The kinds the content build checks a value against.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector,
    Color,
    Enum,
    Reference,
    Asset,
    Sprite,
    Sound,
    List,
    Record,
    Curve,
    Json,
    Operation,  // a call of a component's operation by name
    Trigger     // the name of an animator trigger
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    // The enum, record, component or asset type a value must name, or the element of a list.
    std::string detail;
    std::function<void(void* object, const Json& value, LoadContext& context)> read;
    std::function<void(const void* object, Json& out)> write;
};

// A value that animations and timelines drive by name: a float, a vector (2 to 4 parts), a colour or a bool,
// moved through a vec4 so one curve binding serves them all.
struct PropertyInfo {
    enum class Kind { Float, Vector2, Vector3, Color, Bool } kind = Kind::Float;
    std::string name;
    std::function<void(const void* object, float out[4])> get;
    std::function<void(void* object, const float in[4])> set;
};

struct OperationInfo {
    std::string name;
    // Called with the argument of the event or button binding (null when there is none).
    std::function<void(void* object, const Json* argument)> call;
    FieldKind argument = FieldKind::Json;  // Json means "no argument"
};

class TypeInfo {
public:
    using Factory = std::function<void*()>;
    enum Callback : uint32_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}

    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    bool IsA(const TypeInfo& other) const {
        for (auto* t = this; t; t = t->base_) {
            if (t == &other) return true;
        }
        return false;
    }
    // Creates an instance; null for abstract types.
    void* Create() const { return factory_ ? factory_() : nullptr; }
    bool IsAbstract() const { return !factory_; }
    uint32_t Callbacks() const { return callbacks_; }

    // Own fields and operations first, then the base's: a derived class may shadow a base field.
    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    const PropertyInfo* FindProperty(std::string_view name) const;
    void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
    void ForEachOperation(const std::function<void(const OperationInfo&)>& visit) const;

    // Reads every field present in `value` (an object); unknown names fail through the context.
    void ReadFields(void* object, const Json& value, LoadContext& context) const;

    // Set while the type is built (TypeBuilder) and never after.
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<PropertyInfo> properties;
    Factory factory_;
    uint32_t callbacks_ = 0;
    // Serialisation of the whole object, for plain records written to JSON.
    void Write(const void* object, Json& out) const;

private:
    std::string name_;
    const TypeInfo* base_;
};

// Enum names for fields and records. Registered once per enum type.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int value) const;
    const int* ValueOf(std::string_view valueName) const;
};

// Every registered type and enum, by name. Registration is explicit (see each module's Register function).
class TypeRegistry {
public:
    static void Add(const TypeInfo& type);
    static void AddEnum(const EnumInfo& info);
    static const TypeInfo* Find(std::string_view name);
    static const EnumInfo* FindEnum(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
    static const std::vector<const EnumInfo*>& AllEnums();
    // Describes every type and enum, for the content build.
    static Json Schema();
};

}  // namespace engine

// Declares a described class. In the header, inside the class: TILVARO_TYPE(Name, Base). In the source file:
// TILVARO_DEFINE_TYPE(Name) followed by the body of `void Name::Describe(engine::TypeBuilder<Name>& t)`.
#define TILVARO_TYPE(Name, BaseName)                                         \
public:                                                                      \
    using Base = BaseName;                                                   \
    [[maybe_unused]] static constexpr const char* kTypeName = #Name;         \
    static const ::engine::TypeInfo& StaticType();                           \
    const ::engine::TypeInfo& Type() const override { return StaticType(); } \
    static void Describe(::engine::TypeBuilder<Name>& t);                    \
                                                                             \
private:

// The root of a family of described classes (Component, Asset).
#define TILVARO_ROOT_TYPE(Name)                                             \
public:                                                                     \
    using Base = void;                                                      \
    [[maybe_unused]] static constexpr const char* kTypeName = #Name;        \
    static const ::engine::TypeInfo& StaticType();                          \
    virtual const ::engine::TypeInfo& Type() const { return StaticType(); } \
    static void Describe(::engine::TypeBuilder<Name>& t);                   \
                                                                            \
private:

// The same for plain records, which have no virtual Type().
#define TILVARO_RECORD(Name)                              \
public:                                                   \
    static const ::engine::TypeInfo& StaticType();        \
    static void Describe(::engine::TypeBuilder<Name>& t); \
                                                          \
private:

namespace engine {
template <typename T>
class TypeBuilder;
}
