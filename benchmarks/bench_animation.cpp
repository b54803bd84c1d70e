// How much drawing and repainting add to the waits that pace a hit's animation. Three runs of
// each animation: with the seam of the running program, with its drawing alone (no waits), and
// with its waits alone (nothing drawn), which shows how far sleeping itself overshoots here.
#include "core/stagefile.h"
#include "core/stageline.h"
#include "window/common.h"
#include "window/mainwindow.h"
#include "window/seam.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace {

constexpr int FlightStepMs = 5;
constexpr int BreakFrameMs = 10;
// The longest flight a stage allows: from column 1 to column 19.
constexpr int LongestFlight = quandor::MaxCols - 2;

// The running program's seam without its waits.
class DrawingOnlySeam final : public Seam {
public:
    void wait(int) override {}
    qint64 nowMs() override { return realSeam().nowMs(); }
    void repaintNow(QWidget& widget) override { realSeam().repaintNow(widget); }
    void settle() override { realSeam().settle(); }
    void beep() override {}
};

// Forwards to the seam measured, without its waits while a stage is being set up.
class SetUpSeam final : public Seam {
public:
    explicit SetUpSeam(Seam& measured) : measured(measured) {}
    bool settingUp = true;
    void wait(int ms) override {
        if (!settingUp)
            measured.wait(ms);
    }
    qint64 nowMs() override { return measured.nowMs(); }
    void repaintNow(QWidget& widget) override { measured.repaintNow(widget); }
    void settle() override { measured.settle(); }
    void beep() override {}

private:
    Seam& measured;
};

// A full 16 x 20 stage with one grey block in the top row, the player left of it, played as the
// game plays a stage file; the hit is judged, and the play goes on.
void start(TfmMainQuandor& w, const QTemporaryDir& dir, int playerX) {
    quandor::Stage stage;
    stage.player = {playerX, 0};
    stage.board[0][playerX + 1] = quandor::CellBlock;
    stage.moveLimit = 999;
    stage.timeLimit = 999;
    const auto bytes = quandor::encodeStageFile({quandor::stageLine(stage)});
    const QString path = dir.filePath(QStringLiteral("bench.sdt"));
    QFile file(path);
    if (!bytes || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes->data(), static_cast<qint64>(bytes->size())) !=
            static_cast<qint64>(bytes->size()))
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    w.HandStageFile(QFile::encodeName(path).toStdString());
    w.mnuStartClick();
}

// The stage from its start again, the player facing the block.
void setUp(TfmMainQuandor& w) {
    w.mnuRetryClick();
    w.FormKeyDown(Qt::Key_Right);
}

// Times act alone in every iteration (prepare runs untimed before it). added_pct is the mean time
// beyond what act sleeps (sleptMs), as a share of the animation's nominal waits.
void measure(benchmark::State& state, double nominalMs, double sleptMs,
             const std::function<void()>& prepare, const std::function<void()>& act) {
    double totalMs = 0;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        act();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / 1000);
        totalMs += took.count();
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["nominal_ms"] = nominalMs;
    state.counters["mean_ms"] = meanMs;
    state.counters["added_pct"] = (meanMs - sleptMs) / nominalMs * 100;
}

// One hit from playerX on row 0; sleeps tells whether the seam really waits.
void measureHit(benchmark::State& state, Seam& measured, bool sleeps, int playerX, int nominalMs) {
    SetUpSeam seam(measured);
    TfmMainQuandor w(seam);
    w.show();
    QCoreApplication::processEvents(); // let the window come up before timing starts
    const QTemporaryDir dir;
    start(w, dir, playerX);
    measure(
        state, nominalMs, sleeps ? nominalMs : 0,
        [&] {
            seam.settingUp = true;
            setUp(w);
            seam.settingUp = false;
        },
        [&] { w.HitBlock(); });
}

void measureWaits(benchmark::State& state, int count, int ms) {
    measure(
        state, count * ms, count * ms, [] {},
        [&] {
            for (int i = 0; i < count; ++i)
                realSeam().wait(ms);
        });
}

constexpr int FlightPlayerX = 0;
constexpr int FlightMs = LongestFlight * FlightStepMs;
// A block at the stage's edge breaks.
constexpr int BreakPlayerX = quandor::MaxCols - 2;
constexpr int BreakMs = BreakFrames * BreakFrameMs;

void BM_Flight(benchmark::State& state) {
    measureHit(state, realSeam(), true, FlightPlayerX, FlightMs);
}

void BM_FlightDrawingOnly(benchmark::State& state) {
    DrawingOnlySeam seam;
    measureHit(state, seam, false, FlightPlayerX, FlightMs);
}

void BM_FlightWaitsOnly(benchmark::State& state) {
    measureWaits(state, LongestFlight, FlightStepMs);
}

void BM_Break(benchmark::State& state) {
    measureHit(state, realSeam(), true, BreakPlayerX, BreakMs);
}

void BM_BreakDrawingOnly(benchmark::State& state) {
    DrawingOnlySeam seam;
    measureHit(state, seam, false, BreakPlayerX, BreakMs);
}

void BM_BreakWaitsOnly(benchmark::State& state) {
    measureWaits(state, BreakFrames, BreakFrameMs);
}

} // namespace

BENCHMARK(BM_Flight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_FlightDrawingOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_FlightWaitsOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Break)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_BreakDrawingOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_BreakWaitsOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
