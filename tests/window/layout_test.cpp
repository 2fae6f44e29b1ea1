// The window of both programs as laid out: its place and size, every
// control's place, size and font, the tab order, the grids' geometry, the
// scroll bars of a window smaller than its controls, and scaling at load.
#include <cstdlib>
#include <limits>

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "ui_test_fixture.h"
#include "window/form_scaling.h"
#include "window/kivo_unit.h"

namespace gauss::testing {

namespace {

using enum TSolverVariant;

QWidget* Control(TForm1& form, const QString& name) {
  const std::pair<const char*, QWidget*> controls[] = {{"GridMatSoust", form.GridMatSoust},
                                                       {"GridSlPrStran", form.GridSlPrStran},
                                                       {"GridElim", form.GridElim},
                                                       {"GridSlElim", form.GridSlElim},
                                                       {"Label1", form.Label1},
                                                       {"Label2", form.Label2},
                                                       {"GridReseni", form.GridReseni},
                                                       {"Label3", form.Label3},
                                                       {"Button1", form.Button1},
                                                       {"Button2", form.Button2},
                                                       {"Label4", form.Label4},
                                                       {"Label5", form.Label5},
                                                       {"EditDeterm", form.EditDeterm},
                                                       {"Label6", form.Label6}};
  for (const auto& [controlName, widget] : controls) {
    if (name == QLatin1String(controlName)) return widget;
  }
  return nullptr;
}

enum TSize { szFixed, szCaption, szFont };

// The pixels that text painted in font covers, from the pen position at the
// left edge of the line (x = 0) and the line's top (y = 0): measured on the
// raster, not through the font's metrics.
QRect InkBounds(const QFont& font, const QString& text) {
  const int size = font.pixelSize() > 0 ? font.pixelSize() : 16;
  QImage image(size * (static_cast<int>(text.size()) + 4), size * 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(size, 2 * size), text);
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
  return ink.translated(-size, 0);
}

}  // namespace

class LayoutTest : public TUiTestFixture {
  Q_OBJECT

 private slots:
  void Window_data() {
    QTest::addColumn<TSolverVariant>("variant");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("Kivo_Pro") << svKivoPro << QRect(195, 166, 528, 506);
    QTest::newRow("Ternova") << svTernova << QRect(273, 110, 387, 388);
  }
  void Window() {
    QFETCH(TSolverVariant, variant);
    QFETCH(QRect, frame);
    TForm1 form(variant);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Gaussova eliminační metoda"));
    QCOMPARE(form.frameGeometry(), frame);
    QCOMPARE(form.font().pixelSize(), 10);
    QVERIFY(!form.font().bold());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.windowState(), Qt::WindowNoState);
    // The controls fit: no scroll bar at the designed size.
    QVERIFY(!form.ScrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!form.ScrollArea()->verticalScrollBar()->isVisible());
  }

