#include "window/countlist.h"

#include "window/common.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

TfmCountList* fmCountList = nullptr;

TfmCountList::TfmCountList(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    fmCountList = this;
    setWindowTitle(QStringLiteral("解答リスト"));
    QFont face(QString::fromLatin1(ProportionalFace));
    face.setPixelSize(12);
    setFont(face);
    setFixedSize(334, 276);

    memMain = new QPlainTextEdit(this);
    memMain->setGeometry(0, 0, 334, 245);
    memMain->setReadOnly(true);
    // Read-only still lets the keyboard move the caret and select, like any text box.
    memMain->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memMain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memMain->installEventFilter(this);

    pnlBottom = new QFrame(this);
    pnlBottom->setGeometry(0, 245, 334, 31);
    pnlBottom->setFrameShape(QFrame::NoFrame);

    btnClipCopy = new QPushButton(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"), pnlBottom);
    btnClipCopy->setGeometry(60, 4, 108, 25);
    connect(btnClipCopy, &QPushButton::clicked, this, &TfmCountList::btnClipCopyClick);

    tbnClose = new QPushButton(QStringLiteral("閉じる"), pnlBottom);
    tbnClose->setGeometry(174, 4, 108, 25);
    tbnClose->setDefault(true);
    connect(tbnClose, &QPushButton::clicked, this, &TfmCountList::tbnCloseClick);

    setTabOrder(btnClipCopy, tbnClose);
    setTabOrder(tbnClose, memMain);
    // The copy button takes the focus on opening; Qt would otherwise pick a widget itself.
    btnClipCopy->setFocus();

    // Centred on the screen rather than on the owner; the frame's size is not known before
    // showing, so the client area is what gets centred.
    QRect area(QPoint(), size());
    area.moveCenter(screen()->geometry().center());
    setGeometry(area);
}

TfmCountList::~TfmCountList() {
    if (fmCountList == this)
        fmCountList = nullptr;
}

void TfmCountList::btnClipCopyClick() {
    QString text = memMain->toPlainText();
    if (!text.isEmpty())
        text += QLatin1Char('\n'); // every line ends with a line break, the last one too
    QGuiApplication::clipboard()->setText(text);
    memMain->moveCursor(QTextCursor::Start);
}

void TfmCountList::tbnCloseClick() {
    close();
}

// The text box keeps Enter to itself, so Enter there does not fall through to the default button.
bool TfmCountList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memMain && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
