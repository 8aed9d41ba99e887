#pragma once
#include <memory>

#include "src/game2d/ColorizationModeModel.h"
#include "src/game2d/CurrentColorModel.h"
#include "src/game2d/SpecBoostersModel.h"
#include "src/game2d/TutorialModel.h"

// The small shared state of one colouring screen (2D or 3D): the selected
// colour, the brush type, the tutorial counter and the tool modes. A fresh
// holder is made at the start of every colouring scene; nothing is stored.
//
// Init drops the previous holder and, with it, every listener attached to its
// models. A component that unsubscribes later keeps the holder it subscribed
// to as a weak_ptr (SharedInstance) and unsubscribes only while it is alive.
class WorkbookModel {
public:
    // A new holder with four fresh models becomes the instance.
    static void Init();
    // The holder of the current colouring scene; nullptr before the first Init.
    static WorkbookModel* Instance() { return s_instance.get(); }
    static std::shared_ptr<WorkbookModel> SharedInstance() { return s_instance; }

    // Created in this order.
    ColorizationModeModel& GetColorizationModeModel() { return m_colorizationModeModel; }
    CurrentColorModel& GetCurrentColorModel() { return m_currentColorModel; }
    TutorialModel& GetTutorialModel() { return m_tutorialModel; }
    SpecBoostersModel& GetSpecBoostersModel() { return m_specBoostersModel; }

private:
    ColorizationModeModel m_colorizationModeModel;
    CurrentColorModel m_currentColorModel;
    TutorialModel m_tutorialModel;
    SpecBoostersModel m_specBoostersModel;

    static inline std::shared_ptr<WorkbookModel> s_instance;
};