  void Controls_data() {
    QTest::addColumn<TSolverVariant>("variant");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("sizing");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("caption");
    for (TSolverVariant variant : {svKivoPro, svTernova}) {
      const bool ternova = variant == svTernova;
      const QByteArray build = ternova ? "Ternova " : "Kivo_Pro ";
      const int gridFont = ternova ? 16 : 10;
      const auto row = [&](const char* name, QRect bounds, TSize sizing, int fontHeight, bool bold,
                           const char* caption) {
        QTest::newRow(build + name) << variant << QString::fromLatin1(name) << bounds << int(sizing)
                                    << fontHeight << bold << QString::fromUtf8(caption);
      };
      row("Label1", {85, 7, 141, 20}, szCaption, 16, true, "Zadaná soustava");
      row("Label4", {16, 32, 97, 16}, szCaption, 15, false, "matice soustavy");
      row("Label5", {208, 32, 74, 16}, szCaption, 15, false, "pravé strany");
      row("GridMatSoust", {13, 58, 172, 103}, szFixed, gridFont, false, "");
      row("GridSlPrStran", {209, 58, 52, 103}, szFixed, gridFont, false, "");
      row("Button1", {279, 58, 66, 39}, szFixed, 15, false, "Řešit");
      row("Button2", {279, 112, 66, 41}, szFixed, 15, false, "Konec");
      row("Label2", {61, 172, 183, 20}, szCaption, 16, true, "Soustava po eliminaci");
      row("Label3", {285, 172, 59, 20}, szCaption, 16, true, "Řešení");
      row("GridElim", {13, 207, 172, 106}, szFixed, gridFont, false, "");
      row("GridSlElim", {209, 207, 52, 106}, szFixed, gridFont, false, "");
      row("GridReseni", {287, 207, 52, 106}, szFixed, gridFont, false, "");
      row("Label6", {24, 333, 170, 16}, szCaption, 15, false, "determinant matice soustavy");
      row("EditDeterm", {208, 328, 57, ternova ? 28 : 21}, szFont, gridFont, false, "");
    }
  }
  void Controls() {
    QFETCH(TSolverVariant, variant);
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(int, sizing);
    QFETCH(int, fontHeight);
    QFETCH(bool, bold);
    QFETCH(QString, caption);
    TForm1 form(variant);
    QWidget* control = Control(form, name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), form.Client());
    QCOMPARE(control->pos(), bounds.topLeft());
    const QFontMetrics metrics(control->font());
    switch (sizing) {
      case szFixed:
        QCOMPARE(control->size(), bounds.size());
        break;
      case szCaption: {
        // A label takes the size of its caption in its font. The table's
        // sizes are those of the designed face; another face at the same
        // pixel height comes out within a few pixels as tall (FreeSans's
        // captions are as high as their ink: 16 for a designed 20) and up to
        // a third wider. The caption as painted must fit, with no more than
        // the font's side bearings and line gap to spare.
        const QRect ink = InkBounds(control->font(), caption);
        QVERIFY2(control->width() >= ink.right() + 1 && control->height() >= ink.height(),
                 qPrintable(QString("%1x%2 for ink %3x%4")
                                .arg(control->width())
                                .arg(control->height())
                                .arg(ink.right() + 1)
                                .arg(ink.height())));
        QVERIFY(control->width() <= ink.right() + 1 + fontHeight / 2);
        QVERIFY(control->height() <= ink.height() + fontHeight / 2);
        QVERIFY2(control->width() >= bounds.width() * 4 / 5 &&
                     control->width() <= bounds.width() * 7 / 5,
                 qPrintable(QString::number(control->width())));
        QVERIFY2(std::abs(control->height() - bounds.height()) <= 4,
                 qPrintable(QString::number(control->height())));
        break;
      }
      case szFont: {
        // The full character-cell height of its font plus 8 pixels: 21 and
        // 28 with the designed face, within a few pixels of them with
        // another: room for a capital and a descender painted in it with a
        // margin, and not much more. (FreeSans's ink of "Hgjy" is a pixel
        // taller than its character cell: 18 for ink 11, 24 for ink 16.)
        QCOMPARE(control->width(), bounds.width());
        const QRect ink = InkBounds(control->font(), QStringLiteral("Hgjy"));
        QVERIFY2(control->height() >= ink.height() + 6 &&
                     control->height() <= ink.height() + 8 + fontHeight / 3 &&
                     std::abs(control->height() - bounds.height()) <= 4,
                 qPrintable(QString("%1 for ink %2").arg(control->height()).arg(ink.height())));
        break;
      }
    }
    QCOMPARE(control->font().pixelSize(), fontHeight);
    QCOMPARE(control->font().bold(), bold);
    // FreeSans at that pixel height, with the Czech letters.
    const QFontInfo info(control->font());
    QCOMPARE(info.pixelSize(), fontHeight);
    QCOMPARE(info.family(), QStringLiteral("FreeSans"));
    for (QChar letter : QStringLiteral("ŘřŠšČčÉéÍíÁáĚěÝýŽžŮú"))
      QVERIFY2(metrics.inFont(letter), qPrintable(info.family() + " lacks " + letter));
    if (!caption.isEmpty()) {
      const QString text = qobject_cast<QLabel*>(control)
                               ? qobject_cast<QLabel*>(control)->text()
                               : qobject_cast<QPushButton*>(control)->text();
      QCOMPARE(text, caption);
      QCOMPARE(control->accessibleName(), caption);
    }
    QCOMPARE(MessageCount(), 0);
  }

  // Every caption is drawn whole and clear of the other controls: the
  // window's own pixels inside each label hold as much ink as the caption
  // drawn alone on an unbounded canvas, and no label overlaps another
  // control. The caron of "Ř" in "Řešení" rises above the face's ascent.
  void CaptionsWhole_data() {
    QTest::addColumn<TSolverVariant>("variant");
    QTest::addColumn<QString>("name");
    for (TSolverVariant variant : {svKivoPro, svTernova}) {
      const QByteArray build = variant == svTernova ? "Ternova " : "Kivo_Pro ";
      for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
        QTest::newRow(build + name) << variant << QString::fromLatin1(name);
    }
  }
  void CaptionsWhole() {
    QFETCH(TSolverVariant, variant);
    QFETCH(QString, name);
    TForm1 form(variant);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* label = qobject_cast<QLabel*>(Control(form, name));
    QVERIFY(label != nullptr);
    const QColor background = form.Client()->palette().color(QPalette::Button);
    const QColor ink = label->palette().color(QPalette::WindowText);
    const auto inkPixels = [&](const QImage& image, const QRect& area) {
      int count = 0;
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (image.pixelColor(x, y) != background) ++count;
      return count;
    };
    const QImage window = form.Client()->grab().toImage();
    QCOMPARE(window.devicePixelRatio(), 1.0);
    const int shown = inkPixels(window, label->geometry());

    const QFontMetrics metrics(label->font());
    QImage alone(metrics.horizontalAdvance(label->text()) + 4 * metrics.height(),
                 5 * metrics.height(), QImage::Format_RGB32);
    alone.fill(background);
    {
      QPainter painter(&alone);
      painter.setFont(label->font());
      painter.setPen(ink);
      painter.drawText(QPoint(2 * metrics.height(), 3 * metrics.height()), label->text());
    }
    const int whole = inkPixels(alone, alone.rect());
    QVERIFY(whole > 0);
    QCOMPARE(shown, whole);

    for (QWidget* other : form.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == label || !other->isVisible()) continue;
      QVERIFY2(!label->geometry().intersects(other->geometry()),
               qPrintable(name + " overlaps " + other->objectName() + " " +
                          other->metaObject()->className()));
    }
  }

  void ExtentAndScrollBars_data() {
    QTest::addColumn<TSolverVariant>("variant");
    QTest::newRow("Kivo_Pro") << svKivoPro;
    QTest::newRow("Ternova") << svTernova;
  }
  void ExtentAndScrollBars() {
    QFETCH(TSolverVariant, variant);
    TForm1 form(variant);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The buttons' right edge and the determinant box's bottom, or a label
    // whose caption came out larger in the face in use.
    QSize extent(345, 328 + form.EditDeterm->height());
    for (QLabel* label :
         {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6})
      extent = extent.expandedTo(QSize(label->x() + label->width(), label->y() + label->height()));
    QCOMPARE(form.ControlsExtent(), extent);
    QCOMPARE(form.Client()->minimumSize(), extent);
    const QRect button1 = form.Button1->geometry();
    form.resize(200, 150);
    QTRY_VERIFY(form.ScrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(form.ScrollArea()->verticalScrollBar()->isVisible());
    QCOMPARE(form.ScrollArea()->verticalScrollBar()->singleStep(), 8);
    QCOMPARE(form.Button1->geometry(), button1);
    // Reaching a control scrolls it into view.
    form.EditDeterm->setFocus(Qt::TabFocusReason);
    QVERIFY(form.ScrollArea()->verticalScrollBar()->value() > 0);
    form.resize(600, 600);
    QTRY_VERIFY(!form.ScrollArea()->horizontalScrollBar()->isVisible());
    QCOMPARE(form.Button1->geometry(), button1);
  }

  void TabOrder_data() { ExtentAndScrollBars_data(); }
  void TabOrder() {
    QFETCH(TSolverVariant, variant);
    TForm1 form(variant);
    const QList<QWidget*> expected = {form.GridMatSoust, form.GridSlPrStran, form.GridElim,
                                      form.GridSlElim,   form.GridReseni,    form.Button1,
                                      form.Button2,      form.EditDeterm,    form.GridMatSoust};
    QList<QWidget*> chain = {form.GridMatSoust};
    for (QWidget* next = form.GridMatSoust->nextInFocusChain(); chain.size() < expected.size();
         next = next->nextInFocusChain()) {
      if (next->isWidgetType() && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
          form.Client()->isAncestorOf(next))
        chain << next;
      if (next == form.GridMatSoust) break;
    }
    QCOMPARE(chain, expected);
    for (QLabel* label :
         {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6})
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QVERIFY(!form.Button1->isDefault() && !form.Button1->autoDefault());
    QVERIFY(!form.Button2->isDefault() && !form.Button2->autoDefault());
  }

  void Grids_data() {
    QTest::addColumn<TSolverVariant>("variant");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("colWidth");
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("accessibleName");
    for (TSolverVariant variant : {svKivoPro, svTernova}) {
      const QByteArray build = variant == svTernova ? "Ternova " : "Kivo_Pro ";
      QTest::newRow(build + "GridMatSoust")
          << variant << "GridMatSoust" << 4 << 40 << true << QStringLiteral("matice soustavy");
      QTest::newRow(build + "GridSlPrStran")
          << variant << "GridSlPrStran" << 1 << 64 << true << QStringLiteral("pravé strany");
      QTest::newRow(build + "GridElim") << variant << "GridElim" << 4 << 40 << false
                                        << QStringLiteral("soustava po eliminaci, matice soustavy");
      QTest::newRow(build + "GridSlElim") << variant << "GridSlElim" << 1 << 64 << false
                                          << QStringLiteral("soustava po eliminaci, pravé strany");
      QTest::newRow(build + "GridReseni")
          << variant << "GridReseni" << 1 << 64 << false << QStringLiteral("řešení");
    }
  }
  void Grids() {
    QFETCH(TSolverVariant, variant);
    QFETCH(QString, name);
    QFETCH(int, cols);
    QFETCH(int, colWidth);
    QFETCH(bool, input);
    QFETCH(QString, accessibleName);
    TForm1 form(variant);
    auto* grid = qobject_cast<TStringGrid*>(Control(form, name));
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->ColCount(), cols);
    QCOMPARE(grid->RowCount(), 4);
    QCOMPARE(grid->DefaultColWidth(), colWidth);
    QCOMPARE(grid->DefaultRowHeight(), 24);
    QCOMPARE(grid->Options().testFlag(TStringGrid::goEditing), input);
    QCOMPARE(grid->Options().testFlag(TStringGrid::goTabs), input);
    QVERIFY(grid->Options().testFlag(TStringGrid::goRangeSelect));
    QVERIFY(grid->Options().testFlag(TStringGrid::goVertLine));
    QVERIFY(grid->Options().testFlag(TStringGrid::goHorzLine));
    QVERIFY(grid->findChildren<QScrollBar*>().isEmpty());
    // Cells start 2 pixels in, behind the sunken border; the last cell.
    QCOMPARE(grid->CellRect(0, 0), QRect(2, 2, colWidth, 24));
    QCOMPARE(grid->CellRect(cols - 1, 3), QRect(2 + (cols - 1) * (colWidth + 1), 77, colWidth, 24));
    // All four rows are wholly visible: the last one ends inside the border.
    QVERIFY(grid->CellRect(0, 3).bottom() <= grid->contentsRect().bottom());
    QCOMPARE(grid->accessibleName(), accessibleName);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(table != nullptr);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), accessibleName);
  }

  void DeterminantBox() {
    TForm1 form(svKivoPro);
    QVERIFY(!form.EditDeterm->isReadOnly());
    // No limit of its own: the toolkit's usual 32767 characters of a
    // single-line field.
    QCOMPARE(form.EditDeterm->maxLength(), 32767);
    QVERIFY(form.EditDeterm->hasFrame());
    QCOMPARE(form.EditDeterm->accessibleName(), QStringLiteral("determinant matice soustavy"));
    QCOMPARE(form.Label6->buddy(), form.EditDeterm);
  }

  // Scaling at load ends with the labels taking the size of their captions
  // and the determinant box the height of its font plus 8, in the fonts the
  // scaling gave them: here larger fonts set by hand before ScaleAtLoad runs
  // again (on this screen it scales nothing itself).
  void AutoSizedControlsFollowTheirScaledFonts() {
    TForm1 form(svKivoPro);
    QFont larger = form.Label1->font();
    larger.setPixelSize(24);
    form.Label1->setFont(larger);
    QFont box = form.EditDeterm->font();
    box.setPixelSize(24);
    form.EditDeterm->setFont(box);
    form.ScaleAtLoad();
    const QRect ink = InkBounds(larger, form.Label1->text());
    QVERIFY2(
        form.Label1->width() >= ink.right() + 1 && form.Label1->width() <= ink.right() + 1 + 12 &&
            form.Label1->height() >= ink.height() && form.Label1->height() <= ink.height() + 12,
        qPrintable(QString("%1x%2").arg(form.Label1->width()).arg(form.Label1->height())));
    const QRect boxInk = InkBounds(box, QStringLiteral("Hgjy"));
    QVERIFY2(form.EditDeterm->height() >= boxInk.height() + 8 &&
                 form.EditDeterm->height() <= boxInk.height() + 8 + 8,
             qPrintable(QString::number(form.EditDeterm->height())));
  }

  // On a 96 pixels-per-inch screen nothing is scaled.
  void UnscaledAtDesignResolution() {
    TForm1 form(svKivoPro);
    QCOMPARE(qRound(form.screen()->logicalDotsPerInchY()), 96);
    QVERIFY(form.LoadScaleRatio().IsIdentity());
  }

  void MulDivRounds_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 26 << 16 << 13 << 32;
    QTest::newRow("rounds down") << 13 << 14 << 13 << 14;
    QTest::newRow("half rounds up") << 1 << 3 << 2 << 2;
    QTest::newRow("negative half rounds away from zero") << -1 << 3 << 2 << -2;
    QTest::newRow("11.25 points") << 15 << 72 << 96 << 11;
    QTest::newRow("12 points") << 16 << 72 << 96 << 12;
    QTest::newRow("no overflow in the product") << 2000000000 << 3 << 4 << 1500000000;
  }
  void MulDivRounds() {
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(MulDiv(value, numerator, denominator), expected);
  }

  void ScaledBounds_data() {
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("identity") << QRect(13, 58, 172, 103) << 13 << 13 << QRect(13, 58, 172, 103);
    // Edges are scaled, sizes follow: (13+172)*16/13 = 227.7 -> 228, 16.
    QTest::newRow("16/13") << QRect(13, 58, 172, 103) << 16 << 13 << QRect(16, 71, 212, 127);
    QTest::newRow("Button2 at 16/13")
        << QRect(279, 112, 66, 41) << 16 << 13 << QRect(343, 138, 82, 50);
    QTest::newRow("shrinking 11/13")
        << QRect(208, 328, 57, 21) << 11 << 13 << QRect(176, 278, 48, 17);
  }
  void ScaledBounds() {
    QFETCH(QRect, bounds);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(QRect, expected);
    QCOMPARE(ScaleBounds(bounds, {numerator, denominator}), expected);
  }

  void ScaleFonts_data() {
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<int>("pixelsPerInch");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    QTest::newRow("identity") << 15 << 96 << 13 << 13 << 15;
    // 15 px = 11 pt at 96; 11 * 16/13 = 13.5 -> 14 pt = 18.7 -> 19 px.
    QTest::newRow("15 px at 96, 16/13") << 15 << 96 << 16 << 13 << 19;
    // 20 px = 12 pt at 120; 12 * 16/13 = 14.8 -> 15 pt = 25 px.
    QTest::newRow("20 px at 120, 16/13") << 20 << 120 << 16 << 13 << 25;
  }
  void ScaleFonts() {
    QFETCH(int, pixelHeight);
    QFETCH(int, pixelsPerInch);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(ScaleFontPixelHeight(pixelHeight, pixelsPerInch, {numerator, denominator}), expected);
  }

  void ScreenFont_data() {
    QTest::addColumn<int>("pixelsPerInch");
    QTest::addColumn<int>("expected");
    QTest::newRow("96") << 96 << 10;
    QTest::newRow("120") << 120 << 13;  // 12.5 rounds up
    QTest::newRow("144") << 144 << 15;
    QTest::newRow("72") << 72 << 8;  // 7.5 rounds up
  }
  void ScreenFont() {
    QFETCH(int, pixelsPerInch);
    QFETCH(int, expected);
    QCOMPARE(ScreenFontPixelHeight(10, pixelsPerInch), expected);
  }
};

}  // namespace gauss::testing

GAUSS_WINDOW_TEST_MAIN(gauss::testing::LayoutTest)
#include "layout_test.moc"
