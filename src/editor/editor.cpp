/*
 * Clicks and mouse presses for the editor change nothing here, and StoreEditedStage returns false
 * without storing anything.
 */
#include "app/main.h"

void TfmMainQuandor::mnuStageEditClick() {}
void TfmMainQuandor::mnuStageDataOpenClick() {}
void TfmMainQuandor::mnuStageDataSaveClick() {}
void TfmMainQuandor::imgMainMouseDown(Qt::MouseButton, int, int) {}
void TfmMainQuandor::updSecondClick() {}
void TfmMainQuandor::updCountClick() {}
bool TfmMainQuandor::StoreEditedStage() { return false; }
void TfmMainQuandor::ShowEditor() {}
