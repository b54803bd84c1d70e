// The command-line tool, run as a user runs it.
#include "core/stagefile.h"
#include "core/stagehints.h"
#include "core/stageline.h"
#include "support/boardtext.h"
#include "support/endlesssearch.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace quandor;

namespace {

// What one process left behind. Both streams are decoded as UTF-8, since the tool prints arrows
// and Japanese move texts, and they are kept apart so that a test can tell a result on out from a
// complaint on err.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// A run that does not end within 30 s is killed and gives the exit code -1. fileSizeLimit, when
// given, is the most a file the tool writes may hold.
Run run(const QStringList& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
    QProcess process;
    // The modifier runs in the child after the fork and before the tool is executed, so the limit
    // binds the tool and not the test program, which goes on writing its own files. A write past
    // the limit fails, but it also raises SIGXFSZ, whose default action ends a process: a test
    // that expects exit code 1 and a message thus also needs the tool to outlive that signal.
    process.setChildProcessModifier([fileSizeLimit] {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(QUANDOR_STAGES), args);
    // False comes back for a tool that could not be started too, so -1 stands for that as well as
    // for a timeout. The second wait collects the killed process before the QProcess is destroyed.
    if (!process.waitForFinished()) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, {}};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A playable 5 x 6 stage: three diamonds apart, away from the edges.
std::string playableLine() {
    // The header reads 05 rows, 06 columns, the player's row 00 and column 00, move limit 003 and
    // time limit 060; the board follows row by row, 2 being a diamond. Counted from 0 as (x, y),
    // the diamonds stand at (1, 1), (3, 1) and (3, 3). Tests patch single characters of this line,
    // so a change to its size or limits shifts their offsets and the texts they expect.
    return "05060000"
           "003"
           "060"
           "000000"
           "020200"
           "000000"
           "000200"
           "000000";
}

} // namespace

// Runs the built tool as a separate process on files made for the case, then compares the exit
// code and both streams with what a user should see. The helpers write sources and stage files
// into one directory shared by the whole class, while tests that list a directory or need a pipe
// or link make their own. Exit code 0 means success, 1 that a file or a stage in it failed, and 2
// that the arguments were wrong. Slots ending in _data supply the rows for the slot of the same
// name.
class TestQuandorStages : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // The name is the same at each call, so a second source overwrites the first: run the tool on
    // one before writing the next. The temporary stream is closed at the end of its statement, so
    // the text is on disk when the path is returned.
    QString sourceOf(const std::string& text) {
        const QString path = dir.filePath(QStringLiteral("test.stages"));
        std::ofstream(path.toStdString()) << text;
        return path;
    }

    // The lines must be ones that encodeStageFile accepts, because its result is used at once.
    // Being encodable is less than being playable: the tests also pass stages with two diamonds or
    // a line that does not parse, and leave the refusal to the tool. Equal names overwrite each
    // other within the class's directory.
    QString fileOf(const std::vector<std::string>& lines, const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        std::ofstream(path.toStdString(), std::ios::binary) << *encodeStageFile(lines);
        return path;
    }

private slots:
    void dumpPrintsWhatTheReaderForms() {
        // Since 37 is odd, i * 37 modulo 256 runs through all 256 byte values before it repeats,
        // for example i = 7 gives 259, stored as 3. The 700 bytes therefore hold each value at
        // least twice, and dump has to cope with bytes no encoder chose.
        std::string bytes(700, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 37);
        const QString path = dir.filePath(QStringLiteral("noise.sdt"));
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        // The expected text comes from the reader itself, so the test holds dump to the reader's
        // result, whatever that is for such bytes, and not to a second decoding written here.
        std::vector<std::string> lines;
        QVERIFY(readStageFile(path.toStdString(), lines));
        QString expected;
        for (const auto& line : lines)
            expected += QString::fromStdString(line) + '\n';
        const Run dump = run({QStringLiteral("dump"), path});
        QCOMPARE(dump.exitCode, 0);
        QCOMPARE(dump.out, expected);
    }

