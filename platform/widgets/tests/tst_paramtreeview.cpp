/*
 * Tests TParamTreeview, a tree whose node texts carry HTML-like anchors; each anchor is a
 * parameter found by its href and edited according to its Class. TreeFixture builds a shown window
 * with one group of four parameters: a menu, a spin value, a toggle and an empty click target. It
 * installs handlers that log every change, click and shown message into its own fields. The test
 * slots drive the tree by mouse and keyboard, then check the values through GetParameter and check
 * the logs. The message hook points into the fixture, so the fixture clears it when it is
 * destroyed.
 */
#include "Application.h"
#include "Exceptions.h"
#include "TParamTreeview.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One call of OnParamChanged as the fixture saw it: the parameter's href and its value before and
// after the change.
struct Change
{
    QString href, oldValue, newValue;
};

} // namespace

// A window with the tree and a button to take the focus elsewhere; every event recorded.
class TreeFixture : public QWidget
{
public:
    TreeFixture()
    {
        resize(380, 300);
        auto *layout = new QVBoxLayout(this);
        // A focusable widget on each side of the tree: Tab from first enters the tree, and
        // focusing other takes focus away, which commits an open editor.
        first = new QPushButton("first", this);
        tree = new TParamTreeview(this);
        other = new QPushButton("other", this);
        layout->addWidget(first);
        layout->addWidget(tree);
        layout->addWidget(other);
        // A null parent makes a top-level item; the four children below it are child(0) to
        // child(3), and longValueShownInALine replaces child(3), the Click row, by that index.
        QTreeWidgetItem *group = tree->AddChild(nullptr, "<B>Group</B>");
        // The Class attribute picks the editor: MENU asks OnParamPopup for entries, SPIN opens an
        // integer editor, and TOGGLE steps through the props list split at "|". An anchor with no
        // class and no text is handled by OnParamClick.
        tree->AddChild(group, R"(Menu: <A href="MN" Class="MENU">One</A>)");
        tree->AddChild(group, R"(Spin: <A href="SP" Class="SPIN">10</A> units)");
        tree->AddChild(group, R"(Toggle: <A href="TG" Class="TOGGLE" props="Yes|No">Yes</A>)");
        tree->AddChild(group, R"(Click: <FONT SIZE="10" face="Arial"><A href="CL"></A></FONT>)");
        // The children must be expanded, or their values would have no on-screen rectangle for
        // clickValue to hit.
        tree->FullExpand();
        tree->OnParamChanged = [this](QObject *, QTreeWidgetItem *, const QString &href,
                                      const QString &oldValue, const QString &newValue) {
            // The change is logged before the special values act, so "abort" and "fail" still
            // count as changes.
            changes.append({href, oldValue, newValue});
            if (newValue == "abort")
                Abort();
            if (newValue == "fail")
                throw EConvertError("'fail' is not a valid integer value");
        };
        tree->OnParamPopup = [](QObject *, QTreeWidgetItem *, const QString &, QStringList &values,
                                bool &doPopup) {
            // "&" marks an accelerator and is dropped from the chosen entry, so picking the second
            // entry stores "Second".
            values = QStringList{"&First", "Sec&ond"};
            doPopup = true;
        };
        tree->OnParamClick = [this](QObject *, QTreeWidgetItem *, const QString &href, QString &value) {
            clicks.append(href);
            // With clickResult empty (the default), the value stays empty and no change is logged;
            // set to "Serif", the click makes one change.
            value = clickResult;
        };
        // The lambda captures this, so it must not outlive the fixture; the destructor resets the
        // hook.
        SetShowMessageHook(
            [this](const std::string &text) { messages.append(QString::fromStdString(text)); });
    }
    ~TreeFixture() override { SetShowMessageHook(nullptr); }

    void clickValue(const QString &href)
    {
        // ParameterRect is in viewport coordinates, which is why the click goes to viewport() and
        // not to the tree itself.
        const QRect rect = tree->ParameterRect(href);
        // In a helper, a failed QVERIFY returns only from the helper; the test is marked failed
        // but the caller continues.
        QVERIFY(!rect.isEmpty());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }

    TParamTreeview *tree;
    QPushButton *first;
    QPushButton *other;
    QVector<Change> changes;
    QStringList clicks;
    QStringList messages;
    QString clickResult;
};

