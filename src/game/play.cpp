/*
 * Key and button handlers do nothing here, while eventFilter hands each event to QMainWindow and
 * returns its answer.
 */
#include "app/main.h"

void TfmMainQuandor::FormKeyDown(int) {}
void TfmMainQuandor::btnUpClick() {}
void TfmMainQuandor::btnLeftClick() {}
void TfmMainQuandor::btnRightClick() {}
void TfmMainQuandor::btnDownClick() {}
void TfmMainQuandor::btnHitClick() {}
bool TfmMainQuandor::eventFilter(QObject* watched, QEvent* event) { return QMainWindow::eventFilter(watched, event); }
