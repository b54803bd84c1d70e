// The solution list dialog: the hits that solved a stage, ready to be copied to the clipboard.
#pragma once

#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TfmCountList : public QDialog {
    Q_OBJECT
public:
    explicit TfmCountList(QWidget* owner);
    ~TfmCountList() override;

    QPlainTextEdit* memMain = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* btnClipCopy = nullptr;
    QPushButton* tbnClose = nullptr;

    void btnClipCopyClick();
    void tbnCloseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog being shown, if any; each new dialog takes its place.
extern TfmCountList* fmCountList;
