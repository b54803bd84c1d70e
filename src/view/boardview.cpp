/*
 * Defines the window's board drawing and erasing calls with empty bodies, so they change no state.
 */
#include "app/main.h"

void TfmMainQuandor::ClearScreens() {}
void TfmMainQuandor::DrawBoard() {}
void TfmMainQuandor::DrawTile(int, int, int) {}
void TfmMainQuandor::EraseTile(int, int) {}
