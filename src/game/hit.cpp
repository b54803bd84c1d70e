/*
 * Hits leave the board alone here; CheckBoard returns false and leaves its argument unset.
 */
#include "app/main.h"

void TfmMainQuandor::HitBlock(int, int) {}
void TfmMainQuandor::MoveBlock(int, int, int, int) {}
void TfmMainQuandor::BreakBlock(int, int) {}
bool TfmMainQuandor::CheckBoard(bool&) { return false; }
