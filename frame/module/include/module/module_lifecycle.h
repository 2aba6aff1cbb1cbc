#pragma once

// The module's start and tear-down: the library's constructor and destructor call
// CreateModuleState and ReleaseModuleState, which run the steps below in order.
namespace testmanage {

void CreateModuleState();
void ReleaseModuleState();

void CreateModuleObjects();
void CreateFeedbackWindowObjects();
void DestroyModuleObjects();
void DestroyFeedbackWindowObjects();

// Runs once after the state is created; reports the start and answers 0.
int ModuleStartRoutine();

}  // namespace testmanage
