/*
 * Turns shape parameters into indexed triangles gathered in one pair of arrays. Cylinder, Sphere,
 * Capsule and Torus only compute a 2D profile and hand it to Lathe, while Box, Extrude and Plane
 * lay out their own vertices. These shapes place points through Vertex, which applies the top of
 * the transform stack and the current colour, then join them through Triangle, which settles the
 * winding from the stored normals. Append copies an existing mesh and does both steps itself.
 * Transform and colour must be set before the shape they are meant for; Build hands the arrays
 * over.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/render/DrawList2D.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// The step between the points, turned a quarter turn clockwise: outward on a counter-clockwise
// outline, away from the axis on a profile that runs upwards. From (1, 0) to (1, 2), d is (0, 2)
// and the normal (1, 0). Coinciding points have no direction and get (1, 0).
glm::vec2 ProfileNormal(glm::vec2 from, glm::vec2 to) {
    glm::vec2 d = to - from;
    glm::vec2 n(d.y, -d.x);
    float len = glm::length(n);
    return len > 1e-7f ? n / len : glm::vec2(1, 0);
}

// Shoelace sum, positive for a counter-clockwise polygon and negative for a clockwise one. The
// unit square (0, 0), (1, 0), (1, 1), (0, 1) sums to 2 and gives 1. Extrude needs only the sign.
float SignedArea(std::span<const glm::vec2> polygon) {
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Expects a, b, c counter-clockwise, so that an inside point is to the left of all three sides. A
// point exactly on a side counts as inside, which keeps Triangulate from clipping an ear that
// touches another corner.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
    };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a simple counter-clockwise polygon; returns index triples.
std::vector<uint32_t> Triangulate(std::span<const glm::vec2> polygon) {
    std::vector<uint32_t> out;
    std::vector<uint32_t> left(polygon.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = static_cast<uint32_t>(i);
    size_t guard = 0;
    while (left.size() > 3 && guard++ < polygon.size() * polygon.size()) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            // Zero is included, so a corner on a straight line is passed over too; its ear would
            // have no area.
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex corner
            bool empty = true;
            for (uint32_t j : left) {
                if (j != ia && j != ib && j != ic && InTriangle(polygon[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // With the tip gone its two neighbours form new corners, so the search starts again
            // from the beginning. A fully clipped polygon of n corners yields n - 2 triangles, 4
            // for a hexagon.
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // Without an ear another pass would find nothing new, so the triangles collected so far
        // are returned.
        if (!clipped) break;
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

// The outline moved inwards by `by` along its mitred corner normals.
std::vector<glm::vec2> Inset(std::span<const glm::vec2> outline, float by) {
    size_t n = outline.size();
    std::vector<glm::vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 prev = outline[(i + n - 1) % n], cur = outline[i], next = outline[(i + 1) % n];
        glm::vec2 a = ProfileNormal(prev, cur), b = ProfileNormal(cur, next);  // outward for a CCW outline
        glm::vec2 m = a + b;
        float len = glm::length(m);
        m = len > 1e-5f ? m / len : a;
        // Moving along the mitre by more than `by` keeps the edges themselves `by` apart. At a
        // square corner the dot product is 0.707 and the scale 1.414, so (1, 0) inset by 0.1
        // becomes (0.9, 0.1). The floor of 0.3 limits the shift at very sharp corners to about 3.3
        // times `by`.
        float scale = 1 / std::max(glm::dot(m, a), 0.3f);
        out[i] = cur - m * by * scale;
    }
    return out;
}
}  // namespace

MeshBuilder& MeshBuilder::SetColor(const Color& color) {
    colorValue_ = color;
    // The colour is kept in two forms: packed for Vertex, and unpacked for Append, which
    // multiplies by its channels.
    color_ = ToRgba8(color);
    return *this;
}
MeshBuilder& MeshBuilder::SetTransform(const glm::mat4& transform) {
    // Overwrites the top entry without multiplying by those below it; PopTransform still returns
    // to the entry beneath.
    stack_.back() = transform;
    return *this;
}
MeshBuilder& MeshBuilder::PushTransform(const glm::mat4& transform) {
    stack_.push_back(stack_.back() * transform);
    return *this;
}
MeshBuilder& MeshBuilder::PopTransform() {
    // The bottom entry stays, because Vertex, PushTransform and Append read stack_.back(); a
    // surplus pop does nothing.
    if (stack_.size() > 1) stack_.pop_back();
    return *this;
}

uint32_t MeshBuilder::Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    const glm::mat4& m = stack_.back();
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. With
    // a scale of (2, 1, 1), the normal direction (1, 1, 0) becomes (0.5, 1, 0) before it is
    // normalized.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    vertices_.push_back({glm::vec3(m * glm::vec4(position, 1)), glm::normalize(normalMatrix * normal), color_, uv});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

// Compares the geometric face direction with the sum of the corner normals and swaps two corners
// when they disagree. Both are already transformed, so this also holds under a mirroring
// transform, and callers may pass the corners in either order.
void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto &va = vertices_[a], &vb = vertices_[b], &vc = vertices_[c];
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

// The corners must follow the perimeter, in either direction, since the quad is split along the
// diagonal from a to c.
void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

MeshBuilder& MeshBuilder::Box(const glm::vec3& size, float bevel, int bevelSegments) {
    glm::vec3 half = size * 0.5f;
    // A bevel larger than the smallest half extent would turn the inner box inside out.
    bevel = std::clamp(bevel, 0.f, std::min({half.x, half.y, half.z}));
    glm::vec3 inner = half - glm::vec3(bevel);
    int s = bevel > 0 ? std::max(bevelSegments, 1) : 0;
    // Grid stops along one face axis: the bevel steps at both ends and the flat middle between them.
    auto stops = [&](float h) {
        std::vector<float> v;
        // Steps follow a cosine so that they crowd towards the outer edge. For h = 1, bevel = 0.2
        // and s = 2 the stops are -1, -0.94, -0.8, 0.8, 0.94 and 1, giving 5 by 5 quads on a face.
        for (int i = 0; i <= s; ++i)
            v.push_back(-h + bevel * (1 - std::cos(glm::half_pi<float>() * i / std::max(s, 1))));
        for (int i = s; i >= 0; --i)
            v.push_back(h - bevel * (1 - std::cos(glm::half_pi<float>() * i / std::max(s, 1))));
        if (s == 0) v = {-h, h};
        // When the bevel equals h both inner stops land on 0, and merging them avoids a strip of
        // zero width.
        v.erase(std::unique(v.begin(), v.end(), [](float x, float y) { return std::abs(x - y) < 1e-6f; }), v.end());
        return v;
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.f, 1.f}) {
            int u = (axis + 1) % 3, w = (axis + 2) % 3;
            auto us = stops(half[u]), ws = stops(half[w]);
            auto base = static_cast<uint32_t>(vertices_.size());
            for (float wv : ws) {
                for (float uv : us) {
                    glm::vec3 p;
                    p[axis] = sign * half[axis];
                    p[u] = uv;
                    p[w] = wv;
                    // The nearest point of the inner box serves as the centre of the rounding: the
                    // grid point is pulled to distance `bevel` from it. With half extents of 1 and
                    // a bevel of 0.2, the corner (1, 1, 1) has its core at 0.8 on each axis and
                    // moves to about 0.915. In the flat middle the offset is purely along the
                    // axis, so the point stays put. Faces meeting at an edge compute the same
                    // positions and normals there, which hides the seam.
                    glm::vec3 core = glm::clamp(p, -inner, inner);
                    glm::vec3 n;
                    if (bevel > 0 && glm::length(p - core) > 1e-6f) {
                        n = glm::normalize(p - core);
                        p = core + n * bevel;
                    } else {
                        n = glm::vec3(0);
                        n[axis] = sign;
                    }
                    // The uv comes from the grid position before rounding, so each face spans 0 to
                    // 1.
                    Vertex(p, n, {(uv / half[u]) * 0.5f + 0.5f, (wv / half[w]) * 0.5f + 0.5f});
                }
            }
            auto nu = static_cast<uint32_t>(us.size());
            for (uint32_t j = 0; j + 1 < ws.size(); ++j) {
                for (uint32_t i = 0; i + 1 < nu; ++i) {
                    uint32_t a = base + j * nu + i;
                    Quad(a, a + 1, a + nu + 1, a + nu);
                }
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Lathe(std::span<const glm::vec2> profile, int segments) {
    if (profile.size() < 2) return *this;
    segments = std::max(segments, 3);
    size_t n = profile.size();
    // A profile that ends where it began is a ring, like the one from Torus, and its first and
    // last segments are neighbours.
    bool closed = glm::distance(profile.front(), profile.back()) < 1e-5f;
    std::vector<glm::vec2> segmentNormals(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) segmentNormals[i] = ProfileNormal(profile[i], profile[i + 1]);
    const float smoothCos = std::cos(glm::radians(35.f));
    // The normal a profile segment uses at one of its ends: shared with the neighbour when the corner is gentle.
    auto endNormal = [&](size_t seg, bool atStart) {
        glm::vec2 own = segmentNormals[seg];
        long other = atStart ? static_cast<long>(seg) - 1 : static_cast<long>(seg) + 1;
        // Wraps within the n - 1 segments: -1 becomes n - 2, and n - 1 becomes 0. On an open
        // profile the check below leaves the end segments with their own normal.
        if (closed) other = (other + static_cast<long>(n - 1)) % static_cast<long>(n - 1);
        if (other < 0 || other >= static_cast<long>(n - 1)) return own;
        glm::vec2 theirs = segmentNormals[static_cast<size_t>(other)];
        // The limit is about 0.82. Segments that bend by 30 degrees give 0.87 and are smoothed; a
        // right-angled cylinder rim gives 0 and stays sharp.
        return glm::dot(own, theirs) >= smoothCos ? glm::normalize(own + theirs) : own;
    };
    for (size_t seg = 0; seg + 1 < n; ++seg) {
        glm::vec2 p0 = profile[seg], p1 = profile[seg + 1];
        // A segment without length has no surface. Capsule produces one when its straight part is
        // 0.
        if (glm::distance(p0, p1) < 1e-7f) continue;
        glm::vec2 n0 = endNormal(seg, true), n1 = endNormal(seg, false);
        auto base = static_cast<uint32_t>(vertices_.size());
        // Each segment gets its own two rings, so a sharp corner can hold two normals. The first
        // column is repeated at k = segments, so that u can reach 1 there instead of jumping back
        // to 0.
        for (int k = 0; k <= segments; ++k) {
            float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
            float c = std::cos(a), s = std::sin(a);
            float u = static_cast<float>(k) / static_cast<float>(segments);
            Vertex({p0.x * c, p0.y, p0.x * s}, {n0.x * c, n0.y, n0.x * s}, {u, 0});
            Vertex({p1.x * c, p1.y, p1.x * s}, {n1.x * c, n1.y, n1.x * s}, {u, 1});
        }
        for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
            // a and a + 1 are the lower and upper points of column k, a + 2 and a + 3 those of the
            // next column. On the axis one of these pairs coincides, and half of the quad would be
            // empty.
            uint32_t a = base + k * 2;
            // Rings that meet the axis become triangles.
            if (p0.x < 1e-6f)
                Triangle(a, a + 1, a + 3);
            else if (p1.x < 1e-6f)
                Triangle(a, a + 1, a + 2);
            else
                Quad(a, a + 1, a + 3, a + 2);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, float bevel) {
    float h = height * 0.5f;
    // At the upper limit the wall or the flat caps shrink to nothing, and the rim arcs meet.
    bevel = std::clamp(bevel, 0.f, std::min(radius, h));
    std::vector<glm::vec2> profile{{0, -h}};
    constexpr int steps = 3;
    if (bevel > 0) {
        for (int i = 0; i <= steps; ++i) {
            // The lower rim sweeps from -90 to 0 degrees and the upper one from 0 to 90. The
            // segment joining the two arcs is the straight wall.
            float a = -glm::half_pi<float>() + glm::half_pi<float>() * i / steps;
            profile.push_back({radius - bevel + bevel * std::cos(a), -h + bevel + bevel * std::sin(a)});
        }
        for (int i = 0; i <= steps; ++i) {
            float a = glm::half_pi<float>() * i / steps;
            profile.push_back({radius - bevel + bevel * std::cos(a), h - bevel + bevel * std::sin(a)});
        }
    } else {
        profile.push_back({radius, -h});
        profile.push_back({radius, h});
    }
    profile.push_back({0, h});
    return Lathe(profile, segments);
}

MeshBuilder& MeshBuilder::Sphere(float radius, int segments, int rings) {
    std::vector<glm::vec2> profile;
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        float a = -glm::half_pi<float>() + glm::pi<float>() * i / rings;
        // The poles are set to exactly 0, because a rounded cosine may miss the axis that Lathe
        // tests for.
        profile.push_back({i == 0 || i == rings ? 0.f : radius * std::cos(a), radius * std::sin(a)});
    }
    return Lathe(profile, segments);
}

MeshBuilder& MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
    // Half the length between the two hemisphere centres. A radius of 0.5 and a height of 2 give
    // 0.5, with tips at -1 and 1; a height below twice the radius gives a plain sphere.
    float straight = std::max(height * 0.5f - radius, 0.f);
    std::vector<glm::vec2> profile;
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        float a = -glm::half_pi<float>() + glm::half_pi<float>() * i / rings;
        profile.push_back({i == 0 ? 0.f : radius * std::cos(a), -straight + radius * std::sin(a)});
    }
    for (int i = 0; i <= rings; ++i) {
        float a = glm::half_pi<float>() * i / rings;
        profile.push_back({i == rings ? 0.f : radius * std::cos(a), straight + radius * std::sin(a)});
    }
    return Lathe(profile, segments);
}

MeshBuilder& MeshBuilder::Torus(float radius, float tubeRadius, int segments, int tubeSegments) {
    std::vector<glm::vec2> profile;
    tubeSegments = std::max(tubeSegments, 3);
    for (int i = 0; i <= tubeSegments; ++i) {
        float a = -glm::half_pi<float>() + glm::two_pi<float>() * i / tubeSegments;
        profile.push_back({radius + tubeRadius * std::cos(a), tubeRadius * std::sin(a)});
    }
    // Copying the first point removes the rounding error of the full turn, so Lathe sees a closed
    // ring and smooths across the join.
    profile.back() = profile.front();
    return Lathe(profile, segments);
}

MeshBuilder& MeshBuilder::Extrude(std::span<const glm::vec2> source, float depth, float bevel) {
    if (source.size() < 3) return *this;
    std::vector<glm::vec2> outline(source.begin(), source.end());
    // The outward edge normals, the inset and the ear test all rely on counter-clockwise order, so
    // a clockwise outline is turned round first.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    size_t n = outline.size();
    float h = depth * 0.5f;
    bevel = std::clamp(bevel, 0.f, h);
    std::vector<glm::vec2> inset = bevel > 0 ? Inset(outline, bevel) : outline;
    const float smoothCos = std::cos(glm::radians(35.f));
    // Side walls: one quad per edge, normals shared with the neighbouring edges at gentle corners.
    std::vector<glm::vec2> edgeNormals(n);
    for (size_t i = 0; i < n; ++i) edgeNormals[i] = ProfileNormal(outline[i], outline[(i + 1) % n]);
    auto cornerNormal = [&](size_t edge, size_t corner) {
        // An edge's start corner is shared with the previous edge, its end corner with the next
        // one.
        size_t other = corner == edge ? (edge + n - 1) % n : (edge + 1) % n;
        glm::vec2 own = edgeNormals[edge], theirs = edgeNormals[other];
        return glm::dot(own, theirs) >= smoothCos ? glm::normalize(own + theirs) : own;
    };
    float zs[2] = {-h + bevel, h - bevel};
    for (size_t e = 0; e < n; ++e) {
        size_t i0 = e, i1 = (e + 1) % n;
        glm::vec2 n0 = cornerNormal(e, i0), n1 = cornerNormal(e, i1);
        // With the bevel at half the depth the two chamfers meet and no wall is left.
        if (zs[1] - zs[0] > 1e-6f) {
            uint32_t a = Vertex({outline[i0], zs[0]}, {n0, 0}), b = Vertex({outline[i1], zs[0]}, {n1, 0});
            uint32_t c = Vertex({outline[i1], zs[1]}, {n1, 0}), d = Vertex({outline[i0], zs[1]}, {n0, 0});
            Quad(a, b, c, d);
        }
        if (bevel > 0) {
            // A chamfer ring from the wall to the inset cap at each end, its normal halfway between wall and cap.
            for (float sign : {-1.f, 1.f}) {
                float zWall = sign * (h - bevel), zCap = sign * h;
                glm::vec3 m0 = glm::normalize(glm::vec3(n0, sign)), m1 = glm::normalize(glm::vec3(n1, sign));
                uint32_t a = Vertex({outline[i0], zWall}, m0), b = Vertex({outline[i1], zWall}, m1);
                uint32_t c = Vertex({inset[i1], zCap}, m1), d = Vertex({inset[i0], zCap}, m0);
                Quad(a, b, c, d);
            }
        }
    }
    // Caps.
    std::vector<uint32_t> triangles = Triangulate(inset);
    for (float sign : {-1.f, 1.f}) {
        auto base = static_cast<uint32_t>(vertices_.size());
        for (const glm::vec2& p : inset) Vertex({p, sign * h}, {0, 0, sign}, p);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            Triangle(base + triangles[t], base + triangles[t + 1], base + triangles[t + 2]);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Plane(const glm::vec2& size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    auto base = static_cast<uint32_t>(vertices_.size());
    for (int j = 0; j <= subdivisions; ++j) {
        for (int i = 0; i <= subdivisions; ++i) {
            float u = static_cast<float>(i) / subdivisions, v = static_cast<float>(j) / subdivisions;
            Vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    }
    // Vertices per row, one more than the cells: 2 subdivisions make 9 vertices and 8 triangles.
    auto row = static_cast<uint32_t>(subdivisions + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(subdivisions); ++j) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(subdivisions); ++i) {
            uint32_t a = base + j * row + i;
            Quad(a, a + 1, a + row + 1, a + row);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh) {
    auto base = static_cast<uint32_t>(vertices_.size());
    const glm::mat4& m = stack_.back();
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const MeshVertex& v : mesh.vertices) {
        auto channel = [&](int shift, float k) {
            // Scales one 8-bit channel and puts it back in its place: 128 times 0.5 is stored as
            // 64.
            return static_cast<uint32_t>(std::lround(((v.color >> shift) & 255u) * k)) << shift;
        };
        uint32_t color = channel(0, colorValue_.r) | channel(8, colorValue_.g) | channel(16, colorValue_.b) |
                         channel(24, colorValue_.a);
        vertices_.push_back(
            {glm::vec3(m * glm::vec4(v.position, 1)), glm::normalize(normalMatrix * v.normal), color, v.uv});
    }
    // Indices are copied here without passing through Triangle, so a mirroring transform, such as
    // a scale of (-1, 1, 1), must have its winding reversed explicitly.
    bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1], c = base + mesh.indices[i + 2];
        if (mirrored) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = std::move(vertices_);
    mesh->indices = std::move(indices_);
    // Has to follow the moves, since the bounds are computed from the mesh's own arrays.
    mesh->MarkChanged();
    // A moved-from vector has no guaranteed content, so clearing makes the builder ready for
    // another mesh. The transform stack and colour carry over.
    vertices_.clear();
    indices_.clear();
    return mesh;
}

}  // namespace engine
