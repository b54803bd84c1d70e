// The main window: it is made of parts that each keep their own components and drawing (the board
// view, the score panel, the banner, the play's buttons), passes what the user did to the game and
// shows what the game returns through them. The rules live in the toolkit-free core (src/core).
#pragma once

#include "core/editor.h"
#include "core/game.h"
#include "core/solver.h"
#include "core/stagehints.h"

#include <QMainWindow>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QWidget;
class Banner;
class BoardView;
class PlayButtons;
class ScorePanel;
class Seam;

// Loads Qt's Japanese catalogue for Qt's own texts (the file dialogs' buttons and labels, the
// menus of text boxes). False when it is not installed: those texts then stay in English.
bool InstallQtTranslations();

// The parts are reached through the window, and their components through the parts, which
// build them once; the window's own fields and components are public so that tests can drive and
// inspect the window, and only its own handlers write them.
class TfmMainQuandor : public QMainWindow {
    Q_OBJECT

public:
    explicit TfmMainQuandor(Seam& seam, QWidget* parent = nullptr);
    TfmMainQuandor();
    ~TfmMainQuandor() override;

    // ---- The game: the window shows it and passes it what the user did, never writes it
    const quandor::Game& game() const { return model; }
    // The solution list of the stage on the board.
    QStringList SolutionList() const;

    // The stage being edited, its undo and redo, its pack and its unsaved edits.
    const quandor::StageEditor& stageEditor() const { return editor; }

    // ---- The stage file of a play (stageio.cpp); empty for the one beside the program
    std::string FStageFile;     // read by Start
    std::string FNextStageFile; // handed over since the last Start; Start takes it over
    int FZoom = 1;              // the window's size, times its 640 x 424 pixels

    // The names and hints of the stage list's stages, from the hint file beside its stage file;
    // index i is stage i + 1. Fewer, or none, when the file has not got them.
    std::vector<quandor::StageHint> stageHints;

    // ---- The window's parts, each with its components (layout.cpp builds them)
    BoardView& boardView() { return *FBoardView; }
    const BoardView& boardView() const { return *FBoardView; }
    ScorePanel& scorePanel() { return *FScorePanel; }
    const ScorePanel& scorePanel() const { return *FScorePanel; }
    Banner& banner() { return *FBanner; }
    const Banner& banner() const { return *FBanner; }
    PlayButtons& playButtons() { return *FPlayButtons; }
    const PlayButtons& playButtons() const { return *FPlayButtons; }

    // ---- Components of the window itself (layout.cpp builds them)
    QWidget* client = nullptr; // the 640 x 406 client area below the menu bar
    QStatusBar* stbMain = nullptr;
    QLabel* stbPanel0 = nullptr; // the status bar's only panel
    QTimer* timSecond = nullptr;
    QFileDialog* dlgOpen = nullptr; // built by OpenDialog() when first used
    QFileDialog* dlgSave = nullptr; // built by SaveDialog() when first used

    QMenu* mnuFile = nullptr;
    QAction* mnuStageEdit = nullptr;
    QAction* mnuStageDataOpen = nullptr;
    QAction* mnuStageDataSave = nullptr;
    // The editor's tools; enabled while Save is, undo and redo while there is something to undo
    // or redo.
    QAction* mnuStageCheck = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuClearBoard = nullptr;
    QAction* mnuStageSize = nullptr;
    QAction* mnuGenerateStage = nullptr;
    QMenu* mnuStagePack = nullptr;
    QAction* mnuPackOpen = nullptr;
    QAction* mnuPackReplace = nullptr; // also only while the stage has a place in a pack
    QAction* mnuPackInsert = nullptr;
    QAction* mnuPackDelete = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuGame = nullptr;
    QAction* mnuStart = nullptr;
    QAction* mnuPause = nullptr;
    QAction* mnuGiveUp = nullptr;
    QAction* mnuRetry = nullptr;
    QAction* mnuTakeBack = nullptr;
    QAction* mnuRandomStage = nullptr;
    QMenu* mnuZoom = nullptr; // the window's size; its items are enabled only while idle
    QAction* mnuZoom1 = nullptr;
    QAction* mnuZoom2 = nullptr;
    QAction* mnuZoom3 = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuSearchforHelpOn = nullptr;
    QAction* mnuHint = nullptr;
    QAction* mnuWatchSolution = nullptr;
    QAction* mnuAbout = nullptr;

