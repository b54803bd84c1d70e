/*
 * Builds the main window and asks or tells the user things through message boxes. The constructor
 * lays out the parts first, since the key handling and FormCreate that follow work on them.
 */
#include "window/mainwindow.h"

#include "window/banner.h"
#include "window/boardview.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
#include "window/seam.h"
#include "window/widgets.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

bool InstallQtTranslations() {
    // Installing does not pass ownership, so the application is made the parent and the translator
    // lives as long as it.
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

TfmMainQuandor::TfmMainQuandor(Seam& seam, QWidget* parent) : QMainWindow(parent), seam(seam) {
    BuildLayout();
    qApp->installEventFilter(this); // key preview: every key press reaches FormKeyDown first
    FormCreate();
}

TfmMainQuandor::TfmMainQuandor() : TfmMainQuandor(realSeam()) {}

// Defined here because the header only forward-declares the parts, and unique_ptr needs their full
// types to delete them.
TfmMainQuandor::~TfmMainQuandor() = default;

void TfmMainQuandor::ShowError(const QString& text) {
    showMessage(this, QMessageBox::Critical, QStringLiteral("エラー"), text);
}

void TfmMainQuandor::ShowWarning(const QString& text) {
    showMessage(this, QMessageBox::Warning, QStringLiteral("警告"), text);
}

bool TfmMainQuandor::AskToGoOn(Question kind, const QString& text, const QString& goOn,
                               const QString& back) {
    const bool warning = kind == Question::Warning;
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question,
                    warning ? QStringLiteral("警告") : QStringLiteral("確認"), text,
                    QMessageBox::NoButton, this);
    QAbstractButton* forward = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* backward = box.addButton(back, QMessageBox::RejectRole);
    box.setDefaultButton(backward);
    box.setEscapeButton(backward);
    box.exec();
    // Compares buttons because exec() gives no standard button code for custom ones; Escape or
    // closing the box counts as backward, hence false.
    return box.clickedButton() == forward;
}
