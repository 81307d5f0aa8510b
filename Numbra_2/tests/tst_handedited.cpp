// Ranges of the arithmetic game edited by hand in the settings file: whatever stands there,
// every exercise shows non-negative numbers of at most two digits, and the child can answer it
// by typing the result's digits.
#include "Application.h"
#include "Calcform.h"
#include "Exercise.h"
#include "GameFixture.h"
#include "NumLock.h"
#include "TIniFile.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using Calcform::TFCalcForm;

// Each row builds its own folder and host inside openGame, so there is no init slot; cleanup
// closes any window still open.
class TestHandEdited : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<TestHost> host_;
    QPointer<TFCalcForm> form_;

    // A program folder with these [MathCal] lines, and the game opened on it as the shell does.
    void openGame(const QString &mathCal)
    {
        folder_ = std::make_unique<ProgramFolder>();
        QVERIFY(folder_->IsValid());
        folder_->WriteMathCal(mathCal);
        host_ = std::make_unique<TestHost>();
        host_->show();
        SetNumLock(false);
        // A QVERIFY failure here returns only from openGame, which is why the test checks
        // currentTestFailed after calling it.
        form_ = qobject_cast<TFCalcForm *>(_OpenPackForm(host_.get(), host_->Character(), folder_->Path()));
        QVERIFY(form_);
        _Startup(host_->Character());
        form_->Timer1->stop(); // the test takes the keys itself
    }

    static int visibleSign(const TFCalcForm *form)
    {
        // The index follows the order Addition 0 to Division 3, so it can be passed to fault as
        // the operation. -1 (no sign) and 4 (more than one sign) match no operation and are
        // reported.
        const QLabel *signs[4] = {form->Plus, form->Minus, form->Multi, form->Divide};
        int shown = -1;
        for (int i = 0; i < 4; ++i) {
            if (signs[i]->isVisible())
                shown = shown == -1 ? i : 4; // 4: more than one
        }
        return shown;
    }

    // Empty when OperandA (sign) OperandB = ExerciseResult holds and every number fits the
    // pictures; otherwise the exercise.
    static QString fault(int operation, int a, int b, int result)
    {
        // 0..99 is what two digit pictures can show.
        const bool fits = a >= 0 && a <= 99 && b >= 0 && b <= 99 && result >= 0 && result <= 99;
        const bool holds = (operation == Calcform::Addition && a + b == result) ||
                           (operation == Calcform::Subtraction && a - b == result) ||
                           (operation == Calcform::Multiplication && a * b == result) ||
                           (operation == Calcform::Division && b != 0 && result * b == a);
        if (fits && holds)
            return {};
        return QStringLiteral("operation %1: %2, %3, %4").arg(operation).arg(a).arg(b).arg(result);
    }

private slots:
    void cleanup()
    {
        if (form_)
            QVERIFY(host_->CloseGame());
        host_.reset();
        folder_.reset();
    }

    void everyExerciseAnswerable_data()
    {
        QTest::addColumn<QString>("mathCal");
        // The extremes of int, and in one row a value beyond them, check that reading and clamping
        // the ranges never overflow into a bad exercise.
        const QString intMax = QStringLiteral("2147483647"), intMin = QStringLiteral("-2147483648");

        QTest::newRow("MinNumber negative") << "MinNumber=-50";
        QTest::newRow("MinNumber 0") << "MinNumber=0 MaxNumber=3";
        QTest::newRow("MinNumber above 99") << "MinNumber=200";
        QTest::newRow("MinNumber int max") << "MinNumber=" + intMax;
        QTest::newRow("MinNumber int min") << "MinNumber=" + intMin;
        QTest::newRow("MaxNumber int max") << "MaxNumber=" + intMax;
        QTest::newRow("MaxNumber int min") << "MaxNumber=" + intMin;
        QTest::newRow("MinNumber above MaxNumber") << "MinNumber=90 MaxNumber=10";
        QTest::newRow("MinNumber = MaxNumber = 99") << "MinNumber=99 MaxNumber=99";
        QTest::newRow("MinMultiNumber negative") << "MinMultiNumber=-5";
        QTest::newRow("multi range 0") << "MinMultiNumber=0 MaxMultiNumber=0";
        QTest::newRow("MinMultiNumber above 99") << "MinMultiNumber=150";
        QTest::newRow("MaxMultiNumber negative") << "MaxMultiNumber=-3";
        QTest::newRow("MinMultiNumber above MaxMultiNumber") << "MinMultiNumber=9 MaxMultiNumber=2";
        QTest::newRow("MinMultiNumber int max") << "MinMultiNumber=" + intMax;
        QTest::newRow("MaxMultiNumber int min") << "MaxMultiNumber=" + intMin;
        QTest::newRow("all at int max") << QStringLiteral("MinNumber=%1 MaxNumber=%1 MinMultiNumber=%1 "
                                                          "MaxMultiNumber=%1 Tehted=%1")
                                               .arg(intMax);
        QTest::newRow("all at int min") << QStringLiteral("MinNumber=%1 MaxNumber=%1 MinMultiNumber=%1 "
                                                          "MaxMultiNumber=%1 Tehted=%1")
                                               .arg(intMin);
        QTest::newRow("beyond int") << "MinNumber=99999999999 MinMultiNumber=-99999999999";
        QTest::newRow("Tehted -1") << "Tehted=-1 MinNumber=-1 MinMultiNumber=-1";
    }

    // Many draws, then the window: each exercise shown without an error box and answered right
    // by typing its result.
    void everyExerciseAnswerable()
    {
        QFETCH(QString, mathCal);
        MessageRecorder recorder;
        openGame(mathCal);
        if (QTest::currentTestFailed())
            return;
        const Calcform::ExerciseSettings settings =
            Calcform::ReadExerciseSettings(TIniFile(folder_->Path() + "tuvilo_2.ini"));
        // A fixed seed makes the 5000 draws, and any failing exercise, repeatable.
        SetRandSeed(99);
        for (int i = 0; i < 5000; ++i) {
            const Calcform::Exercise x = Calcform::DrawExercise(settings);
            const QString drawn = fault(x.Operation, x.OperandA, x.OperandB, x.Result);
            QVERIFY2(drawn.isEmpty(), qPrintable(drawn));
        }

        // Four rounds, because each correct answer waits for the praise and then builds the next
        // exercise, which is checked in the following round.
        for (int n = 1; n <= 4; ++n) { // each answer waits for the praise
            const QString shown =
                fault(visibleSign(form_), form_->OperandA, form_->OperandB, form_->ExerciseResult);
            QVERIFY2(shown.isEmpty(), qPrintable(shown));
            // The tens picture of an operand shows only when that operand has two digits.
            QCOMPARE(form_->Num2->isVisible(), form_->OperandA >= 10);
            QCOMPARE(form_->Num4->isVisible(), form_->OperandB >= 10);
            // The result is typed as decimal digits, the way a child would, tens first.
            QTest::keyClicks(form_, QString::number(form_->ExerciseResult));
            form_->Timer1Timer();
            QVERIFY(form_);
            QCOMPARE(form_->WrongCount, 0);
            QCOMPARE(form_->CorrectCount, n);
        }
        // The recorder must have caught no message box from the whole run.
        QCOMPARE(recorder.Messages, QStringList());
    }
};

QTEST_MAIN(TestHandEdited)
#include "tst_handedited.moc"
