/*
 * Timer ticks and the start, suspend and resume calls do nothing here.
 */
#include "app/main.h"

void TfmMainQuandor::timSecondTimer() {}
void TfmMainQuandor::StartClock() {}
void TfmMainQuandor::SuspendClock() {}
void TfmMainQuandor::ResumeClock() {}
