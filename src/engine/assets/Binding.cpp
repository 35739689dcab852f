/*
 * Connects data to behaviour: an operation call names an object and an operation, and a trigger
 * name must exist on its own object. Reading happens in two steps: the codecs take the text at
 * once, then a deferred step resolves it against the template's objects and reports bad names
 * under the field's key. Only that second step fills in the component and operation info that
 * Invoke needs. Trigger names come from sources that other modules add to one process-wide list.
 */
#include "engine/assets/Binding.h"

#include "engine/assets/BindingCodecs.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Bindings::TriggerSource>& Sources() {
    static std::vector<Bindings::TriggerSource> sources;
    return sources;
}
}  // namespace

void OperationCall::Invoke() const {
    Component* target = component.Get();
    // Does nothing when the component is gone or the call was never resolved. An operation without
    // a written argument receives null.
    if (!target || !info) return;
    info->call(target, argument.get());
}

// The first component in order that has the operation wins, and components being destroyed are
// skipped. When none matches, info is left untouched.
Component* Bindings::FindOperation(const Entity& target, std::string_view operation, const OperationInfo** info) {
    for (const auto& component : target.Components()) {
        if (component->IsDestroying()) continue;
        if (const OperationInfo* found = component->Type().FindOperation(operation)) {
            if (info) *info = found;
            return component.get();
        }
    }
    return nullptr;
}

void Bindings::AddTriggerSource(TriggerSource source) { Sources().push_back(std::move(source)); }

bool Bindings::TriggersOf(const Entity& object, std::vector<std::string>& triggers) {
    bool any = false;
    // The source is called before any is tested, so every source adds its triggers even after one
    // has answered true.
    for (const auto& source : Sources()) any = source(object, triggers) || any;
    return any;
}

void FieldCodec<OperationCall>::Read(OperationCall& out, const Json& v, LoadContext& c) {
    out = OperationCall();
    if (v.is_string()) {
        // The short form "Path:Operation", or "Operation" on the root.
        std::string text = v.get<std::string>();
        // Splits at the last colon: "Panel/Icon:Show" gives target "Panel/Icon" and operation
        // "Show", and an earlier colon stays in the path.
        size_t colon = text.rfind(':');
        if (colon != std::string::npos) {
            out.target = text.substr(0, colon);
            out.operation = text.substr(colon + 1);
        } else {
            out.operation = text;
        }
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() != "target" && it.key() != "operation" && it.key() != "argument") {
                std::string where = c.where;
                // The key is added to the location for this message only, then taken off again.
                c.where += "." + it.key();
                c.Fail("unknown key of an operation call (target, operation, argument)");
                c.where = where;
            }
        }
        if (auto t = v.find("target"); t != v.end()) {
            if (!t->is_string()) detail::BadValue(c, "the path of an object in this template", *t);
            out.target = t->get<std::string>();
        }
        auto op = v.find("operation");
        if (op == v.end() || !op->is_string()) {
            c.where += ".operation";
            c.Fail("an operation call needs the name of an operation");
        }
        out.operation = op->get<std::string>();
        // A null argument counts as none, so argument stays empty.
        if (auto a = v.find("argument"); a != v.end() && !a->is_null()) out.argument = std::make_shared<Json>(*a);
    } else {
        detail::BadValue(c, "{target, operation} or \"Path:Operation\"", v);
    }
    std::string where = c.where;
    Entity* owner = c.Owner();
    // Holds out and the context by reference, so the OperationCall must stay at the same address
    // until the deferred work has run. The location is copied because c.where will have moved on
    // by then.
    c.Defer([&out, &c, where, owner] {
        Entity* target = detail::ResolvePath(c, out.target, owner);
        if (!target) {
            c.where = where + ".target";
            c.Fail(c.Root() ? "no object \"" + detail::WrittenPath(out.target) + "\" in this template"
                            : "an operation call needs a template to look in");
            return;
        }
        const OperationInfo* info = nullptr;
        Component* component = Bindings::FindOperation(*target, out.operation, &info);
        c.where = where + ".operation";
        if (!component) {
            c.Fail("no operation \"" + out.operation + "\" on " + target->Name());
            return;
        }
        // Here the kind Json marks an operation that takes no argument, so a written one is
        // refused.
        if (info->argument == FieldKind::Json && out.argument) {
            c.where = where + ".argument";
            c.Fail("operation \"" + out.operation + "\" takes no argument");
            return;
        }
        c.where = where;
        // Set only after every check has passed, so a failed call stays unresolved and Invoke
        // ignores it.
        out.component = component;
        out.info = info;
    });
}

void FieldCodec<OperationCall>::Write(const OperationCall& in, Json& out) {
    out = Json::object();
    out["target"] = in.target;
    out["operation"] = in.operation;
    if (in.argument) out["argument"] = *in.argument;
}

void FieldCodec<TriggerName>::Read(TriggerName& out, const Json& v, LoadContext& c) {
    if (v.is_null()) {
        out.name.clear();
        return;
    }
    if (!v.is_string()) detail::BadValue(c, "the name of a trigger", v);
    out.name = v.get<std::string>();
    Entity* owner = c.Owner();
    // An empty name means no trigger, and without an owner there is nothing to check against; the
    // name is kept unchecked.
    if (out.name.empty() || !owner) return;
    std::string where = c.where;
    std::string name = out.name;
    // Copies the name, so unlike the operation call it does not depend on the field staying in
    // place. An object no source recognises gets a different message from one that lacks this
    // trigger.
    c.Defer([owner, name, where, &c] {
        std::vector<std::string> triggers;
        c.where = where;
        if (!Bindings::TriggersOf(*owner, triggers)) {
            c.Fail(owner->Name() + " has no animator for trigger \"" + name + "\"");
            return;
        }
        if (std::find(triggers.begin(), triggers.end(), name) == triggers.end()) {
            c.Fail("no trigger \"" + name + "\" on " + owner->Name());
        }
    });
}

}  // namespace engine
