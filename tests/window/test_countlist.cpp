// The solution list dialog: its layout, keyboard behaviour and the copy to the clipboard.
#include "support/modal.h"
#include "window/countlist.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

const QStringList solution{
    QStringLiteral("X=3,Y=5,上のブロックを壊す"),
    QStringLiteral("X=3,Y=4,右のブロックを飛ばす"),
    QStringLiteral("X=4,Y=4,下のブロックを飛ばす"),
};

// A key typed by the user goes to the focused widget; with no focus (a dialog that closed too
// early) it goes nowhere.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* focused = QApplication::focusWidget())
        QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
}

} // namespace

class TestCountList : public QObject {
    Q_OBJECT

private slots:
    void layout();
    void focusStartsOnCopyAndTabsInOrder();
    void enterRunsTheFocusedButton();
    void copyPutsEveryLineOnTheClipboard();
    void closes_data();
    void closes();
    void globalReferenceFollowsTheDialog();
};

void TestCountList::layout() {
    QWidget owner;
    TfmCountList dialog(&owner);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("解答リスト"));
    QCOMPARE(dialog.minimumSize(), QSize(334, 276));
    QCOMPARE(dialog.maximumSize(), QSize(334, 276));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
    QCOMPARE(dialog.font().family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(dialog.font().pixelSize(), 12);

    QCOMPARE(dialog.memMain->geometry(), QRect(0, 0, 334, 245));
    QVERIFY(dialog.memMain->isReadOnly());
    QCOMPARE(dialog.memMain->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(dialog.memMain->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(dialog.pnlBottom->geometry(), QRect(0, 245, 334, 31));
    QCOMPARE(dialog.btnClipCopy->parentWidget(), dialog.pnlBottom);
    QCOMPARE(dialog.btnClipCopy->geometry(), QRect(60, 4, 108, 25));
    QCOMPARE(dialog.btnClipCopy->text(), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"));
    QCOMPARE(dialog.tbnClose->geometry(), QRect(174, 4, 108, 25));
    QCOMPARE(dialog.tbnClose->text(), QStringLiteral("閉じる"));
    QVERIFY(dialog.tbnClose->isDefault());
    QVERIFY(!dialog.btnClipCopy->isDefault());

    // Centred on the screen, not on its owner.
    owner.move(0, 0);
    dialog.show();
    QCOMPARE(dialog.geometry().center(), dialog.screen()->geometry().center());
}

void TestCountList::focusStartsOnCopyAndTabsInOrder() {
    TfmCountList dialog(nullptr);
    dialog.memMain->setPlainText(solution.join('\n'));
    QList<QWidget*> visited;
    answerNextModal([&](QWidget* modal) {
        for (int i = 0; i < 4; ++i) {
            visited << QApplication::focusWidget();
            press(Qt::Key_Tab);
        }
        visited << QApplication::focusWidget();
        modal->close();
    });
    dialog.exec();
    const QList<QWidget*> expected{dialog.btnClipCopy, dialog.tbnClose, dialog.memMain,
                                   dialog.btnClipCopy, dialog.tbnClose};
    QCOMPARE(visited, expected);
}

// Enter clicks the focused button (the copy button at first, which must not close the dialog);
// the text box swallows Enter.
void TestCountList::enterRunsTheFocusedButton() {
    TfmCountList dialog(nullptr);
    dialog.memMain->setPlainText(solution.join('\n'));
    QGuiApplication::clipboard()->clear();
    QString afterCopy;
    bool openAfterCopy = false;
    bool openAfterEnterInText = false;
    answerNextModal([&](QWidget* modal) {
        press(Qt::Key_Return);
        afterCopy = QGuiApplication::clipboard()->text();
        openAfterCopy = modal->isVisible();
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        press(Qt::Key_Enter);
        openAfterEnterInText = modal->isVisible();
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Return); // on the close button
        if (modal->isVisible())
            modal->close(); // keep the test from hanging; the result below fails it
    });
    const int result = dialog.exec();
    QCOMPARE(afterCopy, solution.join('\n') + '\n');
    QVERIFY(openAfterCopy);
    QVERIFY(openAfterEnterInText);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestCountList::copyPutsEveryLineOnTheClipboard() {
    TfmCountList dialog(nullptr);
    // Long enough to wrap and to scroll: wrapping must not add line breaks to the copy.
    QStringList lines = solution;
    lines << QStringLiteral("X=1,Y=1,") + QString(60, QChar(u'右'));
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("X=%1,Y=2,左のブロックを飛ばす").arg(i + 1);
    dialog.memMain->setPlainText(lines.join('\n'));
    dialog.show();
    dialog.memMain->selectAll();

    dialog.btnClipCopyClick();
    dialog.btnClipCopyClick(); // copying again gives the same text

    QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n') + '\n');
    QVERIFY(!dialog.memMain->textCursor().hasSelection());
    QCOMPARE(dialog.memMain->textCursor().position(), 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.memMain->verticalScrollBar()->maximum() > 0);
}

void TestCountList::closes_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Esc") << 0;
    QTest::newRow("close button") << 1;
    QTest::newRow("close box") << 2;
}

void TestCountList::closes() {
    QFETCH(int, way);
    TfmCountList dialog(nullptr);
    answerNextModal([&](QWidget* modal) {
        if (way == 0)
            press(Qt::Key_Escape);
        else if (way == 1)
            QTest::mouseClick(dialog.tbnClose, Qt::LeftButton);
        else
            modal->close(); // what the window system's close box asks for
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestCountList::globalReferenceFollowsTheDialog() {
    {
        TfmCountList first(nullptr);
        QCOMPARE(fmCountList, &first);
        TfmCountList second(nullptr);
        QCOMPARE(fmCountList, &second);
    }
    QCOMPARE(fmCountList, nullptr);
}

QTEST_MAIN(TestCountList)
#include "test_countlist.moc"
