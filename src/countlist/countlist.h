// The solution list dialog.
#pragma once

#include <QDialog>

class TfmCountList : public QDialog {
    Q_OBJECT
public:
    explicit TfmCountList(QWidget* owner);
};

extern TfmCountList* fmCountList;
