#include "app/main.h"

bool TfmMainQuandor::ParseStage() { return false; }
bool TfmMainQuandor::LoadStageFile(const QString&) { return false; }
bool TfmMainQuandor::SaveStageFile(const QString&) { return false; }
QString TfmMainQuandor::StageFilePath() const { return {}; }