class TestParamTreeview : public QObject
{
    Q_OBJECT

private slots:
    void parametersInText()
    {
        // A bare tree that is never shown is enough to parse and rewrite anchors.
        TParamTreeview tree;
        // Attribute names in either case, single or double quotes, unquoted values and entities
        // are all read: "1 &amp; 2" reads back as "1 & 2".
        QTreeWidgetItem *node =
            tree.AddChild(nullptr, R"(A <B>b</B> <a HREF='X' class=spin>1 &amp; 2</a> <A href="Y">y</A>)");
        bool called = false;
        tree.OnParamChanged = [&](auto &&...) { called = true; };
        QCOMPARE(tree.GetParameter("X"), QStringLiteral("1 & 2"));
        // SetParameter escapes the value into the node text and GetParameter unescapes it, so "<",
        // "&" and quotes come back unchanged; it calls no OnParamChanged.
        tree.SetParameter("X", "<3 & \"4\">");
        QCOMPARE(tree.GetParameter("X"), QStringLiteral("<3 & \"4\">"));
        QCOMPARE(tree.GetParameter("Y"), QStringLiteral("y"));
        // Rewriting X must leave the text after it, Y's anchor, as it was.
        QVERIFY(tree.NodeText(node).endsWith(R"(<A href="Y">y</A>)"));
        // An href that does not exist reads as a null QString.
        QCOMPARE(tree.GetParameter("Z"), QString());
        tree.SetParameter("Z", "nothing"); // no such parameter: nothing happens
        QVERIFY(!called);
    }

    void toggleByMouse()
    {
        TreeFixture f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Each click takes the next entry of props, wrapping at the end: Yes to No, then No to
        // Yes.
        f.clickValue("TG");
        QCOMPARE(f.tree->GetParameter("TG"), QStringLiteral("No"));
        f.clickValue("TG");
        QCOMPARE(f.tree->GetParameter("TG"), QStringLiteral("Yes"));
        // "Maybe" is not in props, so the next click starts again at the first entry, "Yes".
        f.tree->SetParameter("TG", "Maybe");
        f.clickValue("TG");
        QCOMPARE(f.tree->GetParameter("TG"), QStringLiteral("Yes"));
        // SetParameter logs nothing, so the three changes are the three clicks.
        QCOMPARE(f.changes.size(), 3);
        QCOMPARE(f.changes.at(0).oldValue, QStringLiteral("Yes"));
        QCOMPARE(f.changes.at(0).newValue, QStringLiteral("No"));
        QCOMPARE(f.changes.at(2).oldValue, QStringLiteral("Maybe"));
    }

