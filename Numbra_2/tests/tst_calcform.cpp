// The arithmetic game window driven as the shell drives it: opening, the exercise on screen,
// typed keys, the verdicts, closing during a praise, and NumLock.
#include "Application.h"
#include "Calcform.h"
#include "CodePage.h"
#include "Exercise.h"
#include "GameFixture.h"
#include "NumLock.h"
#include "PluginState.h"
#include "TAgentCharacter.h"
#include "TGIFImage.h"
#include "TIniFile.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using Calcform::TFCalcForm;

// Each test gets a fresh program folder and host from init, and cleanup closes through the host
// any window still open, so no game outlives its test.
class TestCalcform : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<TestHost> host_;
    // A QPointer turns null once the form is destroyed, which is how cleanup and
    // closedDuringPraise tell a destroyed window from one that is only closed.
    QPointer<TFCalcForm> form_;

    // Opens and starts the game as the shell does; the test drives the timer itself.
    void startGame()
    {
        form_ = qobject_cast<TFCalcForm *>(_OpenPackForm(host_.get(), host_->Character(), folder_->Path()));
        QVERIFY(form_);
        _Startup(host_->Character());
        // Timer1 is stopped after _Startup so the timer never takes queued keys on its own; the
        // tests call Timer1Timer themselves, and each verdict falls at a known point.
        form_->Timer1->stop();
    }

    // Characters are sent one by one so that a '\b' written inside a row, as in "00\b12", becomes
    // a Backspace key press rather than text.
    void type(const QString &keys)
    {
        for (QChar c : keys) {
            if (c == u'\b')
                QTest::keyClick(form_, Qt::Key_Backspace);
            else
                QTest::keyClicks(form_, QString(c));
        }
    }

    // Reporting -1 for a hidden widget lets a layout row say that a part is absent without relying
    // on the position it keeps while hidden.
    static int left(QWidget *w) { return w->isVisible() ? w->x() : -1; }