    void checkNamesTheFirstProblemOfEachStage() {
        // The Pos constants count from 1, hence the - 1 for a string index. Adding 6 skips row 0
        // of the six columns and adding 1 more reaches column 1, the diamond at (1, 1); clearing
        // it leaves two.
        std::string twoDiamonds = playableLine();
        twoDiamonds[PosCells - 1 + 6 + 1] = '0';
        std::string noTime = playableLine();
        noTime.replace(PosTimeLimit - 1, 3, "000");
        // Row 1 becomes three neighbouring diamonds. Row 3, at offset 18 = 3 * 6, must be emptied
        // as well, or the stage would have four diamonds and be refused for their number instead.
        std::string lined = playableLine();
        lined.replace(PosCells - 1 + 6, 6, "022200");
        lined.replace(PosCells - 1 + 18, 6, "000000");
        // Row 1 now has diamonds at x = 0 and x = 5. A hit sends a block away from the player, so
        // leaving a side edge would need the player outside the board: these two stay five columns
        // apart and can never be neighbours in a line.
        std::string deadEnd = playableLine();
        deadEnd.replace(PosCells - 1 + 6, 6, "200002");
        const QString path = fileOf(
            {playableLine(), twoDiamonds, noTime, lined, deadEnd, "17200000001001"}, "mixed.sdt");
        // One file holds all six stages, which shows that check goes on after a failure and
        // numbers the stages by their place in the file. The last line is a bare header of 17 rows
        // and 20 columns, without cells.
        const Run check = run({QStringLiteral("check"), path});
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.out, QStringLiteral("stage 1: ok\n"
                                           "stage 2: 2 diamonds instead of 3\n"
                                           "stage 3: no time limit\n"
                                           "stage 4: the diamonds are lined up at the start\n"
                                           "stage 5: a dead end at the start\n"
                                           "stage 6: the stage data has a format error\n"));
        // The file of mixed stages fails as a whole, so exit code 0 needs a file of its own in
        // which no stage has a problem.
        QCOMPARE(run({QStringLiteral("check"), fileOf({playableLine()}, "good.sdt")}).exitCode, 0);
    }

    // A move limit of 0 would also make a dead end at the start: the tool names what the editor's
    // check names first.
    void checkNamesWhatTheEditorNames() {
        std::string noMoves = playableLine();
        noMoves.replace(PosMoveLimit - 1, 3, "000");
        Stage stage;
        // The core's own answer is pinned before the tool runs: if the order of its checks
        // changes, the test fails here and not at the tool's text.
        QVERIFY(parseStageLine(noMoves, stage));
        QCOMPARE(stageProblem(stage), std::optional(StageProblem::NoMoveLimit));
        const Run check = run({QStringLiteral("check"), fileOf({noMoves}, "nomoves.sdt")});
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.out, QStringLiteral("stage 1: no move limit\n"));
    }

    // --solve (before or after FILE) adds whether each playable stage can be cleared within its
    // own move limit; one that cannot fails the check like a stage that cannot be played.
    void checkSolveTellsTheLimit() {
        // The diamond below the gap flies up against the block: a line in one move.
        const std::string oneHit = "05060402003060"
                                   "000000"
                                   "001000"
                                   "020200"
                                   "002000"
                                   "000000";
        std::string twoDiamonds = playableLine();
        twoDiamonds[PosCells - 1 + 6 + 1] = '0';
        // In the first stage the player at (2, 4) hits the diamond at (2, 3); it flies up to (2,
        // 2), where the block at (2, 1) stops it between the diamonds at (1, 2) and (3, 2). That
        // takes 1 move of the limit 003, which leaves 2 to spare. The third stage gets its usual
        // problem in place of a result of solving.
        const QString path = fileOf({oneHit, playableLine(), twoDiamonds}, "limits.sdt");
        const Run check = run({QStringLiteral("check"), QStringLiteral("--solve"), path});
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.out, QStringLiteral("stage 1: ok, cleared in 1 of 3 moves (2 to spare)\n"
                                           "stage 2: cannot be cleared within its move limit of 3\n"
                                           "stage 3: 2 diamonds instead of 3\n"));
        const QString good = fileOf({oneHit}, "good.sdt");
        // Here the option follows the file, and the only stage can be cleared, so the same command
        // gives 0.
        QCOMPARE(run({QStringLiteral("check"), good, QStringLiteral("--solve")}).exitCode, 0);
    }

    // Neither blocks on a pipe nor reads an endless device: the game's own reader refuses both.
    void dumpAndCheckReadRegularFilesOnly_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("pipe"); // else a link to an endless device
        for (const char* command : {"dump", "check"}) {
            // The command is part of the row's name, so a failure tells which of the two commands
            // and which kind of file was at fault.
            QTest::addRow("%s, named pipe", command) << command << true;
            QTest::addRow("%s, link to /dev/zero", command) << command << false;
        }
    }
    void dumpAndCheckReadRegularFilesOnly() {
        QFETCH(QString, command);
        QFETCH(bool, pipe);
        // Each row needs a fresh directory: the file name is fixed, and neither mkfifo nor
        // create_symlink replaces something that exists.
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("quandor.sdt"));
        // Opening a pipe for reading waits for a writer, and none ever comes; /dev/zero never
        // reaches an end. A tool that tried either would be killed by run and give -1 instead of
        // the 1 expected below.
        if (pipe)
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", path.toStdString());
        const Run result = run({command, path});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err,
                 QStringLiteral("quandor-stages: cannot read stage file '%1'\n").arg(path));
    }

    // The comment lines right above a header are the stage's hint, joined into one line; a
    // blank line cuts them off.
    void buildWritesTheStagesOfASource() {
        const QString source = sourceOf("; stages for a test\n"
                                        "\n"
                                        ";  Break the corner,\n"
                                        ";\n"
                                        "; then  hit.  \n"
                                        "stage \"Small \\\"S\\\"\" moves 5 time 60\n"
                                        ".#*\n"
                                        "@3*\n" // an obstacle without picture
                                        "*..\n"
                                        "\n"
                                        "   ; a comment may be indented\n"
                                        "stage \"Wide\" moves 12 time 999\n"
                                        "..*..*.*.@..........\n"
                                        "; not a hint\n"
                                        "\n"
                                        "stage \"ダイヤ\" moves 12 time 999\n"
                                        "..*..*.*.@..........\n");
        const QString out = dir.filePath(QStringLiteral("built.sdt"));
        const Run build = run({QStringLiteral("build"), source, out});
        QCOMPARE(build.exitCode, 0);
        std::vector<std::string> lines;
        QVERIFY(readStageFile(out.toStdString(), lines));
        QCOMPARE(lines.size(), std::size_t(3));
        // Fourteen header characters and nine cells make 23: 3 rows, 3 columns, player at row 1
        // and column 0, 5 moves, time 60. In the cells '.' and '@' become 0, '#' 1, '*' 2 and the
        // obstacle keeps its 3; the player is recorded in the header alone.
        QCOMPARE(lines[0].substr(0, 23), std::string("03030100005060"
                                                     "012032200"));
        // One row of 20 columns, so 14 + 20 = 34 characters are compared. The '@' at column 9
        // gives the 09 of the header.
        QCOMPARE(lines[1].substr(0, 34), std::string("01200009012999"
                                                     "00200202000000000000"));
        // Each comment line is trimmed at its ends and the bare ";" adds nothing, yet the two
        // spaces inside "then  hit." stay. "stages for a test" and "not a hint" are each followed
        // by a blank line and so belong to no stage. A stage without a hint still has an entry,
        // with an empty text, so that names and stages stay in step.
        const std::vector<StageHint> expected = {
            {"Small \"S\"", "Break the corner, then  hit."},
            {"Wide", "a comment may be indented"},
            {"ダイヤ", ""},
        };
        QVERIFY(readHintFile(dir.filePath(QStringLiteral("built.hints")).toStdString()) ==
                expected);
        QCOMPARE(build.out, QStringLiteral("3 stages written to %1, their names and hints to %2\n")
                                .arg(out, dir.filePath(QStringLiteral("built.hints"))));
    }

    // OUT is replaced only by a file written whole: a write that fails leaves what was there,
    // and nothing beside it.
    void buildReplacesOutOnlyWhenWrittenWhole() {
        // A directory of its own, because the test lists its contents and files of other tests
        // would show up.
        QTemporaryDir here;
        const QString source = sourceOf("stage \"S\" moves 5 time 60\n@*.\n.**\n");
        const QString out = here.filePath(QStringLiteral("pack.sdt"));
        const QByteArray previous(512, 'U');
        {
            QFile file(out);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size());
        }

        // Below one record: the new file cannot be written.
        const Run failed = run({QStringLiteral("build"), source, out}, 100);
        QCOMPARE(failed.exitCode, 1);
        QCOMPARE(failed.err,
                 QStringLiteral("quandor-stages: cannot write stage file '%1'\n").arg(out));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), previous);
        file.close();
        // Hidden files are listed too, so a temporary file left by the failed write would be seen,
        // whatever its name.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pack.sdt"});

        QCOMPARE(run({QStringLiteral("build"), source, out}).exitCode, 0);
        // A single stage gives exactly one record. That is shorter than the 512 bytes there
        // before, so the size also shows that no tail of the old file remains.
        QCOMPARE(QFileInfo(out).size(), qint64(RecordSize));
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"pack.hints", "pack.sdt"}));
    }

    // A link stays a link: the stage file is written where it leads, even where nothing is yet,
    // with the hint file beside it there, where the game looks for it.
    void buildPutsTheHintFileBesideALinksTarget_data() {
        QTest::addColumn<bool>("existed");
        QTest::newRow("a link to a file elsewhere") << true;
        QTest::newRow("a link to nothing yet") << false;
    }
    void buildPutsTheHintFileBesideALinksTarget() {
        QFETCH(bool, existed);
        namespace fs = std::filesystem;
        QTemporaryDir here;
        const fs::path root = here.path().toStdString();
        // The target's directory exists in both rows; only the file in it may be absent, so the
        // link dangles without making the write impossible.
        fs::create_directory(root / "data");
        const fs::path real = root / "data" / "real.sdt";
        const fs::path out = root / "pack.sdt";
        if (existed)
            std::ofstream(real, std::ios::binary) << std::string(512, 'U');
        // The link's text is relative and counts from the link's own directory, not from where the
        // tool runs. A tool that opened this text as it stands would look for data/ below its
        // working directory.
        fs::create_symlink("data/real.sdt", out);

        const QString source = sourceOf("stage \"S\" moves 5 time 60\n@*.\n.**\n");
        const Run build = run({QStringLiteral("build"), source, QString::fromStdString(out)});
        QCOMPARE(build.exitCode, 0);
        // Moving a new file over the path given would have replaced the link itself by a regular
        // file, leaving real.sdt missing or old. The checks here and below hold the link, its
        // target and the place of the hint file together.
        QVERIFY(fs::is_symlink(out));
        QCOMPARE(fs::file_size(real), std::uintmax_t(RecordSize));
        // The source has no hint text, yet its one stage still yields one entry.
        QCOMPARE(readHintFile((root / "data" / "real.hints").string()).size(), std::size_t(1));
        QVERIFY(!fs::exists(root / "pack.hints"));
    }

    // The stage file and its hint file are written both or neither: when the hint file cannot be
    // written (the file-size limit lies between their sizes), both keep what they held.
    void buildWritesBothOrNeither() {
        QTemporaryDir here;
        const QString out = here.filePath(QStringLiteral("pack"));
        const QByteArray oldStages(512, 'U');
        const QByteArray oldHints("1\tOld\tThe old hint.\n");
        // The same pairs are written here and read back after the run, so that both files are
        // compared with what they held before.
        for (const auto& [path, bytes] :
             {std::pair(out + ".sdt", oldStages), std::pair(out + ".hints", oldHints)}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }

        // A hint of 600 letters takes the hint file past the limit of 400 bytes, while the stage
        // file with its single record stays below it. The stage file can thus be written in full
        // and must still not take the old one's place.
        const QString source =
            "; " + QString(600, 'h') + "\nstage \"S\" moves 5 time 60\n@*.\n.**\n";
        const Run build =
            run({QStringLiteral("build"), sourceOf(source.toStdString()), out + ".sdt"}, 400);
        QCOMPARE(build.exitCode, 1);
        QCOMPARE(build.err, "quandor-stages: cannot write hint file '" + out + ".hints'\n");
        for (const auto& [path, bytes] :
             {std::pair(out + ".sdt", oldStages), std::pair(out + ".hints", oldHints)}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
        // Whatever the tool had written for the new stage file must be gone again, hidden or not.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"pack.hints", "pack.sdt"}));
    }

    void buildRefusesADirectoryAsOut() {
        QTemporaryDir here;
        const QString source = sourceOf("stage \"S\" moves 5 time 60\n@*.\n.**\n");
        const Run build = run({QStringLiteral("build"), source, here.path()});
        QCOMPARE(build.exitCode, 1);
        QCOMPARE(build.err,
                 QStringLiteral("quandor-stages: '%1' is not a regular file\n").arg(here.path()));
        QVERIFY(QFileInfo(here.path()).isDir());
        // A refusal must come before anything is created: neither a stage file nor a temporary one
        // may be left inside the directory named as OUT.
        QVERIFY(QDir(here.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void buildNamesTheLineOfAMistake_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString header = QStringLiteral("stage \"S\" moves 5 time 60\n");
        QTest::newRow("unknown cell") << header + "@*.\n.x*\n"
                                      << ":3: unknown cell 'x'";
        QTest::newRow("ragged row") << header + "@*..\n.**\n"
                                    << ":3: every row";
        QTest::newRow("a ragged row above an unknown cell") << header + "@*.\n.**.\n.x*\n"
                                                            << ":3: every row";
        QTest::newRow("an unknown cell above a ragged row") << header + "@x*\n.**.\n"
                                                            << ":2: unknown cell 'x'";
        QTest::newRow("no player") << header + "**.\n..*\n"
                                   << ":1: a board needs exactly one";
        QTest::newRow("two players") << header + "@*@\n.**\n"
                                     << ":1: a board needs exactly one";
        QTest::newRow("gap in a board") << header + "@**\n\n..*\n"
                                        << ":4: the rows of a board";
        QTest::newRow("row before any header") << "@**\n" + header << ":1: a board row before";
        QTest::newRow("limit too large")
            << QStringLiteral("stage \"S\" moves 1000 time 60\n@**\n") << ":1: expected: stage";
        QTest::newRow("no name") << QStringLiteral("stage moves 5 time 60\n@**\n")
                                 << ":1: expected: stage";
        QTest::newRow("board too wide") << header + "@**..................\n"
                                        << ":1: the board must have";
        QTest::newRow("empty source") << QStringLiteral("; nothing\n") << ":1: no stages";
    }
    void buildNamesTheLineOfAMistake() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const QString source = sourceOf(text.toStdString());
        const QString out = dir.filePath(QStringLiteral("failed.sdt"));
        const Run build = run({QStringLiteral("build"), source, out});
        QCOMPARE(build.exitCode, 1);
        // Only the start of the message is fixed: path, line number and the first words. The full
        // text is shown when the comparison fails.
        QVERIFY2(build.err.startsWith(source + error), qPrintable(build.err));
        // The rows share this name and none removes it, so a file left by one row would make the
        // later ones fail too.
        QVERIFY(!QFile::exists(out));
    }

    void solveShowsTheFewestMovesAndTheirKeys() {
        const std::string oneMove =
            stageLine(stageFrom({".......", ".......", ".**..*@", ".......", "......."}, 2));
        // Every block in reach is a diamond or an obstacle without room: no hit is a move.
        const std::string noMove =
            stageLine(stageFrom({"..#..", ".#*#.", "#*@3#", ".#*#.", "..#.."}, 9));
        // In the first stage the player at (6, 2) hits the diamond at x = 5, which flies left to x
        // = 3 beside those at 1 and 2. In the second each of the four neighbours has a block right
        // behind it.
        const QString path = fileOf({oneMove, noMove}, "solve.sdt");

        const Run solve = run({QStringLiteral("solve"), path});
        QCOMPARE(solve.exitCode, 1);
        const QStringList out = solve.out.split('\n');
        QVERIFY2(out[0].startsWith("stage 1: 1 of 2 moves (1 to spare), 1 positions explored in "),
                 qPrintable(solve.out));
        // The coordinates printed count from 1, so the player at (6, 2) reads X=7,Y=3. The arrow
        // is needed before Space because a play starts facing down.
        QCOMPARE(out[1], QStringLiteral("  X=7,Y=3,左のブロックを飛ばす  ← Space"));
        QVERIFY(out[2].startsWith("stage 2: unsolvable within the limit of 9 moves, 1 positions"));

        // The exit code covers only the stage chosen, so the unsolvable second one no longer
        // counts. Stage 3 is a well-formed number that this file does not have, which gives 1 and
        // not the 2 of wrong use.
        const Run first = run({QStringLiteral("solve"), path, QStringLiteral("--stage"), "1"});
        QCOMPARE(first.exitCode, 0);
        QVERIFY(first.out.startsWith("stage 1: ") && !first.out.contains("stage 2"));
        QCOMPARE(run({QStringLiteral("solve"), path, QStringLiteral("--stage"), "3"}).exitCode, 1);
    }

    // What check refuses, solve refuses in check's words: a stage whose player stands on a block
    // cannot be played, and one lined up at the start is no more cleared in 0 moves than one with
    // two diamonds is solved.
    void solveRefusesWhatCheckRefuses_data() {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QString>("problem");
        QTest::newRow("player on a block")
            << QStringList{".......", ".......", ".**..*#", ".......", "......."}
            << "the player stands on an occupied cell";
        QTest::newRow("lined up at the start")
            << QStringList{".......", ".......", ".***..@", ".......", "......."}
            << "the diamonds are lined up at the start";
        QTest::newRow("two diamonds")
            << QStringList{".......", ".......", ".**...@", ".......", "......."}
            << "2 diamonds instead of 3";
    }
    void solveRefusesWhatCheckRefuses() {
        QFETCH(QStringList, board);
        QFETCH(QString, problem);
        Stage stage = stageFrom(board, 2);
        // Set by hand for the row whose board has '#' at this cell and thus no '@' to place the
        // player; in the other rows it repeats the position of the '@'.
        stage.player = {6, 2};
        const QString path = fileOf({stageLine(stage)}, "refused.sdt");
        const Run check = run({QStringLiteral("check"), path});
        QCOMPARE(check.out, QStringLiteral("stage 1: %1\n").arg(problem));
        const Run solve = run({QStringLiteral("solve"), path});
        QCOMPARE(solve.exitCode, 1);
        // Comparing with check's output, not with a second literal, ties the two commands to the
        // same words.
        QCOMPARE(solve.out, check.out);
    }

    // Too short for one record: like check, solve says there is nothing and fails.
    void solveOfAFileWithoutAWholeRecord() {
        const QString path = dir.filePath(QStringLiteral("short.sdt"));
        std::ofstream(path.toStdString(), std::ios::binary) << std::string(100, '\x01');
        for (const char* command : {"check", "solve"}) {
            const Run result = run({QString::fromLatin1(command), path});
            QCOMPARE(result.exitCode, 1);
            QCOMPARE(result.out, QStringLiteral("no stages\n"));
        }
    }

    // One winning move among eight; a stage that cannot be cleared fails the rating; --stage and
    // --max-seconds as for solve.
    void rateTellsTheFigureAndItsParts() {
        // The diamonds at x = 1 and 2 can each be hit only up or down, as they block each other
        // sideways, and the one at x = 4 in four directions: 2 + 2 + 4 = 8 first moves. Only the
        // hit to the left clears within the limit of 1, so 7 are traps, and one play in eight is
        // log2(8) = 3.0 bits.
        const std::string oneInEight = stageLine(stageFrom({"......", ".**.*@", "......"}, 1));
        const std::string noMove =
            stageLine(stageFrom({"..#..", ".#*#.", "#*@3#", ".#*#.", "..#.."}, 9));
        const QString path =
            fileOf({oneInEight, noMove, stageLine(endlesssearch::stage())}, "rate.sdt");

        const Run rate = run(
            {QStringLiteral("rate"), path, QStringLiteral("--max-seconds"), QStringLiteral("0.5")});
        // The first stage is rated, but one that cannot be cleared and one left undecided each
        // keep the whole run from succeeding.
        QCOMPARE(rate.exitCode, 1);
        QCOMPARE(rate.out, QStringLiteral("stage 1: difficulty 3.0: fewest 1 moves, 0 to spare, 1 "
                                          "fewest plays (3.0 bits), 7 traps among 8 first moves\n"
                                          "stage 2: cannot be cleared within its move limit of 9\n"
                                          "stage 3: undecided: gave up after 0.5 s\n"));
        const Run first = run({QStringLiteral("rate"), path, QStringLiteral("--stage"), "1"});
        QCOMPARE(first.exitCode, 0);
        QVERIFY(first.out.startsWith("stage 1: ") && !first.out.contains("stage 2"));
        // An option without its value is wrong use, hence 2 and not 1.
        QCOMPARE(run({QStringLiteral("rate"), path, QStringLiteral("--stage")}).exitCode, 2);
    }

    // What generate writes, build takes; the stages need the fewest moves asked, with the spare
    // moves asked; the same seeds write the same stages again.
    void generateWritesSourceThatBuildTakes() {
        const QStringList args{QStringLiteral("generate"),
                               "--rows",
                               "6",
                               "--cols",
                               "7",
                               "--blocks",
                               "5",
                               "--fewest",
                               "2",
                               "--spare",
                               "2",
                               "--seed",
                               "40",
                               "--count",
                               "3"};
        const Run generate = run(args);
        QCOMPARE(generate.exitCode, 0);
        // A second run with equal arguments must print the same text, so nothing in the output may
        // depend on the time or on an unseeded generator.
        QCOMPARE(run(args).out, generate.out);
        QVERIFY2(generate.out.startsWith("; quandor-stages generate --rows 6 --cols 7 --blocks 5 "
                                         "--fewest 2 --spare 2 --seed 40\n\nstage \"自動生成 40\""),
                 qPrintable(generate.out));

        const QString out = dir.filePath(QStringLiteral("generated.sdt"));
        QCOMPARE(run({QStringLiteral("build"), sourceOf(generate.out.toStdString()), out}).exitCode,
                 0);
        const Run check = run({QStringLiteral("check"), QStringLiteral("--solve"), out});
        QCOMPARE(check.exitCode, 0);
        // Fewest 2 plus spare 2 makes the limit of 4. Solving the built file again checks the
        // generator's promise for all three stages by a separate command.
        QCOMPARE(check.out.count(QStringLiteral("ok, cleared in 2 of 4 moves (2 to spare)")), 3);
        const std::vector<StageHint> hints = readHintFile(hintFilePath(out.toStdString()));
        QCOMPARE(hints.size(), std::size_t{3});
        // The seed goes up by one from stage to stage, so with --seed 40 the third is named after
        // 42.
        QCOMPARE(hints[2], (StageHint{"自動生成 42", ""}));
    }

    void generateRefusesWhatCannotBe_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("too few rows") << QStringList{"--rows", "2"};
        QTest::newRow("too many blocks")
            << QStringList{"--rows", "3", "--cols", "3", "--blocks", "6"};
        QTest::newRow("no fewest moves") << QStringList{"--fewest", "0"};
        QTest::newRow("three to spare") << QStringList{"--spare", "3"};
        QTest::newRow("a range upside down") << QStringList{"--difficulty", "9-3"};
        QTest::newRow("a range without its end") << QStringList{"--difficulty", "3-"};
        QTest::newRow("no stages") << QStringList{"--count", "0"};
        QTest::newRow("a seed below 0") << QStringList{"--seed", "-1"};
        // Both values would be accepted alone; the repetition is refused instead of letting the
        // last one win.
        QTest::newRow("an option twice") << QStringList{"--rows", "5", "--rows", "6"};
        QTest::newRow("an option without value") << QStringList{"--cols"};
        QTest::newRow("an unknown option") << QStringList{"--size", "5"};
    }

    void generateRefusesWhatCannotBe() {
        QFETCH(QStringList, args);
        const Run generate = run(QStringList{QStringLiteral("generate")} + args);
        QCOMPARE(generate.exitCode, 2);
        // Nothing may reach standard output, since that is where the source goes and a user may
        // have sent it to a file.
        QVERIFY(generate.out.isEmpty());
        QVERIFY2(generate.err.startsWith("quandor-stages: generate takes"),
                 qPrintable(generate.err));
    }

    void solveGivesUpAfterMaxSeconds() {
        const QString path = fileOf({stageLine(endlesssearch::stage())}, "endless.sdt");
        // The limit has to lie above one second, as the progress line expected on err appears only
        // after that. The number of moves ruled out depends on the machine's speed, so the texts
        // compared stop before it.
        const Run solve = run({QStringLiteral("solve"), path, QStringLiteral("--max-seconds"),
                               QStringLiteral("1.5")});
        QCOMPARE(solve.exitCode, 1);
        QVERIFY2(solve.out.startsWith(QStringLiteral("stage 1: undecided: gave up after 1.5 s; no "
                                                     "play of ")),
                 qPrintable(solve.out));
        // Past a second, how far the search got.
        QVERIFY2(solve.err.startsWith(QStringLiteral("quandor-stages: stage 1: searching within ")),
                 qPrintable(solve.err));
    }

    // check --solve gives up on a stage after --max-seconds as undecided, which fails the check,
    // and goes on with the next stage. How far the search got is told only on a terminal, between
    // the result lines, never inside one.
    void checkSolveGivesUpAfterMaxSeconds() {
        // The undecided stage comes first, so the second result shows that the check went on after
        // giving up.
        const QString path = fileOf({stageLine(endlesssearch::stage()), playableLine()}, "e.sdt");
        const QStringList args{QStringLiteral("check"), QStringLiteral("--solve"), path,
                               QStringLiteral("--max-seconds"), QStringLiteral("1.5")};
        const QString undecided =
            QStringLiteral("stage 1: undecided: gave up after 1.5 s; no play of ");
        const QString unclearable =
            QStringLiteral("stage 2: cannot be cleared within its move limit of 3");
        const Run check = run(args);
        QCOMPARE(check.exitCode, 1);
        QVERIFY2(check.out.startsWith(undecided), qPrintable(check.out));
        QVERIFY2(check.out.endsWith(" moves or fewer clears it\n" + unclearable + "\n"),
                 qPrintable(check.out));
        // Here run reads err through a pipe, which is no terminal, so check stays silent where
        // solve would have told its progress.
        QCOMPARE(check.err, QString());

        // On a terminal both streams meet; script gives the tool one.
        QString command = QStringLiteral("'%1'").arg(QUANDOR_STAGES);
        // The command goes through a shell, so each argument is put in single quotes to keep it
        // whole.
        for (const QString& arg : args)
            command += QStringLiteral(" '%1'").arg(arg);
        QProcess terminal;
        // With -e script passes on the tool's exit code, which the test checks, -q drops its own
        // start and end messages, and -c takes the command; the recording goes to /dev/null.
        terminal.start(QStringLiteral("script"),
                       {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        QVERIFY(terminal.waitForFinished());
        QCOMPARE(terminal.exitCode(), 1);
        // A terminal turns each line feed into carriage return and line feed, so the lines are
        // split at the pair. Skipping empty parts drops the one after the last line.
        const QStringList lines = QString::fromUtf8(terminal.readAllStandardOutput())
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QString progress = QStringLiteral("quandor-stages: stage 1: searching within ");
        // At least one progress line must precede the two results, hence three lines. A progress
        // text run into a result would break the start or the end of some line compared here or
        // below.
        QVERIFY2(lines.size() >= 3 && lines.front().startsWith(progress) &&
                     lines.value(lines.size() - 2).startsWith(undecided) &&
                     lines.back() == unclearable,
                 qPrintable(lines.join('\n')));
        for (const QString& line : lines.mid(0, lines.size() - 2))
            QVERIFY2(line.startsWith(progress) && line.endsWith(" positions explored"),
                     qPrintable(line));
    }

    // From the stage's start, facing down, up to the end of the play; what is pressed after it is
    // only counted.
    void playReplaysKeys_data() {
        QTest::addColumn<QStringList>("args"); // after the file
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        const QString cleared =
            QStringLiteral("X=7,Y=3,左のブロックを飛ばす\ncleared in 1 moves\n");
        QTest::newRow("cleared, keys as solve prints them")
            << QStringList{"←", "Space"} << 0 << cleared;
        QTest::newRow("cleared, a run of letters") << QStringList{"LH"} << 0 << cleared;
        QTest::newRow("keys after the clear")
            << QStringList{"LH", "R", "Space"} << 0
            << cleared + "2 keys after the end of the play ignored\n";
        // Letters and arrows mix within one argument. U, ← and L lead the player from (6, 2) to
        // (4, 1); the next ← meets the block at (3, 1) and moves nobody, so H hits from X=5,Y=2.
        // Moving the block counts as a move but clears nothing.
        QTest::newRow("keys run out") << QStringList{"U←L", "←", "H"} << 1
                                      << QStringLiteral("X=5,Y=2,左のブロックを飛ばす\n"
                                                        "not cleared, 1 moves\n");
        QTest::newRow("no keys") << QStringList{} << 1 << QStringLiteral("not cleared, 0 moves\n");
        // The diamond hit at (2, 4) flies to the left edge, where another already stands at (0,
        // 1). The play ends there although only 1 of 5 moves is used, so the U is counted as
        // ignored.
        QTest::newRow("dead end, then a key")
            << QStringList{"--stage", "2", "L", "H", "U"} << 1
            << QStringLiteral("X=4,Y=5,左のブロックを飛ばす\ndead end after 1 moves\n"
                              "1 keys after the end of the play ignored\n");
        QTest::newRow("the player on a block")
            << QStringList{"--stage", "3", "LH"} << 1
            << QStringLiteral("stage 3: the player stands on an occupied cell\n");
        QTest::newRow("a line that does not parse")
            << QStringList{"--stage", "4", "LH"} << 1
            << QStringLiteral("stage 4: the stage data has a format error\n");
    }
    void playReplaysKeys() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        // The board needs its '@' to be read; the player is then put on the diamond at (1, 1).
        // This stage and the line that does not parse share the file with playable ones, which
        // shows that play judges only the stage chosen.
        Stage onBlock = stageFrom({"......", ".*....", "...*@.", "......", "..*..."}, 5);
        onBlock.player = {1, 1};
        const QString path = fileOf(
            {stageLine(stageFrom({".......", "...#...", ".**..*@", ".......", "......."}, 2)),
             stageLine(stageFrom({"......", "*.....", "...*..", "......", "..*@..", "......"}, 5)),
             stageLine(onBlock), "17200000001001"},
            "play.sdt");
        const Run play = run(QStringList{QStringLiteral("play"), path} + args);
        QCOMPARE(play.out, out);
        QCOMPARE(play.exitCode, exitCode);
        QVERIFY(play.err.isEmpty());
    }

    void wrongUseIsReported_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Most rows name x.sdt, which no test creates: the expected 2 holds only if the arguments
        // are checked before the file is opened, as a file that cannot be read gives 1.
        QTest::newRow("no command") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"replay", "x.sdt"} << 2;
        QTest::newRow("missing file argument") << QStringList{"dump"} << 2;
        QTest::newRow("unreadable file") << QStringList{"dump", "/nonexistent/q.sdt"} << 1;
        QTest::newRow("stage number 0") << QStringList{"solve", "x.sdt", "--stage", "0"} << 2;
        QTest::newRow("two stage numbers")
            << QStringList{"solve", "x.sdt", "--stage", "1", "--stage", "2"} << 2;
        QTest::newRow("no seconds") << QStringList{"solve", "x.sdt", "--max-seconds", "0"} << 2;
        QTest::newRow("seconds not a number")
            << QStringList{"solve", "x.sdt", "--max-seconds", "1s"} << 2;
        QTest::newRow("an option without its value")
            << QStringList{"solve", "x.sdt", "--stage", "1", "--max-seconds"} << 2;
        QTest::newRow("build without OUT") << QStringList{"build", "x.stages"} << 2;
        QTest::newRow("check with two files") << QStringList{"check", "x.sdt", "y.sdt"} << 2;
        QTest::newRow("check's seconds without --solve")
            << QStringList{"check", "x.sdt", "--max-seconds", "5"} << 2;
        QTest::newRow("check's seconds not above 0")
            << QStringList{"check", "--solve", "x.sdt", "--max-seconds", "-1"} << 2;
        QTest::newRow("check's seconds missing")
            << QStringList{"check", "--solve", "x.sdt", "--max-seconds"} << 2;
        QTest::newRow("play without a file") << QStringList{"play"} << 2;
        // One unknown letter refuses the whole run of keys, so no part of it is played.
        QTest::newRow("a key play does not know") << QStringList{"play", "x.sdt", "LUx"} << 2;
        QTest::newRow("a key in lower case") << QStringList{"play", "x.sdt", "space"} << 2;
        QTest::newRow("play without a stage number")
            << QStringList{"play", "x.sdt", "--stage"} << 2;
        QTest::newRow("play of stage 0") << QStringList{"play", "x.sdt", "--stage", "0", "L"} << 2;

        QTest::newRow("unreadable source")
            << QStringList{"build", "/nonexistent/q.stages", "q.sdt"} << 1;
    }
    void wrongUseIsReported() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Run result = run(args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(result.err.startsWith(QStringLiteral("quandor-stages: ")));
        // A refused command leaves standard output empty, so its complaint cannot be taken for a
        // result by whatever reads it.
        QVERIFY(result.out.isEmpty());
    }
};

// The guiless main creates a QCoreApplication, enough for QProcess and free of any need for a
// display. The moc file is included below because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_GUILESS_MAIN(TestQuandorStages)
#include "test_quandor_stages.moc"
