// A bare Qt window with the widgets of the solver window in the same places
// and fonts, built from stock widgets: the baseline for the start-up figures.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace {

// Builds a window of grids, buttons, labels and one edit line at set pixel positions, shows it and
// runs the event loop until it is closed. Two helpers make the fonts and the grids, and main
// places everything. No signal is connected, so the buttons do nothing, and only the first grid is
// filled.
QFont Sans(int pixels, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("FreeSans")});
  font.setHintingPreference(QFont::PreferFullHinting);
  // A size in pixels, not points, does not change with the resolution of the screen, so the text
  // keeps fitting the fixed geometry.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QTableWidget* Table(QWidget* parent, int cols, int colWidth, QRect bounds) {
  // The parent owns the table and deletes it, so a caller may ignore the returned pointer.
  auto* table = new QTableWidget(4, cols, parent);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  // Hidden headers still set the cell sizes: four columns of 40 take 160 of the 172 pixels of the
  // input grid, and four rows of 24 take 96 of its 103.
  table->horizontalHeader()->setDefaultSectionSize(colWidth);
  table->verticalHeader()->setDefaultSectionSize(24);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setGeometry(bounds);
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt needs the application object before any widget. Declared first, it is also destroyed last,
  // after the window and its children.
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Gaussova eliminační metoda"));
  window.setFont(Sans(10));
  window.setGeometry(195, 166, 528, 506);
  QTableWidget* input = Table(&window, 4, 40, {13, 58, 172, 103});
  Table(&window, 1, 64, {209, 58, 52, 103});
  Table(&window, 4, 40, {13, 207, 172, 106});
  Table(&window, 1, 64, {209, 207, 52, 106});
  Table(&window, 1, 64, {287, 207, 52, 106});
  const char* example[4][4] = {
      {"-1", "1", "3", "2"}, {"3", "2", "1", "-1"}, {"2", "3", "-1", "1"}, {"1", "-1", "2", "3"}};
  // The table takes ownership of each item handed to setItem.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      input->setItem(row, col, new QTableWidgetItem(QString::fromLatin1(example[row][col])));
  auto* solve = new QPushButton(QStringLiteral("Řešit"), &window);
  solve->setGeometry(279, 58, 66, 39);
  solve->setFont(Sans(15));
  auto* end = new QPushButton(QStringLiteral("Konec"), &window);
  end->setGeometry(279, 112, 66, 41);
  end->setFont(Sans(15));
  (new QLineEdit(&window))->setGeometry(208, 328, 57, 21);
  const struct {
    const char* Caption;
    QPoint Place;
    int Pixels;
    bool Bold;
  } labels[] = {{"Zadaná soustava", {85, 7}, 16, true},
                {"matice soustavy", {16, 32}, 15, false},
                {"pravé strany", {208, 32}, 15, false},
                {"Soustava po eliminaci", {61, 172}, 16, true},
                {"Řešení", {285, 172}, 16, true},
                {"determinant matice soustavy", {24, 333}, 15, false}};
  for (const auto& label : labels) {
    // The captions hold Czech letters, so they are decoded as UTF-8.
    auto* widget = new QLabel(QString::fromUtf8(label.Caption), &window);
    widget->setFont(Sans(label.Pixels, label.Bold));
    widget->move(label.Place);
    // Comes after setFont, because the size is worked out from the text in the current font.
    widget->adjustSize();
  }
  // Shown once all children exist; a child added to a visible window would stay hidden until shown
  // itself.
  window.show();
  return application.exec();
}
