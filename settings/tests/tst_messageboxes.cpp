/*
 * Drives the program's modal message boxes through a ModalAnswer helper. The helper is created
 * before the call that shows a box and is told what to press: a button text, a key, or an empty
 * text that closes the box. Afterwards the test reads what it saw from its fields: text, buttons,
 * icon, geometry and the plain-text and scrolling flags. A FIFO made once in initTestCase stands
 * as a file that box texts name. FifoWatch reports whether anything opened it, which would mean
 * markup in the text was followed. The ModalWatchdog member is checked in cleanup after every test
 * function. Rows for plain and long text are repeated for each box kind through everyBox and
 * showIn.
 */
#include "Application.h"
#include "FifoWatch.h"
#include "MessageBoxes.h"
#include "MessageDlg.h"
#include "ModalAnswer.h"
#include "ModalWatchdog.h"
#include "PlainMessageBox.h"
#include "TIvTextDictionary.h"
#include "WrappedText.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The three entry points a text can reach a box by; showIn maps each value to its call.
enum Box { ErrorBox, Message, StandardError };

// The name fills the %s of addRow, so each row written in a loop over this table becomes three
// rows: three texts give nine rows per test.
const std::pair<Box, const char *> everyBox[] = {
    {ErrorBox, "error box"}, {Message, "message"}, {StandardError, "standard error"}};

// Any value other than ErrorBox and Message falls to the last branch, so StandardError and every
// unlisted value show the text wrapped in an Exception.
void showIn(Box box, const std::string &text)
{
    if (box == ErrorBox)
        ShowErrorBox(text);
    else if (box == Message)
        ShowMessage(text);
    else
        ShowException(Exception(text));
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void styles_data();
    void styles();
    void closeBox_data();
    void closeBox();
    void enterAnswersDefault_data();
    void enterAnswersDefault();
    void errorBox_data();
    void errorBox();
    void plainTextWhole_data();
    void plainTextWhole();
    void longTextFitsScreen_data();
    void longTextFitsScreen();
    void longTextLaidOutOnce_data();
    void longTextLaidOutOnce();
    void buttonsInInterfaceLanguage_data();
    void buttonsInInterfaceLanguage();

private:
    // Owns the folder that holds the FIFO for the whole run; the folder goes with the test object.
    QTemporaryDir dir_;
    // Named like a picture, so that an img tag in a box text points at the FIFO.
    QString fifo_;
    ModalWatchdog watchdog_;
};

void TestMessageBoxes::initTestCase()
{
    QVERIFY(dir_.isValid());
    fifo_ = dir_.filePath("picture.png");
    // mkfifo returns 0 on success, and mode 0600 gives access only to the user. Opening a FIFO for
    // reading blocks until a writer comes, so the file is never read by accident.
    QCOMPARE(mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
}

void TestMessageBoxes::cleanup()
{
    // QTest calls cleanup after every test function, so each test's boxes are checked before the
    // next test starts.
    watchdog_.Check();
}

void TestMessageBoxes::styles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("result");

    // Without a translation the buttons speak the program's own language.
    const QStringList yesNoCancel{"Jah", "Ei", "Katkesta"};
    const QStringList yesNo{"Jah", "Ei"};
    const QStringList okCancel{"OK", "Katkesta"};
    const QStringList abortRetry{"Loobu", "Proovi uuesti"};
    // Icons are kept as int because the column is int; the check casts user.icon the same way.
    const int question = QMessageBox::Question;
    const int information = QMessageBox::Information;
    // Across all rows each button maps to one code: OK 1, Cancel 2, Abort 3, Retry 4, Yes 6, No 7.
    // For example, style 0 answered with "Jah" returns 6.
    QTest::newRow("0 Yes") << 0 << "Jah" << yesNoCancel << question << 6;
    QTest::newRow("0 No") << 0 << "Ei" << yesNoCancel << question << 7;
    QTest::newRow("0 Cancel") << 0 << "Katkesta" << yesNoCancel << question << 2;
    QTest::newRow("1 Yes") << 1 << "Jah" << yesNo << question << 6;
    QTest::newRow("1 No") << 1 << "Ei" << yesNo << question << 7;
    QTest::newRow("2 OK") << 2 << "OK" << okCancel << information << 1;
    QTest::newRow("2 Cancel") << 2 << "Katkesta" << okCancel << information << 2;
    QTest::newRow("3 Abort") << 3 << "Loobu" << abortRetry << information << 3;
    QTest::newRow("3 Retry") << 3 << "Proovi uuesti" << abortRetry << information << 4;
    QTest::newRow("4 OK") << 4 << "OK" << QStringList{"OK"} << information << 1;
    // Styles 5, -1 and INT_MIN are all out of range. They expect the Abort/Retry pair with the
    // information icon and the results that pair gives.
    QTest::newRow("5 Retry") << 5 << "Proovi uuesti" << abortRetry << information << 4;
    QTest::newRow("-1 Abort") << -1 << "Loobu" << abortRetry << information << 3;
    QTest::newRow("INT_MIN Retry") << INT_MIN << "Proovi uuesti" << abortRetry << information << 4;
}