    // ---- Event handlers
    void FormCreate();                                           // commands.cpp
    void FormKeyDown(int key);                                   // keys.cpp; key is a Qt::Key
    void mnuStartClick();                                        // commands.cpp
    void mnuGiveUpClick();                                       // commands.cpp
    void mnuPauseClick();                                        // commands.cpp
    void mnuRetryClick();                                        // commands.cpp
    void mnuTakeBackClick();                                     // takeback.cpp
    void mnuRandomStageClick();                                  // generate.cpp
    void mnuHintClick();                                         // hint.cpp
    void mnuWatchSolutionClick();                                // watch.cpp
    void mnuAboutClick();                                        // commands.cpp
    void mnuSearchforHelpOnClick();                              // commands.cpp
    void mnuExitClick();                                         // commands.cpp
    void btnUpClick();                                           // keys.cpp
    void btnLeftClick();                                         // keys.cpp
    void btnRightClick();                                        // keys.cpp
    void btnDownClick();                                         // keys.cpp
    void btnHitClick();                                          // keys.cpp
    void timSecondTimer();                                       // clock.cpp
    void mnuStageEditClick();                                    // editor.cpp
    void mnuStageDataOpenClick();                                // editor.cpp
    void mnuStageDataSaveClick();                                // editor.cpp
    void imgMainMouseDown(Qt::MouseButton button, int x, int y); // editor.cpp
    void updSecondClick();                                       // editor.cpp
    void updCountClick();                                        // editor.cpp
    void mnuZoomClick(int zoom);                                 // layout.cpp
    void mnuStageCheckClick();                                   // stagecheck.cpp
    void mnuUndoClick();                                         // editortools.cpp
    void mnuRedoClick();                                         // editortools.cpp
    void mnuClearBoardClick();                                   // editortools.cpp
    void mnuStageSizeClick();                                    // editortools.cpp
    void mnuGenerateStageClick();                                // generate.cpp
    void imgScoreDblClick(int x, int y);                         // editortools.cpp
    void mnuPackOpenClick();                                     // stagepack.cpp
    void mnuPackReplaceClick();                                  // stagepack.cpp
    void mnuPackInsertClick();                                   // stagepack.cpp
    void mnuPackDeleteClick();                                   // stagepack.cpp

    void SyncButtons(); // commands.cpp

    // ---- Stage data (stageio.cpp)
    // Reads the stage file into lines; false, after its message, when it cannot be read.
    bool LoadStageFile(const QString& path, std::vector<std::string>& lines);
    // path: the path's bytes, as the file system has them.
    bool LoadStageFile(const std::string& path, std::vector<std::string>& lines);
    // Writes lines, or bytes, as the stage file: whole or not at all, or where the folder takes
    // no new file, in place once the user agrees. Shows the error and returns false when it
    // cannot.
    bool SaveStageFile(const QString& path, const std::vector<std::string>& lines);
    bool WriteStageFile(const QString& path, std::string_view bytes);
    // The program's own path with the extension ".sdt", as the file system names it: a folder
    // name that is not valid UTF-8 does not survive a QString.
    std::string StageFilePath() const;
    // The stage file, as the file system names it, that Start reads from now on (a stage file
    // given on the command line or handed over by a later start), in place of the one beside the
    // program; its stages are then offered from the first.
    void HandStageFile(const std::string& path);
    // The stage file that the next Start will read; empty for the one beside the program.
    std::string NextStageFile() const;

    // Where the window's parts lie on its client area, as shell assignments such as "board_x=2
    // board_y=2 board_w=480 board_h=384", for the checks on a real screen (layout.cpp).
    QString LayoutTable() const;

    // ---- Zoom (layout.cpp)
    // Shows the window's zoom, as the program was started with, in the zoom menu.
    void ShowZoom(int zoom);

    // ---- Play (keys.cpp)
    void HitBlock();         // hit.cpp, like the solution list
    void ShowSolutionList(); // modal, until the user closes it
    void ShowSolutionList(const QStringList& lines);

    // The board panel takes rows x cols cells; board and score pictures go black (layout.cpp).
    void ClearScreens(int rows, int cols);

