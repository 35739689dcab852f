/*
 * Converts between element, canvas, world and view coordinates, draws UI trees and finds what lies
 * under a point. Mode, camera and scale come from the root canvas, the topmost enabled one. A
 * canvas draws itself if it is the root or overrides sorting; otherwise the nearest such canvas
 * above draws its content. DrawingCanvases gives those canvases bottom first, Draw walks one tree
 * into a draw list, and CollectHits walks the same tree in the same order. A change to which nodes
 * one walk visits usually has to be made in the other too.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

TILVARO_ENUM(engine::Canvas::RenderMode, "CanvasRenderMode", {"ScreenOverlay", 0}, {"ScreenCamera", 1}, {"World", 2});

namespace engine {

namespace {
// Counts up for the whole process and is not reset with the runtime. DrawsBelow uses it as the
// last tie-breaker, so of two otherwise equal canvases the older is drawn first.
uint64_t nextCanvasCreation = 1;

glm::mat4 Translate(glm::vec2 t) { return glm::translate(glm::mat4(1), glm::vec3(t, 0)); }
}  // namespace

TILVARO_DEFINE_TYPE(Canvas)
void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Custom("sortingLayer", FieldKind::String, "",
                [](Canvas& c, const Json& v, LoadContext& context) {
                    // Templates store the layer by name; it is turned into an index here, and
                    // DrawsBelow later turns the index into a rank.
                    std::string name;
                    FieldCodec<std::string>::Read(name, v, context);
                    c.SetSortingLayer(SortingLayers::IndexOf(name));
                })
        .Custom("sortingOrder", FieldKind::Int, "", [](Canvas& c, const Json& v, LoadContext& context) {
            int order = 0;
            FieldCodec<int>::Read(order, v, context);
            c.SetSortingOrder(order);
        });
}

Canvas::Canvas() : creation_(nextCanvasCreation++) {}

void Canvas::Awake() {
    // The pivot and size calculations below need a RectTransform; without one they fall back to a
    // zero origin or size.
    if (!GetComponent<RectTransform>()) GetEntity().AddComponent<RectTransform>();
}

// Only enabled canvases above count, so disabling a parent canvas can make a nested one a root
// with its own mode and scale.
bool Canvas::IsRoot() const {
    for (Entity* e = GetEntity().Parent(); e; e = e->Parent()) {
        if (auto* c = e->GetComponent<Canvas>(); c && c->Enabled()) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (Entity* e = GetEntity().Parent(); e; e = e->Parent()) {
        // Keeps overwriting while it climbs, so the topmost enabled canvas wins, even with a
        // disabled one in between.
        if (auto* c = e->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    }
    return const_cast<Canvas*>(root);
}

// Starts at this canvas and climbs to the first enabled one that overrides sorting or is a root.
// With canvases A > B > C where only B overrides sorting, C and B give B, and A gives A. If none
// qualifies, the result is this canvas itself.
Canvas* Canvas::DrawingCanvas() const {
    for (const Entity* e = &GetEntity(); e; e = e->Parent()) {
        auto* c = e->GetComponent<Canvas>();
        if (!c || !c->Enabled()) continue;
        if (c->overrideSorting || c->IsRoot()) return c;
    }
    return const_cast<Canvas*>(this);
}

Camera* Canvas::BoundCamera() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode != RenderMode::ScreenCamera) return nullptr;
    Camera* camera = root->worldCamera.Get();
    // With a missing or inactive camera a ScreenCamera canvas has no bound camera, and then sizes,
    // draws and sorts like an overlay.
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    // World canvases are measured in their own units, so a scaler has no effect on them.
    if (!scaler || !scaler->Enabled() || root->renderMode == RenderMode::World) return 1;
    glm::vec2 view(Screen::Width(), Screen::Height());
    if (Camera* camera = root->BoundCamera()) {
        // The scaler gets the camera's pixel area rather than the whole screen, so a camera
        // covering half the screen scales its canvas for that half.
        glm::vec4 r = camera->PixelRect();
        view = {r.z, r.w};
    }
    return scaler->ScaleFor(view);
}

glm::vec2 Canvas::Size() const {
    if (!IsRoot() || renderMode == RenderMode::World) {
        auto* rect = GetComponent<RectTransform>();
        if (!rect) return {0, 0};
        // A world root takes its size straight from sizeDelta; a nested canvas takes the size its
        // RectTransform reports.
        return IsRoot() ? rect->sizeDelta : rect->Size();
    }
    glm::vec2 view(Screen::Width(), Screen::Height());
    if (Camera* camera = BoundCamera()) {
        glm::vec4 r = camera->PixelRect();
        view = {r.z, r.w};
    }
    // A view of 1920 x 1080 pixels at scale factor 2 is 960 x 540 canvas units.
    return view / ScaleFactor();
}

RenderSpace Canvas::Space() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::World || root->BoundCamera()) return RenderSpace::World;
    return RenderSpace::Screen;
}

Camera* Canvas::TargetCamera() const { return BoundCamera(); }

int Canvas::SortingLayer() const {
    const Canvas* drawing = DrawingCanvas();
    // Recurses at most once, because a drawing canvas is its own DrawingCanvas.
    return drawing == this ? sortingLayer_ : drawing->SortingLayer();
}
int Canvas::SortingOrder() const {
    const Canvas* drawing = DrawingCanvas();
    return drawing == this ? sortingOrder_ : drawing->SortingOrder();
}

// Goes from element space to world, then to the root's local space, and then shifts the root's
// pivot to canvas coordinates. With an 800 x 600 root and pivot (0.5, 0.5), the point at the
// root's pivot becomes (400, 300).
glm::mat4 Canvas::ElementToCanvas(const Entity& element) const {
    const Canvas* root = RootCanvas();
    const RectTransform* rect = root->GetComponent<RectTransform>();
    glm::vec2 origin = rect ? root->Size() * rect->pivot : glm::vec2(0);
    return Translate(origin) * glm::affineInverse(root->GetEntity().WorldMatrix()) * element.WorldMatrix();
}

// Gives the matrix from canvas units to the space of the draw list: world space for world and
// camera-bound canvases, plain canvas units for the rest. It calls CanvasToView only for a bound
// camera, and CanvasToView calls back only in World mode, so the two never loop.
glm::mat4 Canvas::CanvasToList() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::World) {
        const RectTransform* rect = root->GetComponent<RectTransform>();
        glm::vec2 origin = rect ? root->Size() * rect->pivot : glm::vec2(0);
        return root->GetEntity().WorldMatrix() * Translate(-origin);
    }
    Camera* camera = root->BoundCamera();
    if (!camera) return glm::mat4(1);
    // The plane at planeDistance in front of the camera, filling its view: affine in canvas units.
    auto toWorld = [&](glm::vec2 c) { return camera->ScreenToWorldPoint(glm::vec3(CanvasToView(c), planeDistance)); };
    // Three sample points are enough for an affine map: where (0, 0) lands, and the world step for
    // one canvas unit along x and along y.
    glm::vec3 o = toWorld({0, 0});
    glm::vec3 x = toWorld({1, 0}) - o;
    glm::vec3 y = toWorld({0, 1}) - o;
    // Canvas content is flat, but the matrix still needs a third axis; the unit normal of the
    // plane supplies it.
    glm::vec3 z = glm::normalize(glm::cross(x, y));
    glm::mat4 m(1);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    m[3] = glm::vec4(o, 1);
    return m;
}

glm::vec2 Canvas::CanvasToView(glm::vec2 c) const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::World) {
        // Through the camera that shows it, as a press finds it.
        Camera* camera = root->worldCamera.Get();
        if (!camera) camera = Camera::Main();
        if (!camera) return {0, 0};
        return glm::vec2(camera->WorldToScreenPoint(glm::vec3(root->CanvasToList() * glm::vec4(c, 0, 1))));
    }
    float scale = ScaleFactor();
    glm::vec4 area(0, 0, Screen::Width(), Screen::Height());
    if (Camera* camera = root->BoundCamera()) area = camera->PixelRect();
    // Canvas y runs opposite to view y, so it is subtracted from the far edge. In a 1920 x 1080
    // view at scale 2, canvas (100, 50) becomes pixel (200, 980), and ViewToCanvas turns that back
    // into (100, 50).
    return {area.x + c.x * scale, area.y + area.w - c.y * scale};
}

glm::vec2 Canvas::ViewPointOf(const Entity& element, glm::vec2 local) const {
    return CanvasToView(glm::vec2(ElementToCanvas(element) * glm::vec4(local, 0, 1)));
}

// Returns false when the point misses. In World mode that means no camera, or a plane that is
// parallel to the ray or behind its origin; a hit on the plane is not checked against the canvas's
// size. In the other modes it means outside the view area, edges included as inside, and `out` is
// written even then.
bool Canvas::ViewToCanvas(glm::vec2 px, glm::vec2& out) const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::World) {
        Camera* camera = root->worldCamera.Get();
        if (!camera) camera = Camera::Main();
        if (!camera) return false;
        glm::vec3 origin, direction;
        camera->ScreenPointToRay(px, origin, direction);
        glm::mat4 toWorld = CanvasToList();
        glm::vec3 normal = glm::normalize(glm::vec3(toWorld[2]));
        glm::vec3 planePoint(toWorld[3]);
        float denom = glm::dot(direction, normal);
        if (std::abs(denom) < 1e-6f) return false;
        float t = glm::dot(planePoint - origin, normal) / denom;
        if (t < 0) return false;
        out = glm::vec2(glm::affineInverse(toWorld) * glm::vec4(origin + direction * t, 1));
        return true;
    }
    float scale = ScaleFactor();
    glm::vec4 area(0, 0, Screen::Width(), Screen::Height());
    if (Camera* camera = root->BoundCamera()) area = camera->PixelRect();
    out = {(px.x - area.x) / scale, (area.y + area.w - px.y) / scale};
    return px.x >= area.x && px.y >= area.y && px.x <= area.x + area.z && px.y <= area.y + area.w;
}

void Canvas::Draw(DrawList2D& out) {
    if (DrawingCanvas() != this) return;
    if (auto* rect = GetComponent<RectTransform>()) rect->ApplyTree();
    const Canvas* root = RootCanvas();
    const RectTransform* rootRect = root->GetComponent<RectTransform>();
    glm::vec2 origin = rootRect ? root->Size() * rootRect->pivot : glm::vec2(0);
    // In World mode the factors cancel out to the identity, so elements keep their world
    // positions. Otherwise they take world positions to canvas units, and then through
    // CanvasToList.
    glm::mat4 base = CanvasToList() * Translate(origin) * glm::affineInverse(root->GetEntity().WorldMatrix());
    float alpha = 1;
    // DrawNode starts at this canvas and never sees the groups above it, so their alpha is
    // gathered here: two parents at 0.5 start it at 0.25. The canvas's own group is left to
    // DrawNode, or it would count twice.
    for (const Entity* e = GetEntity().Parent(); e; e = e->Parent()) {
        if (auto* group = e->GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
    }
    DrawNode(out, GetEntity(), alpha, base, true);
}

void Canvas::DrawNode(DrawList2D& out, const Entity& node, float alpha, const glm::mat4& base, bool isSelf) const {
    if (!isSelf) {
        // A nested canvas that overrides sorting has its own place in DrawingCanvases; drawing it
        // here as well would paint it twice.
        if (auto* c = node.GetComponent<Canvas>(); c && c->Enabled() && c->overrideSorting) return;
    }
    if (auto* group = node.GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
    // Alpha is only multiplied on the way down, so the whole subtree can be skipped. CollectNode
    // does not look at alpha: hiding a group this way does not by itself stop it from taking
    // presses.
    if (alpha <= 0) return;

    glm::mat4 toList = base * node.WorldMatrix();
    UiPainter painter(out, toList, alpha);
    const Shadow* shadow = node.GetComponent<Shadow>();
    if (shadow && !shadow->IsActiveAndEnabled()) shadow = nullptr;
    auto paintAll = [&] {
        for (const auto& component : node.Components()) {
            if (!component->Type().IsA(Graphic::StaticType()) || !component->IsActiveAndEnabled()) continue;
            auto* graphic = static_cast<Graphic*>(component.get());
            if (shadow) {
                // Each graphic is painted twice, first as its shadow and then normally on top. The
                // shadow is cleared in between, or the normal pass would be painted as a shadow
                // too.
                painter.SetShadow(shadow->effectDistance, &shadow->effectColor);
                graphic->Paint(painter);
                painter.SetShadow({0, 0}, nullptr);
            }
            graphic->Paint(painter);
        }
    };

    const Mask* mask = node.GetComponent<Mask>();
    if (mask && !mask->IsActiveAndEnabled()) mask = nullptr;
    if (mask) {
        // The visible copy must be painted before BeginMask, because what is painted from there to
        // EndMaskShape only defines the mask's shape. The mask then stays in force for the
        // children until PopMask.
        if (mask->showMaskGraphic) paintAll();
        out.BeginMask(mask->inverse);
        for (const auto& component : node.Components()) {
            if (component->Type().IsA(Graphic::StaticType()) && component->IsActiveAndEnabled()) {
                static_cast<Graphic*>(component.get())->Paint(painter);
            }
        }
        out.EndMaskShape();
    } else {
        paintAll();
    }

    const RectMask* clip = node.GetComponent<RectMask>();
    if (clip && !clip->IsActiveAndEnabled()) clip = nullptr;
    if (clip) {
        UiRect r = clip->Area();
        // The clip is an upright box around the four transformed corners, so a rotated node clips
        // to more than its own area: a 100-unit square turned by 45 degrees gives a box about 141
        // wide. It is pushed after the node's own graphics and so limits only its children.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 corner : {r.Min(), r.Max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
            glm::vec2 p(toList * glm::vec4(corner, 0, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        out.PushClip({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    for (const Entity* child : node.Children()) {
        if (child->ActiveInHierarchy()) DrawNode(out, *child, alpha, base, false);
    }
    // Popped in the reverse order of the pushes: the clip was opened inside the mask.
    if (clip) out.PopClip();
    if (mask) out.PopMask();
}

void Canvas::CollectHits(glm::vec2 viewPixel, std::vector<UiHit>& out) const {
    if (!IsActiveAndEnabled() || DrawingCanvas() != this) return;
    glm::vec2 point;
    if (!ViewToCanvas(viewPixel, point)) return;
    for (const Entity* e = GetEntity().Parent(); e; e = e->Parent()) {
        // One group above that does not block raycasts takes the whole canvas out of the search.
        // CollectNode starts below those groups and could not see them.
        if (auto* group = e->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts) return;
    }
    const Canvas* root = RootCanvas();
    const RectTransform* rootRect = root->GetComponent<RectTransform>();
    glm::vec2 origin = rootRect ? root->Size() * rootRect->pivot : glm::vec2(0);
    // Unlike in Draw, CanvasToList is left out, because the point is already in canvas units.
    glm::mat4 base = Translate(origin) * glm::affineInverse(root->GetEntity().WorldMatrix());
    int depth = 0;
    CollectNode(GetEntity(), point, base, true, depth, out);
}

void Canvas::CollectNode(const Entity& node, glm::vec2 point, const glm::mat4& base, bool isSelf, int& depth,
                         std::vector<UiHit>& out) const {
    if (!isSelf) {
        if (auto* c = node.GetComponent<Canvas>(); c && c->Enabled() && c->overrideSorting) return;
    }
    if (auto* group = node.GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts) return;
    glm::vec2 local(glm::affineInverse(base * node.WorldMatrix()) * glm::vec4(point, 0, 1));
    for (const auto& component : node.Components()) {
        if (!component->Type().IsA(Graphic::StaticType()) || !component->IsActiveAndEnabled()) continue;
        auto* graphic = static_cast<Graphic*>(component.get());
        // Counts every active graphic, hit or not, and is shared by the whole walk, so it gives
        // the paint position. If the first and third of three graphics are hit, their depths are 1
        // and 3, and the higher one is on top.
        ++depth;
        if (graphic->raycastTarget && graphic->HitTest(local)) {
            out.push_back(UiHit{graphic, const_cast<Canvas*>(this), depth, point});
        }
    }
    // Checked after the node's own graphics, since the clip limits only the children.
    if (auto* clip = node.GetComponent<RectMask>();
        clip && clip->IsActiveAndEnabled() && !clip->Area().Contains(local)) {
        return;
    }
    if (auto* mask = node.GetComponent<Mask>(); mask && mask->IsActiveAndEnabled()) {
        bool inside = mask->Area().Contains(local);
        // A normal mask drops the children when the point is outside its area, an inverse one when
        // it is inside. The test uses the mask's area, not the shape its graphics paint.
        if (inside == mask->inverse) return;
    }
    for (const Entity* child : node.Children()) {
        if (child->ActiveInHierarchy()) CollectNode(*child, point, base, false, depth, out);
    }
}

namespace {
// Camera-bound and world canvases draw with the cameras; screen canvases after them all.
int CameraRank(const Canvas& c, int& depth) {
    if (c.Space() == RenderSpace::Screen) {
        depth = 0;
        return 1;
    }
    Camera* camera = c.TargetCamera();
    // TargetCamera is null for a world canvas, so it sorts at depth 0 even if worldCamera is set.
    depth = camera ? camera->depth : 0;
    return 0;
}
}  // namespace

// Compares screen space against camera space, then camera depth, layer rank, sorting order and
// age; the first difference decides. Creation numbers differ between canvases, so two of them
// never tie and the order stays the same from frame to frame.
bool Canvas::DrawsBelow(const Canvas& a, const Canvas& b) {
    int da = 0, db = 0;
    int ga = CameraRank(a, da), gb = CameraRank(b, db);
    if (ga != gb) return ga < gb;
    if (da != db) return da < db;
    int la = SortingLayers::Rank(a.SortingLayer()), lb = SortingLayers::Rank(b.SortingLayer());
    if (la != lb) return la < lb;
    if (a.SortingOrder() != b.SortingOrder()) return a.SortingOrder() < b.SortingOrder();
    return a.creation_ < b.creation_;
}

std::vector<Canvas*> Canvas::DrawingCanvases() {
    std::vector<Canvas*> out;
    if (!Runtime::Exists()) return out;
    for (Canvas* c : Runtime::Current().FindObjectsOfType<Canvas>()) {
        // Leaves out nested canvases that do not override sorting, since the walk of their drawing
        // canvas already covers them.
        if (c->IsActiveAndEnabled() && c->DrawingCanvas() == c) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return DrawsBelow(*a, *b); });
    return out;
}

}  // namespace engine