void TestMessageBoxes::styles()
{
    QFETCH(int, style);
    QFETCH(QString, answer);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);
    QFETCH(int, result);
    ModalAnswer user(answer);
    const int answered = MsgBox(style, "Kas soovite rida kustutada");
    QVERIFY2(user.answered, qPrintable(user.failure));
    QCOMPARE(answered, result);
    QCOMPARE(user.buttons, buttons);
    QCOMPARE(int(user.icon), icon);
    // Only 0 to 4 are valid styles. For any other value, such as 5 or INT_MIN, the box shows
    // "SYSTEM: Wrong MsgBox style" instead of the question.
    const bool wrongStyle = style < 0 || style > 4;
    QCOMPARE(user.text,
             wrongStyle ? QString("SYSTEM: Wrong MsgBox style") : QString("Kas soovite rida kustutada"));
}

void TestMessageBoxes::closeBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("result");
    // Closing answers with the box's own way out, never with a button the box lacks.
    QTest::newRow("Yes, No, Cancel") << 0 << 2;
    // A box without Cancel answers a close with its own way out: Yes/No gives No (7), and
    // Abort/Retry gives Abort (3).
    QTest::newRow("Yes, No") << 1 << 7;
    QTest::newRow("OK, Cancel") << 2 << 2;
    QTest::newRow("Abort, Retry") << 3 << 3;
    QTest::newRow("OK") << 4 << 1;
}

void TestMessageBoxes::closeBox()
{
    QFETCH(int, style);
    QFETCH(int, result);
    // An empty answer names no button, so the box is closed and the result is what closing
    // returns.
    ModalAnswer user(QString{});
    QCOMPARE(MsgBox(style, "text"), result);
    QVERIFY(user.answered);
}

void TestMessageBoxes::enterAnswersDefault_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("result");
    // A confirmation's first button is its default: Enter deletes the row the user asked about.
    QTest::newRow("Yes, No") << 1 << 6;
    QTest::newRow("Yes, No, Cancel") << 0 << 6;
    QTest::newRow("OK, Cancel") << 2 << 1;
    // Abort/Retry answers Enter with Retry (4), its second button; in every other row Enter gives
    // the first button.
    QTest::newRow("Abort, Retry") << 3 << 4;
    QTest::newRow("OK") << 4 << 1;
}

void TestMessageBoxes::enterAnswersDefault()
{
    QFETCH(int, style);
    QFETCH(int, result);
    // A key instead of a button text: whichever button is the default answers.
    ModalAnswer user(Qt::Key_Return);
    const int answered = MsgBox(style, "Kas soovite rida kustutada");
    QVERIFY2(user.answered, qPrintable(user.failure));
    QCOMPARE(answered, result);
}

