/*
 * Replaces the shared holder; whoever still shares the old one keeps it alive.
 */
#include "src/game2d/WorkbookModel.h"

void WorkbookModel::Init() { s_instance = std::make_shared<WorkbookModel>(); }
