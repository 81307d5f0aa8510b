#include "MessageBoxes.h"
#include "ModalAnswer.h"

#include <QTest>

#include <climits>

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void styles_data();
    void styles();
    void closeBox_data();
    void closeBox();
    void errorBox_data();
    void errorBox();
};

void TestMessageBoxes::styles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("result");

    const QStringList yesNoCancel{"Yes", "No", "Cancel"};
    const QStringList yesNo{"Yes", "No"};
    const QStringList okCancel{"OK", "Cancel"};
    const QStringList abortRetry{"Abort", "Retry"};
    const int question = QMessageBox::Question;
    const int information = QMessageBox::Information;
    QTest::newRow("0 Yes") << 0 << "Yes" << yesNoCancel << question << 6;
    QTest::newRow("0 No") << 0 << "No" << yesNoCancel << question << 7;
    QTest::newRow("0 Cancel") << 0 << "Cancel" << yesNoCancel << question << 2;
    QTest::newRow("1 Yes") << 1 << "Yes" << yesNo << question << 6;
    QTest::newRow("1 No") << 1 << "No" << yesNo << question << 7;
    QTest::newRow("2 OK") << 2 << "OK" << okCancel << information << 1;
    QTest::newRow("2 Cancel") << 2 << "Cancel" << okCancel << information << 2;
    QTest::newRow("3 Abort") << 3 << "Abort" << abortRetry << information << 3;
    QTest::newRow("3 Retry") << 3 << "Retry" << abortRetry << information << 4;
    QTest::newRow("4 OK") << 4 << "OK" << QStringList{"OK"} << information << 1;
    QTest::newRow("5 Retry") << 5 << "Retry" << abortRetry << information << 4;
    QTest::newRow("-1 Abort") << -1 << "Abort" << abortRetry << information << 3;
    QTest::newRow("INT_MIN Retry") << INT_MIN << "Retry" << abortRetry << information << 4;
}

void TestMessageBoxes::styles()
{
    QFETCH(int, style);
    QFETCH(QString, answer);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);
    QFETCH(int, result);
    ModalAnswer user(answer);
    QCOMPARE(MsgBox(style, "Kas soovite rida kustutada"), result);
    QVERIFY(user.answered);
    QCOMPARE(user.buttons, buttons);
    QCOMPARE(int(user.icon), icon);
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
    QTest::newRow("Yes, No") << 1 << 7;
    QTest::newRow("OK, Cancel") << 2 << 2;
    QTest::newRow("Abort, Retry") << 3 << 3;
    QTest::newRow("OK") << 4 << 1;
}

void TestMessageBoxes::closeBox()
{
    QFETCH(int, style);
    QFETCH(int, result);
    ModalAnswer user(QString{});
    QCOMPARE(MsgBox(style, "text"), result);
    QVERIFY(user.answered);
}

void TestMessageBoxes::errorBox_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("argument"); // -1: none
    QTest::addColumn<QString>("shown");

    QTest::newRow("no conversions") << QByteArray("Palun t\xE4itke m\xF5lemad v\xE4ljad") << -1
                                    << QString("Palun täitke mõlemad väljad");
    QTest::newRow("percent without arguments is plain text")
        << QByteArray("100 % %s %d") << -1 << QString("100 % %s %d");
    QTest::newRow("printf with an argument")
        << QByteArray("%03d. rida, 100%%") << 7 << QString("007. rida, 100%");
    QTest::newRow("299 characters whole") << QByteArray(299, 'x') << -1 << QString(299, 'x');
    QTest::newRow("longer text whole")
        << QByteArray(290, 'y') + "%d" << 123456789 << QString(290, 'y') + "123456789";
}

void TestMessageBoxes::errorBox()
{
    QFETCH(QByteArray, format);
    QFETCH(int, argument);
    QFETCH(QString, shown);
    ModalAnswer user("OK");
    if (argument < 0)
        ShowErrorBox(format.toStdString());
    else
        ShowErrorBox(format.toStdString(), argument);
    QVERIFY(user.answered);
    QCOMPARE(user.text, shown);
    QCOMPARE(user.icon, QMessageBox::Critical);
    QCOMPARE(user.buttons, QStringList{"OK"});
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
