#include "app/main.h"

void TfmMainQuandor::ShowBanner(const QString&, int) {}
void TfmMainQuandor::ClearBanner() {}
