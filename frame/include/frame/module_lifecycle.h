#pragma once

// The steps of the module's start and tear-down; CreateModuleState and ReleaseModuleState
// (module_state.h) run them in order.
namespace testmanage {

void CreateModuleObjects();
void CreateFeedbackWindowObjects();
void DestroyModuleObjects();
void DestroyFeedbackWindowObjects();

// Runs once after the state is created; reports the start and answers 0.
int ModuleStartRoutine();

}  // namespace testmanage
