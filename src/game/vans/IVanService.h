#pragma once
// The van shown in the world, its save and the completion of every van of the van list.
#include "engine/core/Event.h"

class VanController;
struct VanContainer;

class IVanService {
public:
    virtual ~IVanService() = default;

    // A newly shown van has had its save applied and is visible (again when a save read late is applied to it).
    virtual engine::Event<VanController*>& VanChanged() = 0;
    virtual engine::Event<>& ShowVanButtons() = 0;
    // The van shown; null before the first SetVan.
    virtual ::VanController* VanController() const = 0;
    virtual void OnShowVanButtons() = 0;
    // Writes the shown van's save. Does nothing until its save has been read (VanSaveRead).
    virtual void SaveJson() = 0;
    // Shows the container's van: replaces the model shown, flies the camera to it, reads and applies its save.
    virtual void SetVan(VanContainer& container) = 0;
    // Reads every van's save again and sets each container's completion and save from it.
    virtual void RestoreVanSave() = 0;
    // Marks every van of the van list incomplete.
    virtual void ResetVanSaveConfig() = 0;

    // The shown van's save has been read (found or not). Until then nothing may be bought on it: a save written
    // from a model the stored save was never applied to would overwrite what the player owns. A failed read is
    // retried.
    virtual bool VanSaveRead() const = 0;
    // The first query of every van's save has ended; until then no van counts as complete, so the lobby waits.
    virtual bool SavesQueried() const = 0;
};
