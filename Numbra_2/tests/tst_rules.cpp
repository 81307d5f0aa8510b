// The arithmetic of the game: what the settings allow the exercises to be, and how the agent's
// reactions are chosen.
#include "Application.h"
#include "Exercise.h"
#include "Reactions.h"
#include "TIniFile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <map>

using namespace Calcform;

namespace {

struct Seen
{
    // lo starts above and hi below any drawn value, so the first add sets both; lo > hi afterwards
    // means nothing was added.
    int lo = 1000, hi = -1000;
    void add(int v)
    {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

// The first number each operation draws: the addition's result, the subtraction's first
// number, the factor, the divisor.
int firstDraw(const Exercise &x)
{
    // Ranges are checked on the first number drawn: for addition that is the result, for
    // subtraction and multiplication OperandA, and for division the divisor OperandB.
    switch (x.Operation) {
    case Addition:
        return x.Result;
    case Subtraction:
    case Multiplication:
        return x.OperandA;
    default:
        return x.OperandB;
    }
}

} // namespace

class TestRules : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

    // The file is removed first so that keys written for an earlier row do not carry over. Each
    // blank-separated pair is split at '=' into key and value.
    ExerciseSettings settings(const QString &mathCal)
    {
        const std::string name = dir_.filePath(QStringLiteral("tuvilo_2.ini")).toStdString();
        QFile::remove(QString::fromStdString(name));
        TIniFile ini(name);
        for (const QString &pair : mathCal.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(u'=');
            ini.WriteString("MathCal", kv[0].toStdString(), kv[1].toStdString());
        }
        return ReadExerciseSettings(ini);
    }

private slots:
    // One fixed seed for the whole run makes the 4000 draws of every row repeatable.
    void initTestCase() { SetRandSeed(1257); }

    // Each row: settings, then the range of the first draw of additions/subtractions and of the
    // multiplicative operations (lo > hi: the operation never comes up).
    void exerciseRanges_data()
    {
        QTest::addColumn<QString>("mathCal");
        QTest::addColumn<int>("addLo");
        QTest::addColumn<int>("addHi");
        QTest::addColumn<int>("mulLo");
        QTest::addColumn<int>("mulHi");
        QTest::addColumn<int>("operations"); // bit mask of the operations seen

        // The mask has bit 1 << operation, so 15 means all four operations and 4 means
        // multiplication alone.
        QTest::newRow("defaults") << "" << 2 << 10 << 2 << 9 << 15;
        QTest::newRow("MaxNumber 150 is 99") << "MaxNumber=150" << 2 << 99 << 2 << 9 << 15;
        QTest::newRow("MaxNumber 2 is 5") << "MaxNumber=2" << 2 << 5 << 2 << 9 << 15;
        QTest::newRow("MaxNumber 0 is 5") << "MaxNumber=0" << 2 << 5 << 2 << 9 << 15;
        QTest::newRow("MaxNumber -5 is 5") << "MaxNumber=-5" << 2 << 5 << 2 << 9 << 15;
        QTest::newRow("MaxNumber 3 stays") << "MaxNumber=3" << 2 << 3 << 2 << 9 << 15;
        QTest::newRow("Min = Max gives Min + 1")
            << "MinNumber=20 MaxNumber=20 MinMultiNumber=5 MaxMultiNumber=5" << 21 << 21 << 6 << 6 << 15;
        // With MinNumber 20 and MaxNumber 5 the span 20 - 5 = 15 is still used, starting at Min +
        // 1, which gives 21..35.
        QTest::newRow("Min > Max: negative span") << "MinNumber=20 MaxNumber=5" << 21 << 35 << 2 << 9 << 15;
        QTest::newRow("20 to 99") << "MinNumber=20 MaxNumber=99" << 21 << 99 << 2 << 9 << 15;
        // addLo 1 above addHi 0 marks that neither addition nor subtraction comes up.
        QTest::newRow("Tehted 4: multiplication") << "Tehted=4" << 1 << 0 << 2 << 9 << 4;
        QTest::newRow("Tehted 10: subtraction, division") << "Tehted=10" << 2 << 10 << 2 << 9 << 10;
        QTest::newRow("Tehted 0: all four") << "Tehted=0" << 2 << 10 << 2 << 9 << 15;
        QTest::newRow("Tehted 16: all four") << "Tehted=16" << 2 << 10 << 2 << 9 << 15;
        QTest::newRow("MaxMultiNumber 20 is 11") << "MaxMultiNumber=20" << 2 << 10 << 2 << 11 << 15;
        QTest::newRow("MinMultiNumber 11 stays below 100")
            << "MinMultiNumber=11 MaxMultiNumber=11" << 2 << 10 << 11 << 11 << 15;
    }

