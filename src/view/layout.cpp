/*
 * Defines the window's layout step as a call that creates and moves nothing.
 */
#include "app/main.h"

void TfmMainQuandor::BuildLayout() {}