void TestMessageBoxes::errorBox_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("argument"); // -1: none
    QTest::addColumn<QString>("shown");

    // The format holds single-byte letters, and the test expects them to arrive as the characters
    // written in shown.
    QTest::newRow("no conversions") << QByteArray("Palun t\xE4itke m\xF5lemad v\xE4ljad") << -1
                                    << QString("Palun täitke mõlemad väljad");
    // Without an argument the text is not formatted, so "%s" and "%d" show literally.
    QTest::newRow("percent without arguments is plain text")
        << QByteArray("100 % %s %d") << -1 << QString("100 % %s %d");
    // With the argument 7, "%03d" gives "007" and "%%" gives a single "%".
    QTest::newRow("printf with an argument")
        << QByteArray("%03d. rida, 100%%") << 7 << QString("007. rida, 100%");
    QTest::newRow("299 characters whole") << QByteArray(299, 'x') << -1 << QString(299, 'x');
    // 290 characters plus the nine digits of 123456789 make 299 after formatting, so the formatted
    // text must also arrive whole.
    QTest::newRow("longer text whole")
        << QByteArray(290, 'y') + "%d" << 123456789 << QString(290, 'y') + "123456789";
}

void TestMessageBoxes::errorBox()
{
    QFETCH(QByteArray, format);
    QFETCH(int, argument);
    QFETCH(QString, shown);
    ModalAnswer user("OK");
    // -1 selects the overload without an argument; any other value is passed as the argument.
    if (argument < 0)
        ShowErrorBox(format.toStdString());
    else
        ShowErrorBox(format.toStdString(), argument);
    QVERIFY2(user.answered, qPrintable(user.failure));
    QCOMPARE(user.text, shown);
    QVERIFY(user.plainText);
    QVERIFY(user.textWhole);
    QCOMPARE(user.icon, QMessageBox::Critical);
    QCOMPARE(user.buttons, QStringList{"OK"});
}

// Every box of the program, the error box of the editor and the application's own boxes, shows
// a text as it stands: markup from a file is neither drawn nor followed, and a long word is
// wrapped instead of cut off.
void TestMessageBoxes::plainTextWhole_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QByteArray>("text");

    // If the box drew rich text, this img tag would make it load the picture and so open the FIFO.
    const QByteArray picture = "Cannot open file <img src=\"" + QFile::encodeName(fifo_) + "\">.csv";
    const QByteArray bold = "<b>x</b>";
    // "/home/" is 6 characters, so the word is 6 + 293 = 299 characters with no blank to break at.
    const QByteArray longWord = "/home/" + QByteArray(293, 'x');
    for (const auto &[box, name] : everyBox) {
        QTest::addRow("%s: picture from a FIFO", name) << int(box) << picture;
        QTest::addRow("%s: bold tags", name) << int(box) << bold;
        QTest::addRow("%s: 299 characters without a blank", name) << int(box) << longWord;
    }
}

void TestMessageBoxes::plainTextWhole()
{
    QFETCH(int, box);
    QFETCH(QByteArray, text);
    // Created before the box shows, so any open of the FIFO while the box is up is recorded by the
    // time Opened() is asked.
    FifoWatch fifo(QFile::encodeName(fifo_));
    ModalAnswer user("OK");
    showIn(Box(box), text.toStdString());
    QVERIFY2(user.answered, qPrintable(user.failure));
    QVERIFY2(!fifo.Opened(), "the box read the file its text names");
    QCOMPARE(user.text, QString::fromLatin1(text));
    QVERIFY(user.plainText);
    QVERIFY(user.ownLabelPlain);
    QVERIFY(user.textWhole);
}

// A text taller than the screen scrolls inside a box that fits the screen, with every button on
// it; text() keeps the whole text.
void TestMessageBoxes::longTextFitsScreen_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QByteArray>("text");

    // 23 + 20000 + 4 characters with no blank, far wider than any screen.
    const QByteArray longName = "Cannot open file /home/" + QByteArray(20000, 'x') + ".csv";
    const QByteArray longWord(100000, 'x');
    QByteArray manyLines;
    // Two hundred lines "rida 0" to "rida 199", taller than the screen.
    for (int i = 0; i < 200; ++i)
        manyLines += "rida " + QByteArray::number(i) + '\n';
    for (const auto &[box, name] : everyBox) {
        QTest::addRow("%s: a 20,000-character name", name) << int(box) << longName;
        QTest::addRow("%s: one 100,000-character word", name) << int(box) << longWord;
        QTest::addRow("%s: 200 lines", name) << int(box) << manyLines;
    }
}

