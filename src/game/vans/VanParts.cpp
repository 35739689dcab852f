/*
 * Switches a variant and its placeholders between shown and hidden, and describes the fields of
 * the part and holder types. SetActive and BuyVanObject move the placeholders together with the
 * variant, while the complete-van methods touch only the variant's own entity. The wasBought flag
 * links them, as it decides what hiding a variant leaves visible.
 */
#include "game/vans/VanParts.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/vans/VanEnums.h"
#include "game/world/CameraPoints.h"

TILVARO_DEFINE_TYPE(VanObject)
void VanObject::Describe(engine::TypeBuilder<VanObject>& t) {
    t.Field("vanObjectSprite", &VanObject::vanObjectSprite)
        .Field("disableObjects", &VanObject::disableObjects)
        .Field("WasBought", &VanObject::wasBought)
        .Field("WasRecustomized", &VanObject::wasRecustomized);
    t.Operation("BuyVanObject", &VanObject::BuyVanObject)
        .Operation("BuyVanObjectCompleteVan", &VanObject::BuyVanObjectCompleteVan)
        .Operation("SetActive", &VanObject::SetActive);
}

// Changes no visibility; the new placeholders are first shown or hidden by the next SetActive.
void VanObject::Init(std::vector<engine::Ref<engine::Entity>> objects) { disableObjects = std::move(objects); }

void VanObject::SetActive(bool state) {
    GetEntity().SetActive(state);
    // True only for a hidden, unbought variant: state false with wasBought false gives true, state
    // false with wasBought true gives false, and state true gives false either way.
    const bool placeholdersShown = (state || !wasBought) ? !state : false;
    for (const engine::Ref<engine::Entity>& object : disableObjects) {
        if (object) object->SetActive(placeholdersShown);
    }
}

void VanObject::BuyVanObject() {
    // The flag lasts beyond this call: a later SetActive(false) then keeps the placeholders
    // hidden.
    wasBought = true;
    SetActive(true);
}

void VanObject::BuyVanObjectCompleteVan() {
    wasBought = true;
    wasRecustomized = true;
    GetEntity().SetActive(true);
}

void VanObject::SetActiveCompleteVan(bool state, bool activateBoughtObject) {
    // With state false and activateBoughtObject true, a bought variant stays visible and an
    // unbought one hides.
    GetEntity().SetActive(state || (activateBoughtObject && wasBought));
}

TILVARO_DEFINE_TYPE(BasePart)
void BasePart::Describe(engine::TypeBuilder<BasePart>& t) {
    t.Field("type", &BasePart::type)
        .Field("cutsceneKey", &BasePart::cutsceneKey)
        .Field("vanObjects", &BasePart::vanObjects)
        .Field("ignoredObjects", &BasePart::ignoredObjects)
        .Field("sequenceNumber", &BasePart::sequenceNumber)
        .Field("cameraPoint", &BasePart::cameraPoint)
        .Field("price", &BasePart::price)
        .Field("groupIcon", &BasePart::groupIcon);
}

TILVARO_DEFINE_TYPE(InteriorPart)
void InteriorPart::Describe(engine::TypeBuilder<InteriorPart>& t) {
    t.Field("uiButtonSpawnPoint", &InteriorPart::uiButtonSpawnPoint);
}

TILVARO_DEFINE_TYPE(ExteriorPart)
void ExteriorPart::Describe(engine::TypeBuilder<ExteriorPart>& t) { t.Field("WasBought", &ExteriorPart::WasBought); }

TILVARO_DEFINE_TYPE(InteriorHolder)
void InteriorHolder::Describe(engine::TypeBuilder<InteriorHolder>& t) {
    t.Field("vanParts", &InteriorHolder::vanParts);
}

TILVARO_DEFINE_TYPE(ExteriorHolder)
void ExteriorHolder::Describe(engine::TypeBuilder<ExteriorHolder>& t) {
    t.Field("vanParts", &ExteriorHolder::vanParts)
        .Field("uiButtonSpawnPoint", &ExteriorHolder::uiButtonSpawnPoint)
        .Field("sequenceNumber", &ExteriorHolder::sequenceNumber);
}
