/*
 * Gives the main window's command handlers empty bodies, so that calling one returns at once and
 * changes nothing.
 */
#include "app/main.h"

void TfmMainQuandor::FormCreate() {}
void TfmMainQuandor::mnuStartClick() {}
void TfmMainQuandor::mnuGiveUpClick() {}
void TfmMainQuandor::mnuPauseClick() {}
void TfmMainQuandor::mnuAboutClick() {}
void TfmMainQuandor::mnuSearchforHelpOnClick() {}
void TfmMainQuandor::mnuExitClick() {}
void TfmMainQuandor::StartStage() {}
void TfmMainQuandor::SyncButtons() {}