    // The menu opens under the value; the chosen entry loses its "&".
    void menuByMouse()
    {
        TreeFixture f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QPoint menuAt;
        // The menu runs its own event loop inside clickValue, so this zero timer fires while the
        // menu is open and chooses the entry from there.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            menuAt = menu->pos();
            // Entry 1 is "Sec&ond".
            menu->setActiveAction(menu->actions().at(1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        f.clickValue("MN");
        QCOMPARE(f.tree->GetParameter("MN"), QStringLiteral("Second"));
        const QRect value = f.tree->ParameterRect("MN");
        // The menu's top-left corner must sit at the value's bottom-left corner in screen
        // coordinates.
        QCOMPARE(menuAt, f.tree->viewport()->mapToGlobal(value.bottomLeft()));
        QCOMPARE(f.changes.size(), 1);
    }

    // Tab to the tree, arrows to the value, Space opens the editor, arrows count, Enter commits;
    // an emptied editor commits "?"; Escape cancels; leaving commits.
    void spinByKeyboard()
    {
        TreeFixture f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.first->setFocus();
        QTest::keyClick(f.first, Qt::Key_Tab);
        QVERIFY(f.tree->hasFocus());
        // Entering the tree by Tab focuses its first parameter.
        QCOMPARE(f.tree->FocusedParameter(), QStringLiteral("MN"));
        QTest::keyClick(f.tree, Qt::Key_Down);
        QCOMPARE(f.tree->FocusedParameter(), QStringLiteral("SP"));
        QTest::keyClick(f.tree, Qt::Key_Space);
        QVERIFY(f.tree->Editor());
        // Two Ups count 10 to 11 to 12.
        QTest::keyClick(f.tree->Editor(), Qt::Key_Up);
        QTest::keyClick(f.tree->Editor(), Qt::Key_Up);
        QTest::keyClick(f.tree->Editor(), Qt::Key_Enter);
        QVERIFY(!f.tree->Editor());
        QCOMPARE(f.tree->GetParameter("SP"), QStringLiteral("12"));

        QTest::keyClick(f.tree, Qt::Key_Space);
        QTest::keyClick(f.tree->Editor(), Qt::Key_Backspace);
        QTest::keyClick(f.tree->Editor(), Qt::Key_Return);
        QCOMPARE(f.tree->GetParameter("SP"), QStringLiteral("?"));

        QTest::keyClick(f.tree, Qt::Key_Space);
        // The editor takes "7" and "-" but drops "x".
        QTest::keyClicks(f.tree->Editor(), "7x-");
        QCOMPARE(f.tree->Editor()->Text(), QStringLiteral("7-")); // letters are not taken
        QTest::keyClick(f.tree->Editor(), Qt::Key_Escape);
        QVERIFY(!f.tree->Editor());
        QCOMPARE(f.tree->GetParameter("SP"), QStringLiteral("?"));

        // A mouse click opens the spin editor as Space does.
        f.clickValue("SP");
        QTest::keyClicks(f.tree->Editor(), "42");
        f.other->setFocus();
        QVERIFY(!f.tree->Editor());
        QCOMPARE(f.tree->GetParameter("SP"), QStringLiteral("42"));
        // 12, "?" and 42: the Escape left no change.
        QCOMPARE(f.changes.size(), 3);
    }

    // Enter in the tree is the window's: its default button is pressed and the value the arrows
    // reached stays as it is. The arrows reach every value, in order.
    void enterPressesDefaultButton()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *ok = new QPushButton("OK", &dialog);
        ok->setDefault(true);
        auto *tree = new TParamTreeview(&dialog);
        layout->addWidget(tree);
        layout->addWidget(ok);
        // Two parameters per row, so the arrows have to step between parameters within a row, not
        // only between rows.
        tree->AddChild(nullptr, R"(<A href="MN" Class="MENU">One</A> <A href="SP" Class="SPIN">10</A>)");
        tree->AddChild(nullptr, R"(<A href="TG" Class="TOGGLE" props="Yes|No">Yes</A> <A href="CL">c</A>)");
        int pressed = 0;
        connect(ok, &QPushButton::clicked, [&] { ++pressed; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Clicking the toggle both changes it and gives the tree focus.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->ParameterRect("TG").center());
        QCOMPARE(tree->GetParameter("TG"), QStringLiteral("No"));
        QVERIFY(tree->hasFocus());
        // Return is not taken by the tree: it reaches the dialog's default button and leaves TG
        // alone.
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(pressed, 1);
        QCOMPARE(tree->GetParameter("TG"), QStringLiteral("No"));
        // Space acts on the focused parameter and toggles TG back.
        QTest::keyClick(tree, Qt::Key_Space);
        QCOMPARE(tree->GetParameter("TG"), QStringLiteral("Yes"));

        // From TG two Ups reach MN; the other two show that Up stops at the first parameter
        // instead of wrapping.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(tree, Qt::Key_Up);
        QStringList reached{tree->FocusedParameter()};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(tree, Qt::Key_Down);
            reached.append(tree->FocusedParameter());
        }
        QCOMPARE(reached, QStringList({"MN", "SP", "TG", "CL"}));
        // Arrow keys never press the default button.
        QCOMPARE(pressed, 1);
    }

    // The arrows count up to the limits of the type and no further.
    void spinStopsAtLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        // 2147483647 is the largest int; each row checks that counting stops there, or at the
        // smallest int, without wrapping.
        QTest::newRow("up to the top") << "2147483646" << int(Qt::Key_Up) << "2147483647";
        QTest::newRow("up at the top") << "2147483647" << int(Qt::Key_Up) << "2147483647";
        QTest::newRow("down at the bottom") << "-2147483648" << int(Qt::Key_Down) << "-2147483648";
        // Whatever PageUp's step, the result must stop at the largest int and not wrap to a
        // negative number.
        QTest::newRow("page up near the top") << "2147483640" << int(Qt::Key_PageUp) << "2147483647";
    }

