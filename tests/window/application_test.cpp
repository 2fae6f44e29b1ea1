// The application object: the title it forms, the error box it shows for an
// exception that leaves an event handler, and the two kinds of message box.
#include <stdexcept>

#include <QClipboard>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "core/exceptions.h"
#include "ui_test_fixture.h"
#include "window/button.h"
#include "window/message_boxes.h"
#include "window/program.h"

namespace gauss::testing {

// Qt Test runs each private slot as a test, and a slot ending in _data first fills the table whose
// rows the test of that name then takes one by one. The tests share one process and one
// application object, so those that change program-wide state put it back.
class ApplicationTest : public TUiTestFixture {
  Q_OBJECT

 private slots:
  // The rows fix the rule: the folder is dropped, the rest is cut at its first full stop, the
  // first character stays as it is and the others become lower case. KIVO_PRO.EXE thus gives
  // KIVO_PRO and then Kivo_pro.
  void Title_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ternova.exe") << "Ternova.exe"
                                 << "Ternova";
    QTest::newRow("KIVO_PRO.EXE") << "KIVO_PRO.EXE"
                                  << "Kivo_pro";
    // With two full stops the first one decides; cutting at the last would leave calc.old.
    QTest::newRow("calc.old.exe") << "calc.old.exe"
                                  << "calc";
    QTest::newRow("Ternova") << "Ternova"
                             << "Ternova";
    QTest::newRow("Kivo_Pro") << "Kivo_Pro"
                              << "Kivo_pro";
    QTest::newRow("full path") << "/usr/local/bin/Ternova"
                               << "Ternova";
    // The folder has to go before the full stop is looked for, or the title would come from gauss.
    QTest::newRow("a full stop in a folder counts not") << "/opt/gauss.4/KIVO_PRO"
                                                        << "Kivo_pro";
    QTest::newRow("first character left alone") << "kIVO.exe"
                                                << "kivo";
    QTest::newRow("Czech capitals") << "ŘEŠENÍ.EXE"
                                    << "Řešení";
    QTest::newRow("one letter") << "K.exe"
                                << "K";
    // The cut leaves no characters at all, so the step that spares the first character has to cope
    // with an empty name.
    QTest::newRow("nothing before the full stop") << ".profile"
                                                  << "";
  }
  void Title() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(file), title);
  }

  // This test program's file is Application_TEST.bin.
  void TitleOfTheRunningProgram() {
    // Both ways of asking must agree. The expected title follows from the name of the test's
    // executable, so renaming that file breaks this test and the others that compare with
    // Application_test.
    QCOMPARE(TApplication::Instance()->Title(), QStringLiteral("Application_test"));
    QCOMPARE(CurrentApplicationTitle(), QStringLiteral("Application_test"));
  }

  // The name gives the class of WM_CLASS, which the desktop entry's
  // StartupWMClass names; the desktop file name is the entry's ID. The title
  // that captions the messages stays the one of the program's file.
  void ProgramIdentity_data() {
    QTest::addColumn<TSolverVariant>("variant");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("desktopId");
    QTest::newRow("Kivo_Pro") << TSolverVariant::svKivoPro << "Kivo_Pro"
                              << "cz.gauss4.Kivo_Pro";
    QTest::newRow("Ternova") << TSolverVariant::svTernova << "Ternova"
                             << "cz.gauss4.Ternova";
  }
  void ProgramIdentity() {
    QFETCH(TSolverVariant, variant);
    QFETCH(QString, name);
    QFETCH(QString, desktopId);
    // The name, the desktop file name and the window icon belong to the whole process. They are
    // put back at the end, so that later tests do not run under a variant's identity.
    const QString previousName = QCoreApplication::applicationName();
    SetProgramIdentity(variant);
    QCOMPARE(QCoreApplication::applicationName(), name);
    QCOMPARE(QGuiApplication::desktopFileName(), desktopId);
    QCOMPARE(TApplication::Instance()->Title(), QStringLiteral("Application_test"));
    // Every size of the hicolor theme is in the resources, as its own picture.
    const QIcon icon = QApplication::windowIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
      // The available sizes are asked for first because pixmap() can scale a bigger picture down,
      // which would hide a missing small one.
      QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
               qPrintable(QString::number(size)));
      QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    }
    QCoreApplication::setApplicationName(previousName);
    QGuiApplication::setDesktopFileName(QString());
    QApplication::setWindowIcon(QIcon());
  }

  // The kind selects the branch of the switch in the test, with 7 taking its default. A full stop
  // is added to the messages of kinds 0 and 7, which are thrown without one, while a message
  // ending in a full stop or a parenthesis, or an empty one, is shown unchanged.
  void ExceptionsLeavingAHandler_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("conversion") << 0 << "'abc' is not a valid floating point value.";
    QTest::newRow("overflow") << 1 << "Floating point overflow.";
    QTest::newRow("invalid operation") << 2 << "Invalid floating point operation.";
    QTest::newRow("division by zero") << 3 << "Floating point division by zero.";
    QTest::newRow("message with its own full stop") << 4 << "Hotovo.";
    QTest::newRow("message ending in a parenthesis") << 5 << "(x)";
    QTest::newRow("empty message") << 6 << "";
    QTest::newRow("other std::exception") << 7 << "vector too long.";
  }
  void ExceptionsLeavingAHandler() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    TButton button(QStringLiteral("Řešit"));
    int runs = 0;
    button.OnClick = [&](QObject* sender) {
      QCOMPARE(sender, &button);
      // Counted before the throw, so the count shows that the handler ran although it does not
      // return normally.
      ++runs;
      switch (kind) {
        case 0:
          throw EConvertError("'abc' is not a valid floating point value");
        case 1:
          throw EOverflow();
        case 2:
          throw EInvalidOp();
        case 3:
          throw EZeroDivide();
        case 4:
          throw Exception("Hotovo.");
        case 5:
          throw Exception("(x)");
        case 6:
          throw Exception("");
        default:
          throw std::length_error("vector too long");
      }
    };
    // The exception must not come out of click(), or the lines below would not be reached; it has
    // to arrive as a recorded message instead.
    button.click();
    QCOMPARE(runs, 1);
    const TMessage shown = TakeMessage();
    QCOMPARE(shown.Caption, QStringLiteral("Application_test"));
    QCOMPARE(shown.Icon, QMessageBox::Critical);
    QCOMPARE(shown.Text, text);
    // The program goes on: the next click runs the handler again.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 2);
    QCOMPARE(TakeMessage().Text, text);
  }

  void InformationDialog() {
    // The box is built but not shown, so its properties can be read without entering a modal loop.
    const auto box = BuildMessageBox({"Ternova", "Neumim resit", QMessageBox::NoIcon});
    QCOMPARE(box->windowTitle(), QStringLiteral("Ternova"));
    QCOMPARE(box->text(), QStringLiteral("Neumim resit"));
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    QCOMPARE(box->parentWidget(), nullptr);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    // The one button is both the default and the escape button, so Enter and Escape lead to the
    // same end.
    QCOMPARE(box->defaultButton(), box->buttons().first());
    QCOMPARE(box->escapeButton(), box->buttons().first());
  }

  void ErrorBox() {
    const auto box =
        BuildMessageBox({"Kivo_pro", "Floating point overflow.", QMessageBox::Critical});
    QCOMPARE(box->windowTitle(), QStringLiteral("Kivo_pro"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
  }

  // A box is wide enough for its caption beside a title bar's icon and
  // buttons (150 pixels for them, as common desktops draw them).
  void BoxFitsItsCaption_data() {
    // The texts are short on purpose: with the text x, a width taken from the text alone would be
    // too small for the caption.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ternova, Neumim resit") << "Ternova"
                                           << "Neumim resit";
    QTest::newRow("Kivo_pro, one letter") << "Kivo_pro"
                                          << "x";
    QTest::newRow("Application_test, overflow") << "Application_test"
                                                << "Floating point overflow.";
  }
  void BoxFitsItsCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    const auto box = BuildMessageBox({caption, text, QMessageBox::NoIcon});
    // The box is built application-modal. This is changed before show() because Qt applies the
    // modality when a window is shown.
    box->setWindowModality(Qt::NonModal);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The font of Qt's own title bars stands in for the desktop's, and bold makes the estimate
    // wider.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    QVERIFY2(box->width() >= QFontMetrics(titleFont).horizontalAdvance(caption) + 150,
             qPrintable(QString::number(box->width())));
    QCOMPARE(box->text(), text);
    QCOMPARE(box->LongTextField(), nullptr);
  }

  // A long message wraps, and scrolls where the screen is too small for it,
  // in a box that fits the screen; every character can be reached, and
  // Ctrl+C copies the whole text.
  void LongMessages_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    const QString mixed = QString::fromUtf8("7řž中ب");
    // The repeated part gives 803 x 5 = 4015 characters and the ones make it 4019; with the
    // opening quote and the 38 characters after the number the message has 4058.
    QTest::newRow("4058-character conversion message")
        << "'" + mixed.repeated(4019 / 5) + "1111' is not a valid floating point value." << true;
    QTest::newRow("4000 characters, no blank") << QString(4000, QLatin1Char('m')) << true;
    QTest::newRow("1000 words") << QStringLiteral("abc ").repeated(1000) << true;
    QTest::newRow("300 lines") << QStringLiteral("ab\n").repeated(300) << true;
    QTest::newRow("60 words wrap in the box")
        << QStringLiteral("slovo ").repeated(60).trimmed() << false;
  }
  void LongMessages() {
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    const auto box = BuildMessageBox({"Kivo_pro", text, QMessageBox::Critical});
    box->setWindowModality(Qt::NonModal);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(box->width() <= screen.width() && box->height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                            .arg(box->width())
                            .arg(box->height())
                            .arg(screen.width())
                            .arg(screen.height())));
    // text() has to give the whole message even when a separate field displays it.
    QCOMPARE(box->text(), text);
    QPlainTextEdit* field = box->LongTextField();
    QCOMPARE(field != nullptr, scrolls);
    if (field != nullptr) {
      QVERIFY(field->isVisible());
      QCOMPARE(field->toPlainText(), text);
      // Nothing lies beyond the right edge; what is below is reached by
      // scrolling.
      QCOMPARE(field->horizontalScrollBar()->maximum(), 0);
      // Scrolled to the bottom, the cursor position after the last character must lie inside the
      // viewport; otherwise the end of the message could not be reached.
      field->verticalScrollBar()->setValue(field->verticalScrollBar()->maximum());
      const QTextCursor last(field->document()->lastBlock());
      QTextCursor end = last;
      end.movePosition(QTextCursor::End);
      QVERIFY(field->viewport()->rect().contains(field->cursorRect(end)));
    } else {
      // Without the scrolling field the text is in QMessageBox's own label, found by the object
      // name Qt gives it. A label lower than its height for this width would cut off wrapped
      // lines.
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      QVERIFY(label != nullptr && label->isVisible());
      QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }
    // Cleared first, so that text left by an earlier row cannot make the comparison pass.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
  }

  // The real boxes wait in a modal loop of their own, and Enter, Escape or
  // the close box end it.
  void RealBoxesAreModal_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("closing");  // a key, or 0 for the close box
    QTest::newRow("information, Enter") << int(QMessageBox::NoIcon) << int(Qt::Key_Return);
    QTest::newRow("information, Escape") << int(QMessageBox::NoIcon) << int(Qt::Key_Escape);
    QTest::newRow("information, close box") << int(QMessageBox::NoIcon) << 0;
    QTest::newRow("error, Enter") << int(QMessageBox::Critical) << int(Qt::Key_Return);
    QTest::newRow("error, Escape") << int(QMessageBox::Critical) << int(Qt::Key_Escape);
  }
  void RealBoxesAreModal() {
    QFETCH(int, icon);
    QFETCH(int, closing);
    // Without a presenter the real boxes open. The previous one is kept, since the other tests
    // read their messages through it.
    TMessagePresenter* recording = SetMessagePresenter(nullptr);
    // No icon has this value, so -1 remains when the modal window was missing or was no message
    // box.
    int seenIcon = -1;
    // Set up before the box opens because the call that shows it does not return until it is
    // closed; the timer fires inside the box's own loop.
    QTimer::singleShot(0, [&] {
      QWidget* seen = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(seen)) seenIcon = box->icon();
      if (seen == nullptr) return;
      if (closing == 0)
        seen->close();
      else
        QTest::keyClick(seen, Qt::Key(closing));
    });
    bool stuck = false;
    QTimer::singleShot(5000, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        stuck = true;
        modal->close();
      }
    });
    if (icon == QMessageBox::Critical)
      ShowErrorBox(QStringLiteral("Kivo_pro"), QStringLiteral("Floating point overflow."));
    else
      ShowInformation(QStringLiteral("Ternova"), QStringLiteral("Neumim resit"));
    // Put back before the checks, since a failing check leaves the function at once.
    SetMessagePresenter(recording);
    QCOMPARE(seenIcon, icon);
    QVERIFY(!stuck);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  // The program's status is 0 however its loop ends: through a quit request,
  // and also when the loop is left with another code.
  void RunReturnsZeroHoweverTheLoopEnds_data() {
    QTest::addColumn<int>("loopCode");
    QTest::newRow("quit request") << 0;
    QTest::newRow("loop left with 3") << 3;
    QTest::newRow("loop left with -1") << -1;
  }
  void RunReturnsZeroHoweverTheLoopEnds() {
    QFETCH(int, loopCode);
    bool stuck = false;
    bool ended = false;
    // Queued rather than called now, because a request to leave the event loop has no effect
    // before the loop runs.
    QTimer::singleShot(0, [&] {
      ended = true;
      if (loopCode == 0)
        TApplication::RequestTermination();
      else
        QCoreApplication::exit(loopCode);
    });
    QTimer::singleShot(10000, [&] {
      stuck = true;
      QCoreApplication::exit(3);
    });
    QCOMPARE(TApplication::Instance()->Run(), 0);
    // Run() could also return 0 without ever entering the loop; this shows that the queued call
    // was delivered.
    QVERIFY(ended);
    QVERIFY(!stuck);
  }
};

}  // namespace gauss::testing

// The generated moc code needs the full class declaration above it, so its include stays below the
// class.
GAUSS_WINDOW_TEST_MAIN(gauss::testing::ApplicationTest)
#include "application_test.moc"
