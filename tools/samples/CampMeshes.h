#pragma once
// The camp the engine's samples draw, built in code from mesh primitives: a pine, the van and the camp furniture.
// Each adds its parts to a builder under its current transform.
#include "engine/core/Color.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace samples {

using engine::Color;
using engine::MeshBuilder;

// A trunk and three lathed tiers of needles, `variant` picking one of two greens.
inline void AppendPine(MeshBuilder& b, glm::vec3 at, float scale, int variant) {
    b.PushTransform(glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(scale)));
    b.SetColor(Color::Hex(0x8A5A3B))
        .PushTransform(glm::translate(glm::mat4(1), {0, 0.6f, 0}))
        .Cylinder(0.25f, 1.2f, 10)
        .PopTransform();
    const glm::vec2 cone[] = {{0, 1.0f},    {1.6f, 1.2f}, {1.45f, 1.5f}, {0.9f, 2.8f},
                              {1.2f, 3.0f}, {0.5f, 4.3f}, {0.75f, 4.5f}, {0, 5.8f}};
    b.SetColor(Color::Hex(variant % 2 ? 0x4DB848 : 0x3FA45A)).Lathe(cone, 14);
    b.PopTransform();
}

// A bevelled body with a cream roof and cab, windows, a bumper and four wheels (tyre torus, hub cylinder).
inline void AppendVan(MeshBuilder& b) {
    b.SetColor(Color::Hex(0x2FB5B0))
        .PushTransform(glm::translate(glm::mat4(1), {0, 1.45f, 0}))
        .Box({4.6f, 1.7f, 2.2f}, 0.25f, 3)
        .PopTransform();
    b.SetColor(Color::Hex(0xFFFBF0))
        .PushTransform(glm::translate(glm::mat4(1), {0, 2.45f, 0}))
        .Box({4.7f, 0.45f, 2.3f}, 0.2f, 3)
        .PopTransform();
    b.SetColor(Color::Hex(0xFFEBC8))
        .PushTransform(glm::translate(glm::mat4(1), {2.75f, 1.55f, 0}))
        .Box({1.3f, 1.9f, 2.1f}, 0.35f, 3)
        .PopTransform();
    b.SetColor(Color::Hex(0x7CC4FF));
    for (float z : {-1.12f, 1.12f}) {
        for (float x : {-1.4f, 0.0f}) {
            b.PushTransform(glm::translate(glm::mat4(1), {x, 1.75f, z})).Box({1.0f, 0.6f, 0.08f}, 0.04f).PopTransform();
        }
    }
    b.PushTransform(glm::translate(glm::mat4(1), {3.4f, 1.95f, 0})).Box({0.08f, 0.7f, 1.7f}, 0.04f).PopTransform();
    b.SetColor(Color::Hex(0xD9D9D9))
        .PushTransform(glm::translate(glm::mat4(1), {3.45f, 0.75f, 0}))
        .Box({0.25f, 0.25f, 2.3f}, 0.1f)
        .PopTransform();
    for (float x : {-1.5f, 2.3f}) {
        for (float z : {-1.1f, 1.1f}) {
            glm::mat4 wheel =
                glm::rotate(glm::translate(glm::mat4(1), {x, 0.55f, z}), glm::half_pi<float>(), {1, 0, 0});
            b.PushTransform(wheel);
            b.SetColor(Color::Hex(0x33304A)).Torus(0.38f, 0.18f, 24, 12);
            b.SetColor(Color::Hex(0xFFFBF0)).Cylinder(0.3f, 0.3f, 20, 0.06f);
            b.PopTransform();
        }
    }
}

// A round wooden table on one leg.
inline void AppendTable(MeshBuilder& b) {
    b.SetColor(Color::Hex(0xD99A5B))
        .PushTransform(glm::translate(glm::mat4(1), {0, 0.8f, 0}))
        .Cylinder(1.0f, 0.12f, 32, 0.05f)
        .PopTransform();
    b.PushTransform(glm::translate(glm::mat4(1), {0, 0.4f, 0})).Cylinder(0.1f, 0.8f, 10).PopTransform();
}

// A blue cool box with a white lid.
inline void AppendCoolBox(MeshBuilder& b) {
    b.SetColor(Color::Hex(0x2F8BEB))
        .PushTransform(glm::translate(glm::mat4(1), {0, 0.35f, 0}))
        .Box({1.2f, 0.7f, 0.8f}, 0.12f, 3)
        .PopTransform();
    b.SetColor(Color::Hex(0xFFFBF0))
        .PushTransform(glm::translate(glm::mat4(1), {0, 0.75f, 0}))
        .Box({1.25f, 0.15f, 0.85f}, 0.07f, 3)
        .PopTransform();
}

}  // namespace samples
