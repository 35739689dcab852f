#pragma once
// A picture: a rectangle of a texture (usually an atlas made by the content build), with a pivot and the borders
// that nine-slice drawing keeps unstretched. Sprites are shared resources and compare by identity.
#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;                  // its resource name, such as "ui/button_green"
    std::shared_ptr<Texture> texture;  // the atlas page
    glm::vec4 uv{0, 0, 1, 1};          // u0, v0 (top left), u1, v1 (bottom right)
    glm::vec2 size{0, 0};              // in pixels of the source art
    glm::vec2 pivot{0.5f, 0.5f};       // 0..1 from the bottom left
    glm::vec4 border{0, 0, 0, 0};      // left, bottom, right, top in pixels; zero for a plain picture
    float pixelsPerUnit = 100;         // world units: a 100 px sprite is one unit wide

    glm::vec2 WorldSize() const { return size / pixelsPerUnit; }
    bool HasBorder() const { return border != glm::vec4(0); }
};

}  // namespace engine
