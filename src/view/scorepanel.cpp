/*
 * Defines the digit, slash and number drawing calls, which ignore their arguments and paint
 * nothing.
 */
#include "app/main.h"

void TfmMainQuandor::DrawDigit(int, int, int) {}
void TfmMainQuandor::DrawSlash(int, int) {}
void TfmMainQuandor::DrawNumber(int, int, int) {}