    // ---- Editor (editor.cpp)
    // Checks the edited stage before it is saved; false after the warning of its problem.
    bool StoreEditedStage();
    // Shows line as the edited stage; a line that is not a stage to play shows its message, and
    // the fields it gave before its fault are the edited stage's.
    void ShowEditor(const std::string& line);
    // Shows the edited stage once the editor has taken a line: shown false, the line was not a
    // stage to play, and its message is shown first.
    void ShowTakenStage(bool shown);
    // Shows the stage being edited as it stands: board, limits and controls.
    void ShowEditedStage();
    // The editor is on and neither a play nor a check of the stage runs.
    bool StageEditable() const;
    // Shows the warning for a problem of the edited stage; false when there is none.
    bool WarnOfProblem(const std::optional<quandor::StageProblem>& problem);
    // The edit tools (editortools.cpp): a whole new stage put in place of the edited one; a limit
    // set.
    void ReplaceEditedStage(const quandor::Stage& after, quandor::EditKind kind);
    void SetLimit(quandor::EditKind kind, int value); // MoveLimit or TimeLimit
    void SyncEditorItems();
    // A search by the solver off the window's thread (search.cpp), with a dialog showing its
    // progress once it takes a while; nothing when the user cancelled.
    struct SearchTexts {
        QString caption;
        QString searching; // the dialog's label, above the moves searched so far
        QString stopping;  // its label once cancelled, until the search has stopped
        double seconds;    // the search's budget
    };
    std::optional<quandor::Solution> SolveWithProgress(const quandor::Stage& stage,
                                                       const SearchTexts& texts);
    // Work off the window's thread (search.cpp) with the same dialog: its label, which the work
    // may change from its thread through tell, and Cancel or closing the window, which set cancel
    // and wait for the work to end. False when it was cancelled.
    using Tell = std::function<void(const QString&)>;
    bool WorkWithProgress(const QString& caption, const QString& label, const QString& stopping,
                          std::atomic<bool>& cancel, const std::function<void(const Tell&)>& work);
    // The check (stagecheck.cpp); Save's glance, which may save anyway.
    bool SaveCheckPasses();
    QFileDialog& OpenDialog(); // layout.cpp, like the one below
    QFileDialog& SaveDialog();
    std::optional<QString> ChooseFileToOpen(); // nothing when the user cancels
    std::optional<QString> ChooseFileToSave();

    // The message boxes of the program: one OK button, caption by kind.
    void ShowError(const QString& text);   // "エラー"
    void ShowWarning(const QString& text); // "警告"
    // A question of two buttons, caption by kind: the first goes on, the second, the default and
    // Escape's, goes back. True when the user chose to go on.
    enum class Question { Warning, Confirm }; // "警告", "確認"
    bool AskToGoOn(Question kind, const QString& text, const QString& goOn, const QString& back);

signals:
    // The user chose another zoom while idle: the program starts again with it, since the toolkit
    // sets a window's scale only when the program starts.
    void zoomChosen(int zoom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // key preview, keys.cpp

private:
    void BuildLayout(); // layout.cpp

    // ---- Play flow (commands.cpp)
    // What starting a stage did: the stage announced and on the board, the play ended, or the
    // editor's stage refused.
    void ShowStageStart(const quandor::StageStart& start);
    void EnterPlay(); // the panels of a play, for each stage it starts
    void StartStage();
    // The score panel as the play on the board stands.
    void DrawScore();
    // The window at rest, when a play has ended and at start-up: idle, or the editor.
    void ShowAtRest();
    // The commands' enabled states and check marks, and the clock's timer, as the game stands.
    void ShowCommands();
    void TakeHandedStageFile(); // at Start (stageio.cpp)

    // ---- Play (keys.cpp)
    // The player turned or stepped from `from`, on the board or in the editor.
    void ShowPlayerMove(quandor::Cell from, const quandor::PlayerMove& move);
    // The animation of a hit already applied: after is the board it left (hit.cpp, like the
    // three below).
    void ShowHit(const quandor::HitPlan& plan, const quandor::Board& after);
    // A hit that ended the stage or the play: its banners and dialog, and what follows.
    void ShowHitOutcome(const quandor::GameHit& hit);
    // The animation of a hit the play has made: a block's step of its flight, a break.
    void MoveBlock(int toX, int toY, int fromX, int fromY, int value);
    void BreakBlock(int x, int y);
    // The solution played on the board from the stage's start, until it ends or the user stops
    // it (watch.cpp).
    void WatchSolution(const quandor::Stage& stage, const quandor::Solution& solution);

    // The check of the edited stage (stagecheck.cpp): its search holds the commands that would
    // change the stage or start a play.
    void HoldCommands(bool held);

    Seam& seam;
    quandor::Game model;
    quandor::StageEditor editor;
    bool checking = false; // the solver searches the edited stage
    std::unique_ptr<ScorePanel> FScorePanel;
    std::unique_ptr<BoardView> FBoardView;
    std::unique_ptr<Banner> FBanner;
    std::unique_ptr<PlayButtons> FPlayButtons;
};
