// The main window's fixed layout: every component at its pixel place, the menus and the dialogs.
#include "window/banner.h"
#include "window/boardview.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/playbuttons.h"
#include "window/scorepanel.h"
#include "window/widgets.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// Stage files are matched in either case, like on the file system the format comes from.
const QStringList StageFileFilters = {
    QStringLiteral("ｽﾃｰｼﾞﾃﾞｰﾀ(*.SDT) (*.sdt *.SDT)"),
    QStringLiteral("すべてのﾌｧｲﾙ(*.*) (*)"),
};

// Names the stage files' type in the dialog's list, where the system would call it unknown: the
// package installs the type, but a build folder or a copy elsewhere has none.
class StageFileTypes final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        if (info.isFile() && info.suffix().compare(QLatin1String("sdt"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Quandor ステージデータ");
        return QFileIconProvider::type(info);
    }
};

// Refuses, inside the dialog, a name in a folder that does not exist: neither reading nor
// writing can succeed there.
class StageFileDialog final : public QFileDialog {
public:
    StageFileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
        // The dialog's list asks it from a thread of its own, up to the dialog's end: it lives as
        // long as the program.
        static StageFileTypes types;
        setIconProvider(&types);
    }

    void accept() override {
        const QFileInfo chosen(selectedFiles().value(0));
        if (!chosen.isDir() && !chosen.dir().exists()) {
            QMessageBox box(
                QMessageBox::Warning, windowTitle(),
                QStringLiteral("%1\nフォルダがありません。\n正しいフォルダ名を指定して下さい。")
                    .arg(QDir::toNativeSeparators(chosen.filePath())),
                QMessageBox::Ok, this);
            box.exec();
            return;
        }
        QFileDialog::accept();
    }
};

QFileDialog* stageFileDialog(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
    // Qt's file dialog keeps its state (last folder, history) in a settings file of the user's,
    // read when it is built and written when it is destroyed. The program keeps nothing between
    // runs: its settings folder is one that can never exist, so nothing is read or written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStringLiteral("/dev/null/quandor-keeps-no-settings"));
    auto* dialog = new StageFileDialog(parent, title);
    dialog->setAcceptMode(mode);
    // Qt's own dialog, whatever the desktop offers: the same on every machine, and a test or a
    // script can answer it like any other window.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Opening a name that does not exist is the caller's error to report, not the dialog's.
    dialog->setFileMode(QFileDialog::AnyFile);
    // The list shows only the descriptions; the patterns in the last brackets stay hidden.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    if (mode == QFileDialog::AcceptSave)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setNameFilters(StageFileFilters);
    dialog->selectNameFilter(StageFileFilters.first());
    dialog->setDefaultSuffix(QStringLiteral("sdt"));
    dialog->selectFile(QStringLiteral("test.sdt"));
    return dialog;
}

} // namespace

