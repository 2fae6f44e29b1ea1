// What a long cell text costs the window: painting a grid, a key in a grid,
// a key and a paste in the cell editor, each with a cell of a million
// characters in mixed scripts beside the same work on the example's short
// cell. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
//   build/bin/window_bench [--benchmark_repetitions=5]
//
// Each figure is the time of one event (BM_KeyInGrid, BM_KeyInEditor: two
// events), handled and painted; its peer is the same benchmark with the
// short cell (million:0) in the same run.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include "window/application.h"
#include "window/cell_editor.h"
#include "window/kivo_unit.h"

namespace {

using gauss::TForm1;
using gauss::TSolverVariant;

// A million characters cycling through Latin, Czech, Cyrillic, Greek,
// Hebrew, Arabic, Chinese, a combining accent, an emoji and blanks.
QString MixedText(qsizetype length) {
  const QString pieces[] = {QStringLiteral("7"),          QStringLiteral("Řešení "),
                            QStringLiteral("Жёлтый "),    QStringLiteral("αβγ "),
                            QStringLiteral("שלום "),      QStringLiteral("مرحبا "),
                            QStringLiteral("中文 "),      QStringLiteral("e\u0301"),
                            QStringLiteral("\U0001F600"), QStringLiteral("-1,5E+10 ")};
  QString text;
  text.reserve(length + 16);
  for (std::size_t i = 0; text.size() < length; ++i)
    text += pieces[i % std::size(pieces)];
  text.truncate(length);
  return text;
}

struct TWindow {
  explicit TWindow(const QString& cell) {
    Form.show();
    (void)QTest::qWaitForWindowExposed(&Form);
    Form.GridMatSoust->SetCell(0, 0, cell);
    Form.GridMatSoust->setFocus();
    QApplication::processEvents();
  }
  TForm1 Form{TSolverVariant::svTernova};
};

const QString& LongText() {
  static const QString text = MixedText(1'000'000);
  return text;
}

// The most the cell editor takes.
int TestEditorLimit() {
  return QLineEdit().maxLength();
}

const QString& LongDigits() {
  static const QString text(1'000'000, QLatin1Char('7'));
  return text;
}

// million:0 the example's short cell, 1 a million characters in mixed
// scripts, 2 a million digits.
QString CellText(const benchmark::State& state) {
  switch (state.range(0)) {
    case 0:
      return QStringLiteral("-1");
    case 1:
      return LongText();
    default:
      return LongDigits();
  }
}

// The input grid repainted with the long cell current.
void BM_PaintGrid(benchmark::State& state) {
  TWindow window(CellText(state));
  for (auto _ : state)
    window.Form.GridMatSoust->repaint();
}

// Down and Up in the browsing grid, from the long cell and back, painted.
void BM_KeyInGrid(benchmark::State& state) {
  TWindow window(CellText(state));
  auto* grid = window.Form.GridMatSoust;
  for (auto _ : state) {
    QTest::keyClick(grid, Qt::Key_Down);
    grid->repaint();
    QTest::keyClick(grid, Qt::Key_Up);
    grid->repaint();
  }
  state.SetItemsProcessed(2 * state.iterations());
}

// A character typed at the end of the open editor and taken back, painted,
// with the cell as long as the editor takes (a paste of a million characters
// leaves that much).
void BM_KeyInEditor(benchmark::State& state) {
  TWindow window(CellText(state).left(TestEditorLimit()));
  auto* grid = window.Form.GridMatSoust;
  QTest::keyClick(grid, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  for (auto _ : state) {
    QTest::keyClick(editor, Qt::Key_5);
    editor->repaint();
    QTest::keyClick(editor, Qt::Key_Backspace);
    editor->repaint();
  }
  state.SetItemsProcessed(2 * state.iterations());
  state.counters["cell_length"] = static_cast<double>(grid->Cell(0, 0).size());
}

// Ctrl+V of a million characters into the open editor over its whole text
// (selected with Ctrl+A beforehand, outside the measured time), painted.
void BM_PasteInEditor(benchmark::State& state) {
  TWindow window(QStringLiteral("-1"));
  auto* grid = window.Form.GridMatSoust;
  QGuiApplication::clipboard()->setText(CellText(state));
  QTest::keyClick(grid, Qt::Key_Return);
  QWidget* editor = QApplication::focusWidget();
  for (auto _ : state) {
    state.PauseTiming();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    editor->repaint();
    state.ResumeTiming();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    editor->repaint();
    grid->repaint();
  }
  state.counters["cell_length"] = static_cast<double>(grid->Cell(0, 0).size());
}

// The whole window repainted, as after a restore, with the long cell.
void BM_PaintWindow(benchmark::State& state) {
  TWindow window(CellText(state));
  for (auto _ : state)
    benchmark::DoNotOptimize(window.Form.grab());
}

void ShortAndLong(benchmark::internal::Benchmark* b) {
  b->ArgName("million")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PaintGrid)->Apply(ShortAndLong);
BENCHMARK(BM_KeyInGrid)->Apply(ShortAndLong);
BENCHMARK(BM_KeyInEditor)->Apply(ShortAndLong);
BENCHMARK(BM_PasteInEditor)->Apply(ShortAndLong);
BENCHMARK(BM_PaintWindow)->Apply(ShortAndLong);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  gauss::TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
