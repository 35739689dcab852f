#pragma once
// Reading an action slot from a record: `{type: ActionClass, field: value, ...}` makes a new action of that class
// with its fields; null is an empty slot. Included by the source files that describe action lists, beside
// TypeBuilder.h.
#include "engine/core/TypeBuilder.h"
#include "game/cutscenes/ICutsceneAction.h"

template <>
struct engine::FieldCodec<CutsceneActionHolder> {
    static constexpr FieldKind kKind = FieldKind::Json;
    static std::string Detail() { return "ICutsceneAction"; }
    static void Read(CutsceneActionHolder& out, const Json& v, LoadContext& c);
    static void Write(const CutsceneActionHolder& in, Json& out);
};