private slots:
    void init()
    {
        folder_ = std::make_unique<ProgramFolder>();
        QVERIFY(folder_->IsValid());
        host_ = std::make_unique<TestHost>();
        // When Robby fails to load, the fixture gives a character that is not loaded, so this
        // check places the failure here rather than in a later agent request.
        QVERIFY2(host_->Character()->Loaded(), "robby.acs of the program folder did not load");
        host_->show();
        // NumLock starts off in every test so the keypad rows of typedCharacters and the numLock
        // test begin from a known state.
        SetNumLock(false);
    }

    void cleanup()
    {
        if (form_)
            QVERIFY(host_->CloseGame());
        // After a close the QPointer must be null, meaning the window was destroyed and not merely
        // hidden. The host goes before the folder, since the form is the host's child.
        QVERIFY(!form_);
        host_.reset();
        folder_.reset();
    }

    void opensAsDesigned_data()
    {
        QTest::addColumn<bool>("withLabels");
        QTest::addColumn<QString>("correctCaption");
        QTest::addColumn<QString>("wrongCaption");
        // With no labels file the built-in captions appear. The second row's captions use Š and Ž,
        // which are outside Latin-1, so it also checks that the text read back is the text
        // written.
        QTest::newRow("no labels file") << false << QStringLiteral("ÕIGED") << QStringLiteral("VALED");
        QTest::newRow("labels file") << true << QStringLiteral("ŠÕIGE") << QStringLiteral("Ž");
    }

    void opensAsDesigned()
    {
        QFETCH(bool, withLabels);
        QFETCH(QString, correctCaption);
        QFETCH(QString, wrongCaption);
        if (withLabels) {
            folder_->WriteSetting("labels_EW.ini", "Labels", "27", correctCaption);
            folder_->WriteSetting("labels_EW.ini", "Labels", "28", wrongCaption);
        }
        // The form is opened with no character and without _Startup, so the timer must still be
        // idle and the host's Tag must show ShellReadyTag.
        form_ = qobject_cast<TFCalcForm *>(_OpenPackForm(host_.get(), nullptr, folder_->Path()));
        QVERIFY(form_);
        QCOMPARE(form_->size(), QSize(611, 377));
        QVERIFY(form_->isVisible() && form_->isWindow() && form_->parentWidget() == host_.get());
        QCOMPARE(form_->geometry().center(), form_->screen()->geometry().center());
        QCOMPARE(form_->Label1->text(), correctCaption);
        QCOMPARE(form_->Label2->text(), wrongCaption);
        // Until an exercise is built, none of its parts may show.
        for (QLabel *hidden :
             {form_->Num1, form_->Num2, form_->Num3, form_->Num4, form_->Num5, form_->Num6, form_->Plus,
              form_->Minus, form_->Multi, form_->Divide, form_->Equal, form_->Question, form_->AStop})
            QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
        QCOMPARE(form_->Correct->geometry(), QRect(12, 252, 94, 118));
        QCOMPARE(form_->False->geometry(), QRect(508, 252, 96, 119));
        // Both verdict pictures are loaded (their width is above 0) but stand still until a
        // verdict.
        QVERIFY(!form_->Correct->Animate() && !form_->False->Animate());
        QVERIFY(form_->Correct->PictureWidth() > 0 && form_->False->PictureWidth() > 0);
        QCOMPARE(form_->CLabel->text(), QStringLiteral("0"));
        QCOMPARE(form_->FLabel->text(), QStringLiteral("0"));
        QVERIFY(!form_->Timer1->isActive());
        QCOMPARE(host_->Tag, IGameHost::ShellReadyTag);
    }

    // Left edges after the exercise is built; -1 for a part that is hidden.
    void exerciseLayout_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QList<int>>("lefts"); // Num1 Num2 sign Num3 Num4 Equal Question Num6
        // Each digit column is 80 px wide and each sign column 40 px. For one-digit operands that
        // gives Num1 4, sign 84, Num3 124, Equal 204 and Question 244. A two-digit number pushes
        // everything after it right by 80.
        QTest::newRow("1 + 1") << QByteArray("Tehted=1 MinNumber=1 MaxNumber=2")
                               << QList<int>{4, -1, 84, 124, -1, 204, 244, -1};
        // Tehted=4 draws only multiplication, and the factor range 10..10 makes OperandA 10 times
        // a second factor of 2..9, which puts a two-digit number before the sign and one digit
        // after it.
        QTest::newRow("two-digit times one-digit")
            << QByteArray("Tehted=4 MinMultiNumber=10 MaxMultiNumber=10")
            << QList<int>{4, 84, 164, 204, -1, 284, 324, -1};
        // Tehted=8 draws only division, and the divisor range 10..10 makes the dividend 20..90,
        // giving two-digit numbers on both sides of the sign.
        QTest::newRow("two two-digit numbers") << QByteArray("Tehted=8 MinMultiNumber=10 MaxMultiNumber=10")
                                               << QList<int>{4, 84, 164, 204, 284, 364, 404, -1};
    }

    void exerciseLayout()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QList<int>, lefts);
        folder_->WriteMathCal(QString::fromLatin1(settings));
        startGame();
        // Minus is left out of the chain because no row draws a subtraction; the next check still
        // makes sure exactly one sign is visible.
        QLabel *sign = form_->Plus->isVisible()    ? form_->Plus
                       : form_->Multi->isVisible() ? form_->Multi
                                                   : form_->Divide;
        QCOMPARE(int(form_->Plus->isVisible()) + form_->Minus->isVisible() + form_->Multi->isVisible() +
                     form_->Divide->isVisible(),
                 1);
        const QList<int> got{left(form_->Num1),     left(form_->Num2), left(sign),
                             left(form_->Num3),     left(form_->Num4), left(form_->Equal),
                             left(form_->Question), left(form_->Num6)};
        QCOMPARE(got, lefts);
        // The answer digits replace the question mark: Num5 takes its x, and Num6 stands one 80 px
        // column to its right.
        QCOMPARE(form_->Num5->x(), form_->Question->x());
        QCOMPARE(form_->Num6->x(), form_->Num5->x() + 80);
        QVERIFY(form_->Timer1->interval() == 100);
    }

    void missingDigitPicture()
    {
        // The range holds the results near 7, so the search below finds an exercise whose first
        // operand is 3 and needs the removed picture.
        folder_->WriteMathCal(QStringLiteral("Tehted=1 MinNumber=6 MaxNumber=7"));
        folder_->RemoveDigit(3);
        // The seed whose exercise is 3 + 4 = 7.
        const Calcform::ExerciseSettings settings =
            Calcform::ReadExerciseSettings(TIniFile(folder_->Path() + "tuvilo_2.ini"));
        unsigned seed = 0;
        // The seed is searched through the same DrawExercise that the window uses, so that
        // reseeding before BuildExercise reproduces that exercise.
        for (;; ++seed) {
            SetRandSeed(seed);
            if (Calcform::DrawExercise(settings).OperandA == 3)
                break;
        }
        MessageRecorder recorder;
        startGame();
        // Messages from the exercise that startGame built are cleared, so only the rebuilt 3 + 4 =
        // 7 is judged.
        recorder.Messages.clear();
        SetRandSeed(seed);
        form_->BuildExercise();
        QCOMPARE(recorder.Messages,
                 QStringList{
                     "Viga tehte koostamisel: 0, 3, 4, 7. Teatage nendest numbritest programmi autorile."});
        // The game goes on with the exercise drawn.
        type("7");
        form_->Timer1Timer();
        QCOMPARE(form_->CorrectCount, 1);
        QCOMPARE(form_->CLabel->text(), QStringLiteral("1"));
        QVERIFY(host_->BClose->isEnabled());
    }

    void answers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("keys"); // "\b" is Backspace
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("shown"); // of the answer place: Q(uestion), 5 (Num5), 6 (Num6)

        // A one-digit result is decided by the first digit. Keys typed after a verdict are
        // dropped, so in "57" the 7 does not answer again.
        QTest::newRow("7: 7 right at once") << 7 << "7" << 1 << 0 << 0 << 0 << "Q";
        QTest::newRow("7: 5 wrong at once") << 7 << "5" << 0 << 1 << 0 << 0 << "Q";
        QTest::newRow("7: keys after a verdict dropped") << 7 << "57" << 0 << 1 << 0 << 0 << "Q";
        // For a two-digit result the first digit waits: TypedAnswer holds it as tens (1 becomes
        // 10), and Num5 shows it in place of the question mark.
        QTest::newRow("12: 1 waits") << 12 << "1" << 0 << 0 << 10 << 1 << "5";
        QTest::newRow("12: 12 right") << 12 << "12" << 1 << 0 << 0 << 0 << "Q";
        QTest::newRow("12: 13 wrong") << 12 << "13" << 0 << 1 << 0 << 0 << "Q";
        QTest::newRow("40: 0 waits") << 40 << "0" << 0 << 0 << 0 << 1 << "5";
        QTest::newRow("40: 04 right") << 40 << "04" << 1 << 0 << 0 << 0 << "Q";
        QTest::newRow("12: 04 wrong") << 12 << "04" << 0 << 1 << 0 << 0 << "Q";
        QTest::newRow("12: 00 no verdict") << 12 << "00" << 0 << 0 << 0 << 2 << "5";
        QTest::newRow("12: 001 still none") << 12 << "001" << 0 << 0 << 10 << 3 << "5";
        QTest::newRow("12: 00, Backspace, 12") << 12 << "00\b12" << 1 << 0 << 0 << 0 << "Q";
        // Leading zeros only wait when the result has two digits or more; for 5 a 0 is a wrong
        // answer at once.
        QTest::newRow("5: 0 wrong") << 5 << "0" << 0 << 1 << 0 << 0 << "Q";
        QTest::newRow("100: 10 wrong") << 100 << "10" << 0 << 1 << 0 << 0 << "Q";
        QTest::newRow("100: 00 no verdict") << 100 << "00" << 0 << 0 << 0 << 2 << "5";
        QTest::newRow("Backspace with nothing typed") << 12 << "\b" << 0 << 0 << 0 << 0 << "";
        QTest::newRow("Backspace after a digit") << 12 << "1\b" << 0 << 0 << 0 << 0 << "";
        QTest::newRow("digit after Backspace") << 12 << "\b1" << 0 << 0 << 10 << 1 << "5";
        // A letter, a blank and Enter after a digit change neither the digit kept nor the digit
        // count.
        QTest::newRow("a letter keeps the digit") << 12 << "1a \r" << 0 << 0 << 10 << 1 << "5";
    }

    void answers()
    {
        QFETCH(int, result);
        QFETCH(QString, keys);
        QFETCH(int, correct);
        QFETCH(int, wrong);
        QFETCH(int, typed);
        QFETCH(int, digits);
        QFETCH(QString, shown);
        startGame();
        // Only the result is overwritten, so the verdict is taken against ExerciseResult, whatever
        // the operands on screen show.
        form_->ExerciseResult = result;
        const QList<int> exercise{form_->OperandA, form_->OperandB};
        type(keys);
        form_->Timer1Timer();
        // After a correct answer a new exercise is drawn, so only a wrong or missing verdict can
        // be checked for an unchanged exercise.
        if (correct == 0) // a wrong answer keeps the exercise
            QCOMPARE(QList<int>({form_->OperandA, form_->OperandB, form_->ExerciseResult}),
                     exercise + QList<int>{result});
        QCOMPARE(form_->CorrectCount, correct);
        QCOMPARE(form_->WrongCount, wrong);
        QCOMPARE(form_->CLabel->text(), QString::number(correct));
        QCOMPARE(form_->FLabel->text(), QString::number(wrong));
        // The picture animations are checked only when a verdict happened.
        if (correct + wrong > 0) {
            QCOMPARE(form_->Correct->Animate(), correct > 0);
            QCOMPARE(form_->False->Animate(), wrong > 0);
        }
        QCOMPARE(form_->TypedAnswer, typed);
        QCOMPARE(form_->DigitsTyped, digits);
        QString place;
        if (form_->Question->isVisible())
            place += u'Q';
        if (form_->Num5->isVisible())
            place += u'5';
        if (form_->Num6->isVisible())
            place += u'6';
        QCOMPARE(place, shown);
        // The timer was stopped in startGame, so an active timer here shows that Timer1Timer
        // starts it again after it empties the queue.
        QVERIFY(form_->KeyQueue.empty());
        QVERIFY(host_->BClose->isEnabled());
        QVERIFY(form_->Timer1->isActive());
    }

    void notADigitGetsAReply()
    {
        startGame();
        const int before = host_->Character()->CurrentRequestId();
        type("x");
        form_->Timer1Timer();
        // A key that is not a digit makes the character do two requests, an animation and a
        // phrase, and is not counted as a digit.
        QCOMPARE(host_->Character()->CurrentRequestId(), before + 2); // the animation and the phrase
        QCOMPARE(form_->DigitsTyped, 0);
    }

    void typedCharacters_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("queued");
        // The queue holds one byte for each key. Return and keypad Enter both become '\r', Escape
        // becomes 0x1b, and ä becomes its single code-page byte 0xE4.
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << "7" << QByteArray("7");
        QTest::newRow("keypad digit") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << QByteArray("7");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "" << QByteArray("\b");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "" << QByteArray("\r");
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "" << QByteArray("\r");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "" << QByteArray("\x1b");
        QTest::newRow("Estonian letter") << int(Qt::Key_Adiaeresis) << 0 << "ä" << QByteArray("\xe4");
        // A modifier alone, and a keypad key that gives no text while NumLock is off, queue
        // nothing.
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0 << "" << QByteArray();
        QTest::newRow("keypad Home (NumLock off)")
            << int(Qt::Key_Home) << int(Qt::KeypadModifier) << "" << QByteArray();
    }

    void typedCharacters()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QByteArray, queued);
        startGame();
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(form_, &press);
        // Building the QByteArray through c_str compares the queued bytes only up to the first
        // NUL.
        QCOMPARE(QByteArray(std::string(form_->KeyQueue.begin(), form_->KeyQueue.end()).c_str()), queued);
    }

    // The shell closes the game during the praise and may even open it again before the wait
    // returns: the waiting handler must leave the old window alone.
    void closedDuringPraise_data()
    {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("closed") << false;
        QTest::newRow("closed and opened again") << true;
    }

    void closedDuringPraise()
    {
        QFETCH(bool, reopened);
        startGame();
        QPointer<TFCalcForm> first = form_;
        QPointer<TFCalcForm> second;
        form_->ExerciseResult = 7;
        type("7");
        // The zero-delay timer fires inside the praise's wait, because that wait processes events,
        // so the close happens while Timer1Timer below is still running.
        QTimer::singleShot(0, this, [&] {
            if (!reopened) {
                _ClosePackForm();
                return;
            }
            QVERIFY(host_->CloseGame());
            // CloseGame processes messages until the window is destroyed, so the first form must
            // already be gone before a second one is opened.
            QVERIFY(!first);
            second = qobject_cast<TFCalcForm *>(_OpenPackForm(host_.get(), nullptr, folder_->Path()));
            _Startup(host_->Character());
        });
        QElapsedTimer clock;
        clock.start();
        first->Timer1Timer();
        QVERIFY2(clock.elapsed() < 1000, "the wait ends at its next poll");
        QVERIFY(host_->BClose->isEnabled());
        // _ClosePackForm alone may leave the window closed but not yet destroyed. It must then
        // have counted nothing and stopped its timer.
        if (first) { // closed, not yet destroyed
            QCOMPARE(first->CorrectCount, 0);
            QCOMPARE(first->CLabel->text(), QStringLiteral("0"));
            QVERIFY(!first->Timer1->isActive());
        }
        QCOMPARE(bool(second), reopened);
        if (second) {
            QCOMPARE(second->CorrectCount, 0);
            QVERIFY(second->Timer1->isActive());
        }
        // Whichever window still exists is handed to form_ so that cleanup closes it.
        form_ = reopened ? second : first;
    }

    // Without a character nothing completes: the praise's wait gives up after 50 polls.
    void praiseWithoutCompletion()
    {
        // The host is replaced by one without a character, and the reset destroys the one made in
        // init.
        host_ = std::make_unique<TestHost>(false);
        startGame();
        form_->ExerciseResult = 7;
        type("7");
        // A wait without a bound would hold the test for ever: end it from outside, and fail.
        bool cutShort = false;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, this, [&] {
            cutShort = true;
            // Clearing AgentBusy from outside ends a wait that has no bound of its own; cutShort
            // then marks the test as failed.
            host_->AgentBusy = false;
        });
        bound.start(30000);
        QElapsedTimer clock;
        clock.start();
        form_->Timer1Timer();
        QVERIFY2(!cutShort, "the praise's wait did not give up on its own");
        // 50 polls of 100 ms take 5000 ms. The 100 ms margin leaves room for timer slack, while a
        // wait that gave up early still fails.
        QVERIFY2(clock.elapsed() >= 4900, qPrintable(QString::number(clock.elapsed()))); // 50 polls of 100 ms
        QCOMPARE(form_->CorrectCount, 1);
        QVERIFY(host_->BClose->isEnabled());
    }

    void closeTellsTheShell()
    {
        startGame();
        QVERIFY(host_->CloseGame());
        QVERIFY(!form_);
        // The package's global form pointer must be cleared too, not only the window destroyed.
        QVERIFY(!Calcform::FCalcForm);
    }

    void numLock_data()
    {
        QTest::addColumn<bool>("before");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }

    void numLock()
    {
        QFETCH(bool, before);
        SetNumLock(before);
        form_ = qobject_cast<TFCalcForm *>(_OpenPackForm(host_.get(), nullptr, folder_->Path()));
        // Opening leaves NumLock as it was, _Startup turns it on, and closing restores the state
        // found before; both rows cover this.
        QCOMPARE(NumLockState(), before);
        _Startup(host_->Character());
        QVERIFY(NumLockState());
        QVERIFY(host_->CloseGame());
        QCOMPARE(NumLockState(), before);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestCalcform)
#include "tst_calcform.moc"