    void spinStopsAtLimits()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(QString, result);
        // The spin editor is tested on its own, with no tree and no parent.
        ParamSpinEdit editor(nullptr);
        editor.SetText(text);
        // The key travels through the data table as an int and is cast back to Qt::Key here.
        QTest::keyClick(&editor, Qt::Key(key));
        QCOMPARE(editor.Text(), result);
    }

    // The same value committed again runs no handler.
    void unchangedValueIsNoChange()
    {
        TreeFixture f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.clickValue("SP");
        // Committing the text the editor opened with counts as no change.
        QTest::keyClick(f.tree->Editor(), Qt::Key_Return);
        QCOMPARE(f.tree->GetParameter("SP"), QStringLiteral("10"));
        QVERIFY(f.changes.isEmpty());
    }

    void handlerFailures()
    {
        TreeFixture f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.clickValue("SP");
        // SetText skips the key filter that drops letters, so "abort" and "fail" reach the
        // handler.
        f.tree->Editor()->SetText("abort");
        QTest::keyClick(f.tree->Editor(), Qt::Key_Return);
        QVERIFY(f.messages.isEmpty()); // quietly
        f.clickValue("SP");
        f.tree->Editor()->SetText("fail");
        QTest::keyClick(f.tree->Editor(), Qt::Key_Return);
        QCOMPARE(f.messages, QStringList{"'fail' is not a valid integer value"});
        // The value is kept even though the handler threw.
        QCOMPARE(f.tree->GetParameter("SP"), QStringLiteral("fail"));
    }

    // A value of a million characters is laid out only as far as a line can show it: its row stays
    // a line or two high and ends in "…", while the value stays whole, in the editor too.
    void longValueShownInALine_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("nodeText"); // %1 the value; empty: the fixture's node
        QString words;
        // The words, which contain a non-ASCII letter, give line breaks to choose from, while the
        // other rows hold one unbroken run.
        while (words.size() < 1000000)
            words += "sõnaraamat ";
        QTest::newRow("menu, one word") << "MN" << QString(1000000, 'A') << "";
        QTest::newRow("menu, words") << "MN" << words << "";
        QTest::newRow("spin, text after it") << "SP" << QString(1000000, '7') << "";
        // Here the value also names the font, so the FONT attribute has to be kept short too.
        QTest::newRow("font named by the value")
            << "CL" << QString(1000000, 'A')
            << R"(Click: <FONT SIZE="10" face="%1"><A href="CL">%1</A></FONT>)";
    }

    void longValueShownInALine()
    {
        QFETCH(QString, href);
        QFETCH(QString, value);
        QFETCH(QString, nodeText);
        TreeFixture f;
        // A row with node text replaces the Click node before its value is set; "%1" is filled
        // with the value.
        if (!nodeText.isEmpty())
            f.tree->SetNodeText(f.tree->topLevelItem(0)->child(3), nodeText.arg(value));
        f.tree->SetParameter(href, value);
        // LaidOutCharacters is a running total for the whole class; the difference across showing
        // and painting counts what this layout handed over.
        const qint64 laidOut = TParamTreeview::LaidOutCharacters();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // grab() forces a paint, so the count includes painting.
        f.grab(); // painted
        const QRect rect = f.tree->ParameterRect(href);
        QTest::mouseMove(f.tree->viewport(), rect.center());
        const QTreeWidgetItem *node = f.tree->itemAt(rect.center());
        // The toggle row holds a short value and serves as the height of one line.
        const int oneLine =
            f.tree->visualItemRect(f.tree->itemAt(f.tree->ParameterRect("TG").center())).height();
        QVERIFY(f.tree->visualItemRect(node).height() <= 2 * oneLine);
        // 0x2026 is the ellipsis character.
        QVERIFY(f.tree->ShownText(node).contains(QChar(0x2026)));
        const qint64 handedOver = TParamTreeview::LaidOutCharacters() - laidOut;
        // Fewer than a tenth of the characters, for example under 100000 of a million, may reach
        // layout.
        QVERIFY2(handedOver < value.size() / 10, qPrintable(QString::number(handedOver)));

        QCOMPARE(f.tree->GetParameter(href), value);
        // Only the spin value opens a text editor; it must hold the whole value, and committing it
        // unchanged logs nothing.
        if (href == "SP") {
            f.clickValue(href);
            QCOMPARE(f.tree->Editor()->Text(), value);
            QTest::keyClick(f.tree->Editor(), Qt::Key_Return);
            QCOMPARE(f.tree->GetParameter(href), value);
            QVERIFY(f.changes.isEmpty());
        }
    }

    // An empty value shows a placeholder that can be clicked; a click handler may change the value.
    void emptyValueAndClick()
    {
        TreeFixture f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Even with no text, the value has a clickable area several pixels wide.
        QVERIFY(f.tree->ParameterRect("CL").width() > 3);
        f.clickValue("CL");
        QCOMPARE(f.clicks, QStringList{"CL"});
        QVERIFY(f.changes.isEmpty());
        f.clickResult = "Serif";
        f.clickValue("CL");
        QCOMPARE(f.tree->GetParameter("CL"), QStringLiteral("Serif"));
        QCOMPARE(f.changes.size(), 1);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot; the moc include
// is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestParamTreeview)
#include "tst_paramtreeview.moc"