void TfmMainQuandor::BuildLayout() {
    // Stand-ins where the IPA fonts are missing.
    QFont::insertSubstitutions(QString::fromLatin1(ProportionalFace),
                               {QStringLiteral("IPA Pゴシック"), QStringLiteral("VL PGothic"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Sans Serif")});
    QFont::insertSubstitutions(QString::fromLatin1(FixedFace),
                               {QStringLiteral("IPAゴシック"), QStringLiteral("VL Gothic"),
                                QStringLiteral("Noto Sans Mono CJK JP"),
                                QStringLiteral("Monospace")});
    QFont fixedFace = pixelFace(FixedFace, 12);
    fixedFace.setFixedPitch(true);
    fixedFace.setStyleHint(QFont::TypeWriter);
    const QFont bannerFace = pixelFace(ProportionalFace, 24);

    setWindowTitle(QString::fromUtf8(AppTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(pixelFace(ProportionalFace, 12));

    // The client area sets the window's size: menu bar plus 640 x 406, never resized.
    client = new QWidget(this);
    client->setFixedSize(640, 406);
    // The button-face colour as the client's own window colour: a background role would pass
    // on to every child, turning the black panels grey and the labels' text to ButtonText.
    QPalette buttonFace = client->palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    client->setPalette(buttonFace);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // ---- On the client area; later siblings lie above earlier ones.
    FScorePanel = std::make_unique<ScorePanel>(client, fixedFace);
    connect(FScorePanel->imgScore, &PictureBox::doubleClicked, this,
            &TfmMainQuandor::imgScoreDblClick);
    connect(FScorePanel->updSecond, &UpDown::clicked, this, &TfmMainQuandor::updSecondClick);
    connect(FScorePanel->updCount, &UpDown::clicked, this, &TfmMainQuandor::updCountClick);

    stbMain = new QStatusBar(client);
    stbMain->setGeometry(0, 387, 640, 19);
    stbMain->setSizeGripEnabled(false);
    // The only panel is also the last, which reaches to the bar's right end: "X=20,Y=16" is
    // wider than 50 pixels in the Japanese face.
    stbPanel0 = new QLabel(stbMain);
    stbPanel0->setMinimumWidth(50);
    stbPanel0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stbMain->addWidget(stbPanel0, 1);

    FBoardView = std::make_unique<BoardView>(client);
    connect(FBoardView->imgMain, &PictureBox::mouseDown, this, &TfmMainQuandor::imgMainMouseDown);
    // The status bar shows where the player was last drawn.
    connect(FBoardView.get(), &BoardView::playerDrawn, stbPanel0, [this](int x, int y) {
        stbPanel0->setText(QStringLiteral("X=%1,Y=%2").arg(x + 1).arg(y + 1));
    });

    FBanner = std::make_unique<Banner>(client, *FBoardView, seam, bannerFace);
    connect(FBoardView.get(), &BoardView::panelChanged, this, [this] { FBanner->FollowBoard(); });

    FPlayButtons = std::make_unique<PlayButtons>(FScorePanel->pnlScore);
    const PlayButtons& buttons = *FPlayButtons;
    connect(buttons.btnStart, &QToolButton::clicked, this, &TfmMainQuandor::mnuStartClick);
    connect(buttons.btnPause, &QToolButton::clicked, this, &TfmMainQuandor::mnuPauseClick);
    connect(buttons.btnGiveUp, &QToolButton::clicked, this, &TfmMainQuandor::mnuGiveUpClick);
    connect(buttons.btnUp, &QToolButton::clicked, this, &TfmMainQuandor::btnUpClick);
    connect(buttons.btnLeft, &QToolButton::clicked, this, &TfmMainQuandor::btnLeftClick);
    connect(buttons.btnRight, &QToolButton::clicked, this, &TfmMainQuandor::btnRightClick);
    connect(buttons.btnDown, &QToolButton::clicked, this, &TfmMainQuandor::btnDownClick);
    connect(buttons.btnHit, &QToolButton::clicked, this, &TfmMainQuandor::btnHitClick);

    // ---- Menus
    // A global menu bar would take the menus out of the window and change its height.
    menuBar()->setNativeMenuBar(false);
    // The handlers of mnuStageEdit and mnuPause own their check marks: the editor mode and the
    // paused state.
    const auto item = [this](QMenu* menu, const QString& caption, void (TfmMainQuandor::*handler)(),
                             bool ownsCheck = false) {
        QAction* action = menu->addAction(caption);
        if (ownsCheck) {
            action->setCheckable(true);
            connectOwnedCheck(action, this, [this, handler] { (this->*handler)(); });
        } else {
            connect(action, &QAction::triggered, this, handler);
        }
        return action;
    };

    mnuFile = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuStageEdit =
        item(mnuFile, QStringLiteral("ｽﾃｰｼﾞｴﾃﾞｨﾀ(&E)"), &TfmMainQuandor::mnuStageEditClick, true);
    mnuStageDataOpen = item(mnuFile, QStringLiteral("ｽﾃｰｼﾞﾃﾞｰﾀを開く(&O)..."),
                            &TfmMainQuandor::mnuStageDataOpenClick);
    mnuStageDataSave = item(mnuFile, QStringLiteral("ｽﾃｰｼﾞﾃﾞｰﾀの保存(&S)..."),
                            &TfmMainQuandor::mnuStageDataSaveClick);
    mnuStageCheck =
        item(mnuFile, QStringLiteral("ｽﾃｰｼﾞの検証(&V)..."), &TfmMainQuandor::mnuStageCheckClick);
    mnuFile->addSeparator();
    mnuUndo = item(mnuFile, QStringLiteral("元に戻す(&U)"), &TfmMainQuandor::mnuUndoClick);
    mnuUndo->setShortcut(Qt::CTRL | Qt::Key_Z);
    mnuRedo = item(mnuFile, QStringLiteral("やり直し(&R)"), &TfmMainQuandor::mnuRedoClick);
    mnuRedo->setShortcuts({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z});
    mnuClearBoard =
        item(mnuFile, QStringLiteral("盤面を空にする(&C)"), &TfmMainQuandor::mnuClearBoardClick);
    mnuStageSize =
        item(mnuFile, QStringLiteral("ｽﾃｰｼﾞの大きさ(&Z)..."), &TfmMainQuandor::mnuStageSizeClick);
    mnuGenerateStage = item(mnuFile, QStringLiteral("ｽﾃｰｼﾞの自動生成(&G)..."),
                            &TfmMainQuandor::mnuGenerateStageClick);
    mnuStagePack = mnuFile->addMenu(QStringLiteral("ｽﾃｰｼﾞﾊﾟｯｸ(&P)"));
    mnuPackOpen = item(mnuStagePack, QStringLiteral("ｽﾃｰｼﾞを選んで開く(&O)..."),
                       &TfmMainQuandor::mnuPackOpenClick);
    mnuPackReplace = item(mnuStagePack, QStringLiteral("元の位置に保存(&S)"),
                          &TfmMainQuandor::mnuPackReplaceClick);
    mnuPackInsert = item(mnuStagePack, QStringLiteral("ｽﾃｰｼﾞを挿入・追加(&I)..."),
                         &TfmMainQuandor::mnuPackInsertClick);
    mnuPackDelete = item(mnuStagePack, QStringLiteral("ｽﾃｰｼﾞを削除(&D)..."),
                         &TfmMainQuandor::mnuPackDeleteClick);
    // The editor's tools follow Save, which is enabled and disabled whenever a stage becomes
    // editable or stops being so.
    connect(mnuStageDataSave, &QAction::enabledChanged, this, &TfmMainQuandor::SyncEditorItems);
    mnuFile->addSeparator();
    mnuExit = item(mnuFile, QStringLiteral("終了(&X)"), &TfmMainQuandor::mnuExitClick);

    mnuGame = menuBar()->addMenu(QStringLiteral("ｹﾞｰﾑ(&G)"));
    mnuStart = item(mnuGame, QStringLiteral("ｽﾀｰﾄ(&S)"), &TfmMainQuandor::mnuStartClick);
    mnuStart->setShortcut(Qt::CTRL | Qt::Key_S);
    mnuPause = item(mnuGame, QStringLiteral("ﾎﾟｰｽﾞ(&P)"), &TfmMainQuandor::mnuPauseClick, true);
    mnuPause->setShortcut(Qt::CTRL | Qt::Key_P);
    mnuGiveUp = item(mnuGame, QStringLiteral("ｷﾞﾌﾞｱｯﾌﾟ(&O)"), &TfmMainQuandor::mnuGiveUpClick);
    mnuGiveUp->setShortcut(Qt::CTRL | Qt::Key_G);
    mnuRetry = item(mnuGame, QStringLiteral("ﾘﾄﾗｲ(&R)"), &TfmMainQuandor::mnuRetryClick);
    mnuRetry->setShortcut(Qt::CTRL | Qt::Key_R);
    mnuTakeBack = item(mnuGame, QStringLiteral("待った(&U)"), &TfmMainQuandor::mnuTakeBackClick);
    mnuRandomStage =
        item(mnuGame, QStringLiteral("ﾗﾝﾀﾞﾑｽﾃｰｼﾞ(&N)..."), &TfmMainQuandor::mnuRandomStageClick);
    mnuGame->addSeparator();
    mnuZoom = mnuGame->addMenu(QStringLiteral("表示倍率(&Z)"));
    auto* zooms = new QActionGroup(mnuZoom);
    int zoom = 0;
    for (QAction** zoomItem : {&mnuZoom1, &mnuZoom2, &mnuZoom3}) {
        ++zoom;
        *zoomItem = mnuZoom->addAction(QStringLiteral("%1倍(&%1)").arg(zoom));
        (*zoomItem)->setCheckable(true);
        zooms->addAction(*zoomItem);
        connect(*zoomItem, &QAction::triggered, this, [this, zoom] { mnuZoomClick(zoom); });
    }
    ShowZoom(FZoom);
    // A new zoom starts the program again, which would lose a play or an edited stage.
    connect(mnuZoom, &QMenu::aboutToShow, this, [this] {
        const bool idle = model.mode() == quandor::Mode::Idle;
        for (QAction* zoomItem : {mnuZoom1, mnuZoom2, mnuZoom3})
            zoomItem->setEnabled(idle);
    });

    mnuHelp = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuSearchforHelpOn =
        item(mnuHelp, QStringLiteral("ﾄﾋﾟｯｸの検索(&T)"), &TfmMainQuandor::mnuSearchforHelpOnClick);
    mnuHint = item(mnuHelp, QStringLiteral("ﾋﾝﾄ(&I)..."), &TfmMainQuandor::mnuHintClick);
    mnuWatchSolution =
        item(mnuHelp, QStringLiteral("解答を見る(&W)"), &TfmMainQuandor::mnuWatchSolutionClick);
    mnuHelp->addSeparator();
    mnuAbout = item(mnuHelp, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."), &TfmMainQuandor::mnuAboutClick);

    // After a menu closes, the menu bar keeps the keyboard (Escape leaves a title highlighted,
    // and the arrows walk the titles); the game's keys return to the game once no menu is open.
    for (QMenu* menu : {mnuFile, mnuGame, mnuHelp}) {
        connect(menu, &QMenu::aboutToHide, this, [this] {
            // Queued: walking from one menu to the next opens the next one first.
            QTimer::singleShot(0, this, [this] {
                if (!QApplication::activePopupWidget() && menuBar()->hasFocus())
                    menuBar()->clearFocus();
            });
        });
    }

    // ---- Without a place on screen
    timSecond = new QTimer(this);
    timSecond->setInterval(100);
    connect(timSecond, &QTimer::timeout, this, &TfmMainQuandor::timSecondTimer);
    timSecond->start(); // Give up at start-up stops it before the first tick

    // Centred on the screen it will be shown on; a window larger than the screen (a big zoom on
    // a small screen) keeps its menu bar on the screen.
    layout()->activate();
    const QRect available = screen()->availableGeometry();
    QRect frame = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), available);
    frame.moveTopLeft(
        {std::max(frame.left(), available.left()), std::max(frame.top(), available.top())});
    setGeometry(frame);
}

// ---- Where the parts lie

QString TfmMainQuandor::LayoutTable() const {
    QString table;
    const auto place = [&table](const char* name, const QRect& rect) {
        table += QStringLiteral("%1_x=%2 %1_y=%3 %1_w=%4 %1_h=%5\n")
                     .arg(QLatin1String(name))
                     .arg(rect.x())
                     .arg(rect.y())
                     .arg(rect.width())
                     .arg(rect.height());
    };
    const auto onClient = [this](const QWidget* widget) {
        return QRect(widget->mapTo(client, QPoint(0, 0)), widget->size());
    };
    place("client", client->rect());
    table += QStringLiteral("cell_size=%1\n").arg(CellSize);
    const ScorePanel& score = *FScorePanel;
    place("board", onClient(FBoardView->imgMain));
    place("score", score.pnlScore->contentsRect().translated(score.pnlScore->pos()));
    const QPoint scorePicture = score.imgScore->mapTo(client, QPoint(0, 0));
    place("time_limit", QRect(scorePicture + TimeLimitPos, NumberSize));
    place("move_limit", QRect(scorePicture + MoveLimitPos, NumberSize));
    place("move_count", QRect(scorePicture + MoveCountPos, NumberSize));
    place("time_updown", onClient(score.updSecond));
    place("move_updown", onClient(score.updCount));
    place("time_caption", onClient(score.lblTitle2));
    place("move_caption", onClient(score.lblTitle3));
    place("banner", onClient(FBanner->lblMessageF));
    return table;
}

void TfmMainQuandor::ClearScreens(int rows, int cols) {
    FBoardView->ClearScreens(rows, cols);
    FScorePanel->Clear();
}

// ---- Zoom

void TfmMainQuandor::ShowZoom(int zoom) {
    FZoom = zoom;
    mnuZoom1->setChecked(zoom == 1);
    mnuZoom2->setChecked(zoom == 2);
    mnuZoom3->setChecked(zoom == 3);
}

void TfmMainQuandor::mnuZoomClick(int zoom) {
    ShowZoom(FZoom); // the window keeps its zoom until the program has started again
    if (zoom != FZoom)
        emit zoomChosen(zoom);
}

// Built when first used: building one lists a folder and loads the file types and icons, which
// a start-up need not wait for.
QFileDialog& TfmMainQuandor::OpenDialog() {
    if (!dlgOpen)
        dlgOpen = stageFileDialog(this, QStringLiteral("ｽﾃｰｼﾞﾃﾞｰﾀを開く"), QFileDialog::AcceptOpen);
    return *dlgOpen;
}

QFileDialog& TfmMainQuandor::SaveDialog() {
    if (!dlgSave)
        dlgSave = stageFileDialog(this, QStringLiteral("ｽﾃｰｼﾞﾃﾞｰﾀを保存"), QFileDialog::AcceptSave);
    return *dlgSave;
}