void TestMessageBoxes::longTextFitsScreen()
{
    QFETCH(int, box);
    QFETCH(QByteArray, text);
    ModalAnswer user("OK");
    showIn(Box(box), text.toStdString());
    QVERIFY2(user.answered, qPrintable(user.failure));
    QCOMPARE(user.text, QString::fromLatin1(text));
    // Formats a rectangle as "WxH at X,Y" for the failure messages below.
    const auto where = [](const QRect &r) {
        return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    QVERIFY2(user.screenArea.contains(user.frame),
             qPrintable(where(user.frame) + " outside the screen's " + where(user.screenArea)));
    // Each box here must show exactly one button, and it must lie inside both the screen and the
    // box frame.
    QCOMPARE(user.buttonAreas.size(), 1);
    for (const QRect &button : user.buttonAreas)
        QVERIFY2(user.screenArea.contains(button) && user.frame.contains(button),
                 qPrintable("a button at " + where(button)));
    QVERIFY(user.textScrolls);
}

// A long text is laid out for the widths the box tries before it shows; scrolling paints it at
// its new place without laying it out anew.
void TestMessageBoxes::longTextLaidOutOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one 100,000-character word") << QString(100000, 'x');
    QTest::newRow("200 lines") << QString("rida\n").repeated(200);
}

void TestMessageBoxes::longTextLaidOutOnce()
{
    QFETCH(QString, text);
    // Built directly, not through showIn, so its scroll area can be found as a child and scrolled
    // by hand.
    PlainMessageBox box(QMessageBox::Critical, "Tuvila", text);
    box.addButton(QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto *area = box.findChild<QScrollArea *>();
    QVERIFY(area && area->widget());
    // Counter value once the box is on screen; any layout during the wheel steps below would raise
    // it.
    const int laidOut = WrappedText::LaidOut();
    QWidget *viewport = area->viewport();
    // Centre of the viewport, so the wheel event falls inside the scrolled area.
    const QPointF inside(viewport->width() / 2.0, viewport->height() / 2.0);
    for (int step = 0; step < 5; ++step) {
        // An angle delta of -120 is one notch down; five notches move the view by several lines.
        QWheelEvent wheel(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // repaint paints at once, so a layout done while painting is counted before the
        // comparison.
        area->widget()->repaint();
    }
    // The bar must have moved; otherwise an unchanged count would prove nothing.
    QVERIFY(area->verticalScrollBar()->value() > 0);
    QCOMPARE(WrappedText::LaidOut(), laidOut);
}

// The buttons follow the interface language through the program's translation file; each still
// gives its own result.
void TestMessageBoxes::buttonsInInterfaceLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");

    const QStringList estonian{"Jah", "Ei", "OK", "Katkesta", "Loobu", "Proovi uuesti", "Eira"};
    const QStringList english{"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore"};
    const QStringList finnish{"Kyllä", "Ei", "OK", "Peruuta", "Keskeytä", "Yritä uudelleen", "Ohita"};
    QTest::newRow("Eesti") << 0 << estonian << "Proovi uuesti" << 4;
    QTest::newRow("English") << 1 << english << "Ignore" << 5;
    QTest::newRow("Suomi") << 2 << finnish << "Keskeytä" << 3;
}

void TestMessageBoxes::buttonsInInterfaceLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, buttons);
    QFETCH(QString, answer);
    QFETCH(int, result);
    TIvTextDictionary dict(nullptr, QStringLiteral(DATA_DIR "/translat.txt"),
                           QStringLiteral(DATA_DIR "/language.txt"));
    dict.SetLanguage(language);
    ModalAnswer user(answer);
    const int answered = MessageDlg("Kas soovite rida kustutada", mtConfirmation,
                                    mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore, 0);
    QVERIFY2(user.answered, qPrintable(user.failure));
    QCOMPARE(user.buttons, buttons);
    QCOMPARE(answered, result);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
