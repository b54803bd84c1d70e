// The program's command line: the zoom, a stage file of the user's own, and what is refused.
#include "core/commandline.h"

#include <QtTest>

using namespace quandor;

namespace {

// Checks two readings of the same argument list. parseCommandLine reads all of it and gives zoom,
// stage file, layout flag and an error text; requestedZoom gives only the zoom and passes over
// options it does not know. The zoom then goes through zoomedScaleFactor together with the
// desktop's own factor, given as text. The tables hold QStringList, so wordsOf turns each row into
// the std::string words both readers take. QtTest calls a _data function first, then the test of
// the same name once per row.
std::vector<std::string> wordsOf(const QStringList& args) {
    std::vector<std::string> words;
    for (const QString& arg : args)
        words.push_back(arg.toStdString());
    return words;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("stageFile");
        // Whether the error text must stay empty. The rows with false also expect zoom 1 and no
        // file, so a refused line has to come back with the defaults and not with what was read up
        // to the mistake.
        QTest::addColumn<bool>("right");
        QTest::newRow("nothing") << QStringList{} << 1 << "" << true;
        QTest::newRow("file") << QStringList{"my.sdt"} << 1 << "my.sdt" << true;
        QTest::newRow("zoom 2") << QStringList{"--zoom", "2"} << 2 << "" << true;
        QTest::newRow("zoom=3 and a file")
            << QStringList{"a b.sdt", "--zoom=3"} << 3 << "a b.sdt" << true;
        QTest::newRow("the last zoom counts")
            << QStringList{"--zoom=3", "--zoom", "1"} << 1 << "" << true;
        // After the bare "--" every word is a file name: the first --zoom takes the 2, the second
        // is the stage file.
        QTest::newRow("file named like an option")
            << QStringList{"--zoom", "2", "--", "--zoom"} << 2 << "--zoom" << true;
        QTest::newRow("a lone dash is a file") << QStringList{"-"} << 1 << "-" << true;
        QTest::newRow("zoom 4") << QStringList{"--zoom", "4"} << 1 << "" << false;
        QTest::newRow("zoom 0") << QStringList{"--zoom=0"} << 1 << "" << false;
        QTest::newRow("zoom 2.5") << QStringList{"--zoom", "2.5"} << 1 << "" << false;
        QTest::newRow("zoom without a value") << QStringList{"--zoom"} << 1 << "" << false;
        // An empty value is refused and does not borrow the next word. The file name is good in
        // itself, yet stageFile must come back empty.
        QTest::newRow("zoom= empty") << QStringList{"--zoom=", "my.sdt"} << 1 << "" << false;
        QTest::newRow("zoom glued") << QStringList{"--zoom2"} << 1 << "" << false;
        QTest::newRow("unknown option") << QStringList{"--full-screen"} << 1 << "" << false;
        QTest::newRow("two files") << QStringList{"a.sdt", "b.sdt"} << 1 << "" << false;
        QTest::newRow("empty file name") << QStringList{""} << 1 << "" << false;
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(int, zoom);
        QFETCH(QString, stageFile);
        QFETCH(bool, right);
        const CommandLine line = parseCommandLine(wordsOf(args));
        QCOMPARE(line.error.empty(), right);
        QCOMPARE(line.zoom, zoom);
        QCOMPARE(QString::fromStdString(line.stageFile), stageFile);
    }

    // The screen checks ask the program where the window's parts lie; a wrong command line asks
    // for nothing.
    void printLayout() {
        QVERIFY(!parseCommandLine({}).printLayout);
        QVERIFY(parseCommandLine({"--print-layout"}).printLayout);
        const CommandLine zoomed = parseCommandLine({"--zoom", "2", "--print-layout", "my.sdt"});
        QVERIFY(zoomed.printLayout && zoomed.error.empty());
        QCOMPARE(zoomed.zoom, 2);
        // The flag comes before the bad zoom, so the order of the words must not let it survive
        // the refusal.
        QVERIFY(!parseCommandLine({"--print-layout", "--zoom", "4"}).printLayout);
        QCOMPARE(parseCommandLine({"--", "--print-layout"}).stageFile, "--print-layout");
    }

    // A file name is the system's bytes, whatever they are.
    void fileNameKeepsItsBytes() {
        // The literal is split because a hex escape swallows every hex digit after it: the "a" of
        // "ages" would become part of \xfe. These two bytes are not valid UTF-8, so the test
        // compares std::string directly; a trip through QString would change them.
        const std::string name = "st\xff\xfe"
                                 "ages.sdt";
        QCOMPARE(parseCommandLine({name}).stageFile, name);
    }

    // Read before the toolkit takes its own options out: they are passed over, and a wrong zoom
    // asks for none (the full parse then refuses it).
    void zoomBeforeTheToolkit_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("zoom");
        // Neither "xcb" nor "my.sdt" may stop the search: the 3 is found between options that the
        // full parse would have no use for.
        QTest::newRow("toolkit options around")
            << QStringList{"-platform", "xcb", "--zoom", "3", "-reverse", "my.sdt"} << 3;
        QTest::newRow("zoom=2") << QStringList{"-style", "fusion", "--zoom=2"} << 2;
        QTest::newRow("none") << QStringList{"-platform", "xcb"} << 1;
        QTest::newRow("wrong") << QStringList{"--zoom", "9"} << 1;
        // The "--" ends the options here as well, so --zoom=2 is a file name and the zoom stays 1.
        QTest::newRow("a file after --") << QStringList{"--", "--zoom=2"} << 1;
    }
    void zoomBeforeTheToolkit() {
        QFETCH(QStringList, args);
        QFETCH(int, zoom);
        QCOMPARE(requestedZoom(wordsOf(args)), zoom);
    }

    // The zoom multiplies the desktop's own factor instead of replacing it.
    void scaleFactorMultipliesTheDesktops_data() {
        QTest::addColumn<QString>("desktop"); // "unset" for no variable
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("factor");
        QTest::newRow("unset") << "unset" << 2 << "2";
        // The product is written without a needless fraction, "3" and not "3.0", while 1.25 times
        // 3 keeps its digits as "3.75".
        QTest::newRow("1.5 times 2") << "1.5" << 2 << "3";
        QTest::newRow("1.25 times 3") << "1.25" << 3 << "3.75";
        QTest::newRow("2 times 1") << "2" << 1 << "2";
        // From here on the desktop's text is no usable factor, and the zoom stands alone as if the
        // variable were unset.
        QTest::newRow("not a number") << "big" << 3 << "3";
        QTest::newRow("zero") << "0" << 2 << "2";
        QTest::newRow("negative") << "-1" << 2 << "2";
        QTest::newRow("empty") << "" << 2 << "2";
    }
    void scaleFactorMultipliesTheDesktops() {
        QFETCH(QString, desktop);
        QFETCH(int, zoom);
        QFETCH(QString, factor);
        // Stays without a value for "unset", which keeps a missing variable apart from one that is
        // set but empty.
        std::optional<std::string> given;
        if (desktop != "unset")
            given = desktop.toStdString();
        QCOMPARE(QString::fromStdString(zoomedScaleFactor(given, zoom)), factor);
    }
};

// No application object is created; the tests need none. The .moc include below is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
