#pragma once
// Field codecs for OperationCall ({target, operation, argument}, or the text "Path:Operation") and TriggerName (a
// text). Included by the source files that describe types with such fields.
#include "engine/assets/Binding.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

template <>
struct FieldCodec<OperationCall> {
    static constexpr FieldKind kKind = FieldKind::Operation;
    static std::string Detail() { return "OperationCall"; }
    static void Read(OperationCall& out, const Json& v, LoadContext& c);
    static void Write(const OperationCall& in, Json& out);
};

template <>
struct FieldCodec<TriggerName> {
    static constexpr FieldKind kKind = FieldKind::Trigger;
    static std::string Detail() { return {}; }
    static void Read(TriggerName& out, const Json& v, LoadContext& c);
    static void Write(const TriggerName& in, Json& out) { out = in.name; }
};

}  // namespace engine