    void exerciseRanges()
    {
        QFETCH(QString, mathCal);
        QFETCH(int, addLo);
        QFETCH(int, addHi);
        QFETCH(int, mulLo);
        QFETCH(int, mulHi);
        QFETCH(int, operations);
        const ExerciseSettings s = settings(mathCal);
        Seen additive, multiplicative;
        std::map<int, int> count;
        bool oneDigitAddend = false;
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            const Exercise x = DrawExercise(s);
            ++count[x.Operation];
            (x.Operation <= Subtraction ? additive : multiplicative).add(firstDraw(x));
            switch (x.Operation) {
            case Addition:
                QCOMPARE(x.OperandA + x.OperandB, x.Result);
                break;
            case Subtraction:
                QCOMPARE(x.OperandA - x.OperandB, x.Result);
                break;
            case Multiplication:
                QCOMPARE(x.OperandA * x.OperandB, x.Result);
                break;
            default:
                // Division is checked as result times divisor equals the dividend.
                QCOMPARE(x.Result * x.OperandB, x.OperandA);
            }
            if (x.Operation >= Multiplication) {
                QVERIFY(x.Result < 100 && x.OperandA < 100);
                QVERIFY(x.Operation == Multiplication ? x.OperandB >= 2 && x.OperandB <= 9
                                                      : x.Result >= 2 && x.Result <= 9);
            } else if (firstDraw(x) >= 2) {
                QVERIFY(x.OperandA >= 1 && x.OperandB >= 1 && x.Result >= 1);
            }
            oneDigitAddend |= x.Operation == Addition && std::min(x.OperandA, x.OperandB) < 10;
        }
        int seen = 0;
        for (const auto &[operation, n] : count)
            seen |= 1 << operation;
        QCOMPARE(seen, operations);
        // With 4000 draws and four operations each should come up about 1000 times. The tolerance
        // is 400 whatever the number of operations in use.
        for (const auto &[operation, n] : count) // the operations in use come up equally often
            QVERIFY2(std::abs(n - draws / int(count.size())) < draws / 10,
                     qPrintable(QString::number(operation)));
        if (addLo <= addHi) {
            QCOMPARE(additive.lo, addLo);
            QCOMPARE(additive.hi, addHi);
            // Bit 0 is addition: whenever additions are drawn, at least one must have a one-digit
            // addend.
            if (operations & 1)
                QVERIFY(oneDigitAddend);
        }
        if (mulLo <= mulHi) {
            QCOMPARE(multiplicative.lo, mulLo);
            QCOMPARE(multiplicative.hi, mulHi);
        }
    }

    // How often each praise comes over e = 0 .. 99, for the counts before the answer.
    void praiseShares_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("shares"); // C3 C4 C5 C6 C7 C8

        // Each share counts, over the 100 values of e, how often each key is chosen; the six
        // counts of a row add up to 100.
        QTest::newRow("first answer") << 0 << 0 << "0 0 0 0 75 25";
        QTest::newRow("10 correct, none wrong") << 10 << 0 << "0 0 25 0 50 25";
        QTest::newRow("11 correct, none wrong") << 11 << 0 << "35 25 0 0 15 25";
        QTest::newRow("7 correct, 6 wrong") << 7 << 6 << "0 0 25 25 25 25";
        QTest::newRow("3 correct, 6 wrong") << 3 << 6 << "0 0 0 25 50 25";
        QTest::newRow("2 correct, 5 wrong") << 2 << 5 << "0 0 0 0 75 25";
    }

    void praiseShares()
    {
        QFETCH(int, correct);
        QFETCH(int, wrong);
        QFETCH(QString, shares);
        std::map<std::string, int> count;
        for (int e = 0; e < 100; ++e)
            ++count[PraisePhrase(e, correct, wrong).key];
        QStringList got;
        for (const char *key : {"C3", "C4", "C5", "C6", "C7", "C8"})
            got << QString::number(count[key]);
        QCOMPARE(got.join(u' '), shares);
    }

    void animationBands()
    {
        // The bands are 0–32 Pleased, 33–65 Surprised and 66–99 Acknowledge. For a non-digit key
        // the split lies between 50 and 51.
        QCOMPARE(PraiseAnimation(0), "Pleased");
        QCOMPARE(PraiseAnimation(32), "Pleased");
        QCOMPARE(PraiseAnimation(33), "Surprised");
        QCOMPARE(PraiseAnimation(65), "Surprised");
        QCOMPARE(PraiseAnimation(66), "Acknowledge");
        QCOMPARE(PraiseAnimation(99), "Acknowledge");
        QCOMPARE(NotANumberAnimation(50), "DontRecognize");
        QCOMPARE(NotANumberAnimation(51), "Decline");
    }
};

// The rules need no widgets, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
