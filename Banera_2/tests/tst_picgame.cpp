// The picture game of one variant (built once for flags, once for animals), driven through its
// entry points with a recording agent and a stand-in shell form.
#include "AgentPhrases.h"
#include "Application.h"
#include "CodePage.h"
#include "EntryPoints.h"
#include "KeyRules.h"
#include "PackageGlobals.h"
#include "PictureOrder.h"
#include "RecordingAgentLink.h"
#include "TFMathForm.h"
#include "TGIFImage.h"
#include "TIniFile.h"
#include "TWordLabel.h"
#include "TestHost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QResource>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace PICGAME_NS;

namespace {

// Sizes of fixture GIFs 1 to 5, in order; the placement checks look a picture up here by its
// number.
const QSize PictureSizes[] = {{120, 90}, {200, 150}, {300, 300}, {433, 423}, {60, 40}};

// Words are written in small letters; a flag word starts with a capital.
std::string asWord(std::string word)
{
    // Only the flag variant changes the word, and only its first byte, passing it through
    // UpperCase1257; an empty word is returned as it is.
    if (!AnimalVariant && !word.empty())
        word[0] = UpperCase1257(word[0]);
    return word;
}

// Counts recorded calls of kind what; when text is given, only those whose text matches it. With
// text empty every call of that kind counts, so count("Speak") counts all spoken phrases.
int count(const std::string &what, const std::string &text = std::string())
{
    int n = 0;
    for (const AgentCall &call : AgentCalls())
        n += call.what == what && (text.empty() || call.text == text);
    return n;
}

// Searches from the newest call back, so it returns the most recent call of that kind, or nullptr
// if there is none. The pointer points into AgentCalls() and holds only until that list grows or
// is cleared.
const AgentCall *lastCall(const std::string &what)
{
    const auto &calls = AgentCalls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->what == what)
            return &*it;
    }
    return nullptr;
}

} // namespace

// init gives each test a fresh temporary folder, host and call list, and maps the five-picture
// set. cleanup closes any window still open before it frees the host and unmaps the pictures.
class PictureGameTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyRules_data();
    void keyRules();
    void keyBytes_data();
    void keyBytes();
    void letterSoundStems();
    void agentChoices_data();
    void agentChoices();

    void fillButtonDefaults();
    void windowLayout();
    void fontAndCharset_data();
    void fontAndCharset();

    void passShowsEveryPictureOnce();
    void wrongKeyAnsweredOnce_data();
    void wrongKeyAnsweredOnce();
    void firstKeyAfterWordIsAnswered();
    void praiseByWordLength_data();
    void praiseByWordLength();
    void wordLengthFilter_data();
    void wordLengthFilter();
    void gameWithoutWordEnds();
    void keysDuringPraiseDropped();
    void closeDuringPraiseWait();
    void closeWithoutWorker();
    void hintAfterIdle_data();
    void hintAfterIdle();
    void noPicturesEndsWithMessage_data();
    void noPicturesEndsWithMessage();
    void missingPictureMessage();

private:
    void mapPictures(const char *set);
    void writeValue(const char *file, const std::string &section, const std::string &key,
                    const std::string &value);
    void writeWords(const std::vector<std::string> &words);
    TFMathForm *openGame();
    TFMathForm *startGame();
    void type(const QString &text);
    void typeKey(Qt::Key key);
    void typeUntilShown(const QString &sentinel, const std::string &shown);
    void finishWord();

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TestHost> host_;
    // Path of the .rcc currently registered under /PackageName, empty when none, so only what was
    // registered is unregistered.
    QString mapped_;
    // Texts given to the show-message hook, in order; the failure tests compare the whole list.
    QStringList messages_;
};

void PictureGameTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    host_ = std::make_unique<TestHost>();
    // The recorded calls live in one static list, so each test must start from an empty one;
    // checks such as count("Move") == 2 depend on it.
    AgentCalls().clear();
    LastKey = 0; // the package keeps the last key from one window to the next
    messages_.clear();
    // Each message passed to the hook is appended to messages_, so tests can check exactly which
    // messages came and in what order.
    SetShowMessageHook([this](const std::string &text) { messages_ << QString::fromStdString(text); });
    // Every test starts with the five-picture set unless it maps another one.
    mapPictures("five");
}

void PictureGameTest::cleanup()
{
    // A close can complete only later (closeDuringPraiseWait shows the first one refused while the
    // worker runs), so the test waits until FMathForm is null before freeing the host the window
    // was opened on.
    if (FMathForm) {
        _ClosePackForm();
        QTRY_VERIFY(!FMathForm);
    }
    host_.reset();
    // The set must be unregistered under the same root it was registered under.
    if (!mapped_.isEmpty())
        QResource::unregisterResource(mapped_, QStringLiteral("/") + PackageName);
    mapped_.clear();
    SetShowMessageHook(nullptr);
    folder_.reset();
}

void PictureGameTest::mapPictures(const char *set)
{
    // Only one set may be mapped at a time. Every set puts its files at the same GIF/, STRING/999
    // and GLYPH paths, so the previous set is unregistered first.
    if (!mapped_.isEmpty())
        QResource::unregisterResource(mapped_, QStringLiteral("/") + PackageName);
    // PICGAME_FIXTURES_DIR is a string literal joined to the pattern at compile time; set "gap"
    // gives <fixtures>/gap.rcc.
    mapped_ = QStringLiteral(PICGAME_FIXTURES_DIR "/%1.rcc").arg(QLatin1String(set));
    // Mapped under /PackageName, so the files appear below ResourceRoot, for example
    // :/Banera_2/GIF/1.gif in the flag build.
    QVERIFY2(QResource::registerResource(mapped_, QStringLiteral("/") + PackageName), qPrintable(mapped_));
}

void PictureGameTest::writeValue(const char *file, const std::string &section, const std::string &key,
                                 const std::string &value)
{
    // Each call opens the INI file in the test folder anew and writes one key; tests write their
    // keys before they open the game.
    TIniFile(folder_->path().toStdString() + "/" + file).WriteString(section, key, value);
}

void PictureGameTest::writeWords(const std::vector<std::string> &words)
{
    // Keys are picture numbers counted from 1 in WordSection, and each value goes through asWord.
    // For example {"aa","bb"} becomes 1=Aa, 2=Bb for flags and 1=aa, 2=bb for animals, given that
    // UpperCase1257 capitalises plain letters.
    for (size_t i = 0; i < words.size(); ++i)
        writeValue("labels_EW.ini", WordSection, std::to_string(i + 1), asWord(words[i]));
}

TFMathForm *PictureGameTest::openGame()
{
    // No character is passed. The folder is given with a trailing slash, and the recorded files
    // are joined to it, as in <folder>/Agent/01.wav.
    QWidget *window = _OpenPackForm(host_.get(), nullptr, folder_->path().toStdString() + "/");
    // The widget returned is the package's TFMathForm; the cast lets tests read its members.
    return static_cast<TFMathForm *>(window);
}

TFMathForm *PictureGameTest::startGame()
{
    // Opening alone only shows the window (windowLayout sees nothing spoken). Tests that need keys
    // judged, phrases spoken or the game ended by itself open it through this instead.
    TFMathForm *form = openGame();
    _Startup(nullptr);
    return form;
}

// Keys as the window receives them: Qt gives Unicode text, one event per character.
void PictureGameTest::type(const QString &text)
{
    // sendEvent delivers each event at once, but the keys are judged on the worker, so callers
    // wait with QTRY macros instead of checking right after.
    for (const QChar c : text) {
        // Key_unknown with the character as text, so only the text carries it.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(FMathForm, &event);
    }
}

void PictureGameTest::typeKey(Qt::Key key)
{
    // Sends a key code with empty text, the form KeyBytes turns into a control byte, e.g.
    // Key_Backspace into 0x08.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(FMathForm, &event);
}

// The worker judges the keys in the order typed: once a right letter typed last shows under the
// picture, every key before it has been judged and answered.
void PictureGameTest::typeUntilShown(const QString &sentinel, const std::string &shown)
{
    type(sentinel);
    // The expected text goes through asWord, so in the flag build a capital first letter is
    // expected.
    QTRY_COMPARE(FMathForm->Allkiri->Text(), asWord(shown));
}

// Types the word on show; the praise is then awaited.
void PictureGameTest::finishWord()
{
    // Caption holds the word as 8-bit text; converting it with AnsiToUnicode and typing it keys in
    // the whole word.
    type(AnsiToUnicode(FMathForm->Caption));
    // The praise ends with one Await, which raises AgentBusy; the next picture then waits until
    // the test lowers it.
    QTRY_COMPARE(count("Await"), 1);
}

// ---- judging keys ----

void PictureGameTest::keyRules_data()
{
    // letterPos counts from 1. The last two columns give the expected answer in each build, and
    // keyRules checks only the column of the variant built.
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("letterPos");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<bool>("rightForFlags");
    QTest::addColumn<bool>("rightForAnimals");

    QTest::newRow("first letter typed small") << int('e') << 1 << QByteArray("Eesti") << true << false;
    QTest::newRow("first letter typed capital") << int('E') << 1 << QByteArray("Eesti") << true << false;
    // A capital typed for a small letter later in the word is right in both variants.
    QTest::newRow("later letter typed capital") << int('S') << 3 << QByteArray("eesti") << true << true;
    // A small letter typed for a capital later in the word is right only for flags.
    QTest::newRow("later capital in the word") << int('c') << 3 << QByteArray("abC") << true << false;
    QTest::newRow("accented capital key, small letter") << 0xD5 << 2 << QByteArray("k\xF5ne") << true << true;
    QTest::newRow("accented small key, small letter") << 0xE4 << 2 << QByteArray("k\xE4si") << true << true;
    QTest::newRow("accented capital first") << 0xF5 << 1 << QByteArray("\xD5un") << true << false;
    QTest::newRow("accented capital later") << 0xC4 << 2 << QByteArray("A\xC4") << false << false;
    QTest::newRow("other accented letter") << 0xF0 << 2 << QByteArray("a\xF0") << false << false;
    // Position 4 of "kes on" is the space, and a space is right only in the animal game.
    QTest::newRow("space") << int(' ') << 4 << QByteArray("kes on") << false << true;
    // A digit is wrong in both variants, even when it is the letter at that position.
    QTest::newRow("digit") << int('1') << 1 << QByteArray("1a") << false << false;
    // Backspace never matches, even when the word holds that byte.
    QTest::newRow("backspace") << 8 << 2 << QByteArray("a\x08") << false << false;
    QTest::newRow("wrong letter") << int('x') << 2 << QByteArray("ab") << false << false;
    // Position 3 lies past the two-letter word, so even a letter that occurs in the word is wrong.
    QTest::newRow("beyond the word") << int('a') << 3 << QByteArray("ba") << false << false;
}

void PictureGameTest::keyRules()
{
    QFETCH(int, typed);
    QFETCH(int, letterPos);
    QFETCH(QByteArray, word);
    QFETCH(bool, rightForFlags);
    QFETCH(bool, rightForAnimals);
    // A row is fully checked only after both builds have run.
    QCOMPARE(IsRightLetter(char(typed), letterPos, word.toStdString()),
             AnimalVariant ? rightForAnimals : rightForFlags);
}

void PictureGameTest::keyBytes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("letter") << int(Qt::Key_A) << QStringLiteral("a") << QByteArray("a");
    // A character inside the page comes out as its single 8-bit byte; one outside it comes out as
    // UnmappableKey.
    QTest::newRow("o tilde") << 0 << QStringLiteral("\u00F5") << QByteArray("\xF5");
    QTest::newRow("capital a umlaut") << 0 << QStringLiteral("\u00C4") << QByteArray("\xC4");
    QTest::newRow("s caron") << 0 << QStringLiteral("\u0161") << QByteArray("\xF0");
    QTest::newRow("outside the page") << 0 << QStringLiteral("\u0436") << QByteArray(1, UnmappableKey);
    // Every character of the text is converted, so two characters give two bytes.
    QTest::newRow("two characters") << 0 << QStringLiteral("ab") << QByteArray("ab");
    // Keys without text are mapped by key code: Return and keypad Enter both give 0x0D, Escape
    // gives 0x1B.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QString() << QByteArray("\x08");
    QTest::newRow("enter") << int(Qt::Key_Return) << QString() << QByteArray("\x0D");
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << QString() << QByteArray("\x0D");
    QTest::newRow("escape") << int(Qt::Key_Escape) << QString() << QByteArray("\x1B");
    // Shift alone gives nothing, and Delete gives nothing even though its text is the character
    // 0x7F.
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << QString() << QByteArray();
    QTest::newRow("delete") << int(Qt::Key_Delete) << QStringLiteral("\u007F") << QByteArray();
}

void PictureGameTest::keyBytes()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(KeyBytes(key, text)), bytes);
}

void PictureGameTest::letterSoundStems()
{
    // The first nine letters pair up on digit stems "1" to "5", and a capital shares its small
    // letter's digit. The last three, 'k', 'K' and 0xF0, come back as themselves with their case
    // kept. hintAfterIdle finds the sound for byte 0xE4 in 2.wav through this.
    const std::pair<char, const char *> cases[] = {
        {'\xF5', "1"}, {'\xD5', "1"}, {'\xE4', "2"}, {'\xC4', "2"}, {'\xF6', "3"}, {'\xFC', "4"},
        {'\xDC', "4"}, {'\xE5', "5"}, {'\xC5', "5"}, {'k', "k"},    {'K', "K"},    {'\xF0', "\xF0"}};
    for (const auto &[letter, stem] : cases)
        QCOMPARE(LetterSoundStem(letter), std::string(stem));
}

void PictureGameTest::agentChoices_data()
{
    // Below 10 letters, the two picks choose the animation and the phrase key independently; from
    // 10 letters on the picks do not matter.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("animationPick");
    QTest::addColumn<int>("phrasePick");
    QTest::addColumn<QString>("animation");
    QTest::addColumn<QString>("phrase");

    // For the animation the rows give Pleased below 25, Surprised for 25 to 49 and Acknowledge
    // from 50. For the phrase key they give "3" below 25, "4" for 25 to 74 and "5" from 75.
    QTest::newRow("9, lowest picks") << 9 << 0 << 0 << "Pleased"
                                     << "3";
    QTest::newRow("9, 24") << 9 << 24 << 24 << "Pleased"
                           << "3";
    QTest::newRow("9, 25") << 9 << 25 << 25 << "Surprised"
                           << "4";
    QTest::newRow("9, 49 / 74") << 9 << 49 << 74 << "Surprised"
                                << "4";
    QTest::newRow("9, 50 / 75") << 9 << 50 << 75 << "Acknowledge"
                                << "5";
    // Any length under 10 uses the split, even a single letter.
    QTest::newRow("1, 99") << 1 << 99 << 99 << "Acknowledge"
                           << "5";
    // Lengths 10 and 25 give Congratulate and "2", with picks of 0 and of 99 alike.
    QTest::newRow("10") << 10 << 0 << 0 << "Congratulate"
                        << "2";
    QTest::newRow("25") << 25 << 99 << 99 << "Congratulate"
                        << "2";
}

void PictureGameTest::agentChoices()
{
    QFETCH(int, length);
    QFETCH(int, animationPick);
    QFETCH(int, phrasePick);
    QFETCH(QString, animation);
    QFETCH(QString, phrase);
    const AgentReaction praise = PraiseFor(length, animationPick, phrasePick);
    QCOMPARE(QString::fromLatin1(praise.animation), animation);
    QCOMPARE(QString::fromLatin1(praise.phraseKey), phrase);
    // The correction's animation splits at 50/51.
    QCOMPARE(QString::fromLatin1(CorrectionAnimation(50)), QStringLiteral("DontRecognize"));
    QCOMPARE(QString::fromLatin1(CorrectionAnimation(51)), QStringLiteral("Decline"));
}

// ---- the window ----

void PictureGameTest::fillButtonDefaults()
{
    // The buffers are sized by the package's own constants.
    char agentName[AgentNameBufferSize];
    char hint[HintBufferSize];
    char intro[IntroBufferSize];
    QPixmap glyph;
    QVERIFY(_FillButton(agentName, hint, intro, &glyph));
    QCOMPARE(std::string(agentName), std::string("Peedy"));
    // The expected texts equal TitleDefault and IntroDefault.
    QCOMPARE(std::string(hint),
             std::string(AnimalVariant ? "Piltide m\xF5istatamine" : "Lippude m\xF5istatamine"));
    QCOMPARE(std::string(intro),
             std::string("Otsi \xFCles \xF5iged klahvid ja kirjuta pildi alla, mida sa n\xE4\x65\x64."));
    // The fixture's GLYPH is 36×37, and filling the button must not create the game window.
    QCOMPARE(glyph.size(), QSize(36, 37));
    QVERIFY(!FMathForm);
}

void PictureGameTest::windowLayout()
{
    host_->resize(600, 400); // the designed placement centres on the screen, not on the shell
    TFMathForm *form = openGame();
    QVERIFY(form->isVisible());
    // 569 is FormWidth, and the two heights are the variants' FormHeight.
    QCOMPARE(form->size(), QSize(569, AnimalVariant ? 477 : 469));
    // Centred on the screen, as on the maximised shell.
    const QRect screen = form->screen()->geometry();
    // Integer halves: on a 1920×1080 screen the flag window sits at ((1920 - 569) / 2, (1080 -
    // 469) / 2) = (675, 305).
    QCOMPARE(form->pos(), QPoint((screen.width() - 569) / 2, (screen.height() - form->height()) / 2));
    QCOMPARE(form->MPanel1->geometry(), form->rect());
    // The label starts at LabelLeft and LabelTop. Its width 377 = 569 - 2 × 96 centres it in the
    // window, and it is 41 pixels high.
    QCOMPARE(form->Allkiri->geometry(), QRect(96, AnimalVariant ? 427 : 428, 377, 41));
    QCOMPARE(form->Allkiri->font().pixelSize(), 37);
    QVERIFY(form->Allkiri->font().italic());
    QCOMPARE(form->Allkiri->font().bold(), AnimalVariant);
    // Opening alone leaves PictureIndex at -10 and speaks nothing, yet already sets GameRunning.
    QCOMPARE(form->PictureIndex, -10);
    QVERIFY(GameRunning);
    QCOMPARE(count("Speak"), 0);
}

void PictureGameTest::fontAndCharset_data()
{
    QTest::addColumn<QByteArray>("font");    // "-" : no key
    QTest::addColumn<QByteArray>("charset"); // "-" : no key
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("expectedCharset");

    const QString designed = QString::fromLatin1(LabelDesignedFace);
    // With neither key, the face is Lucida Handwriting Italic and the charset is BalticCharset.
    QTest::newRow("defaults") << QByteArray("-") << QByteArray("-") << "Lucida Handwriting Italic" << 186;
    // Only the face spelled exactly "Script" gets OemCharset. "script" keeps 186, so the match is
    // case-sensitive.
    QTest::newRow("Script") << QByteArray("Script") << QByteArray("-") << "Script" << 255;
    QTest::newRow("script, other case") << QByteArray("script") << QByteArray("-") << "script" << 186;
    // An empty face falls back to the variant's LabelDesignedFace.
    QTest::newRow("empty face") << QByteArray("") << QByteArray("-") << designed << 186;
    QTest::newRow("charset 0") << QByteArray("Arial") << QByteArray("0") << "Arial" << 0;
    // 300 keeps its low byte, 300 - 256 = 44. A negative value is ignored, and the face rule still
    // gives 255.
    QTest::newRow("charset 300") << QByteArray("Arial") << QByteArray("300") << "Arial" << 44;
    QTest::newRow("charset -5 keeps the face rule")
        << QByteArray("Script") << QByteArray("-5") << "Script" << 255;
}

void PictureGameTest::fontAndCharset()
{
    QFETCH(QByteArray, font);
    QFETCH(QByteArray, charset);
    QFETCH(QString, family);
    QFETCH(int, expectedCharset);
    if (font != "-")
        writeValue("tuvilo_2.ini", "Words", "Font", font.toStdString());
    if (charset != "-")
        writeValue("tuvilo_2.ini", "Words", "Charset", charset.toStdString());

    TFMathForm *form = openGame();
    QCOMPARE(form->Allkiri->font().family(), family);
    QCOMPARE(form->Allkiri->Charset(), expectedCharset);
}

// ---- the pictures ----

void PictureGameTest::passShowsEveryPictureOnce()
{
    // The words aa to ee tie each caption to its picture number through the first letter: a = 1 up
    // to e = 5.
    writeWords({"aa", "bb", "cc", "dd", "ee"});
    TFMathForm *form = openGame();
    // The second pass shows each picture once again after the first pass has used all five.
    for (int pass = 0; pass < 2; ++pass) {
        QSet<QString> shown;
        for (int i = 0; i < 5; ++i) {
            form->ShowNextPicture();
            // Lowered, because flag captions start with a capital.
            shown << AnsiToUnicode(form->Caption).toLower();
            // Centred across the window and in the 423-pixel area above the label.
            const int number = AnsiToUnicode(form->Caption).at(0).toLower().unicode() - 'a' + 1;
            // Caption "Dd" gives number 4, whose 433×423 picture lands at ((569 - 433) / 2, 0) =
            // (68, 0).
            const QSize size = PictureSizes[number - 1];
            QCOMPARE(form->GIF->geometry(),
                     QRect((569 - size.width()) / 2, (423 - size.height()) / 2, size.width(), size.height()));
            // Each new picture resets the letter position to 1 and clears WordDone.
            QCOMPARE(form->LetterPos, 1);
            QVERIFY(!form->WordDone);
        }
        QCOMPARE(shown, (QSet<QString>{"aa", "bb", "cc", "dd", "ee"}));
        // After the fifth picture of a pass the index reads -1.
        QCOMPARE(form->PictureIndex, -1);
    }
    // One Move per picture shown: 2 passes × 5 pictures.
    QCOMPARE(count("Move"), 10);
    QVERIFY(messages_.isEmpty());

    // The shuffle itself: a permutation of 1..N; a single picture follows itself.
    std::vector<int> order;
    BuildPictureOrder(order, 1);
    QCOMPARE(order, std::vector<int>{1});
    // Zero pictures give an empty order rather than an error.
    BuildPictureOrder(order, 0);
    QVERIFY(order.empty());
}

void PictureGameTest::wrongKeyAnsweredOnce_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("corrections");
    QTest::addColumn<QString>("nextLetter"); // the right letter after the keys

    // A wrong key repeated at once is answered once. Any key in between, wrong or right, makes the
    // repeat count again: "xyx" gives 3 corrections, and "xox" gives 2, with 'o' moving the word
    // on.
    QTest::newRow("same wrong key twice") << "xx" << 1 << "o";
    QTest::newRow("same key after another") << "xyx" << 3 << "o";
    QTest::newRow("right letter between") << "xox" << 2 << "m";
    QTest::newRow("digit and space") << "1 1" << 3 << "o";
}

void PictureGameTest::wrongKeyAnsweredOnce()
{
    QFETCH(QString, keys);
    QFETCH(int, corrections);
    QFETCH(QString, nextLetter);
    writeWords({"oma", "oma", "oma", "oma", "oma"});
    startGame();
    type(keys);
    // If a right letter was among the keys, the word has reached "om"; otherwise only "o".
    typeUntilShown(nextLetter, nextLetter == "m" ? "om" : "o");
    // Corrections speak phrase "1", recorded as Agent/01.wav in the game folder.
    QCOMPARE(count("Speak", PhraseDefault("1")), corrections);
    const AgentCall *correction = lastCall("Speak");
    QCOMPARE(correction->file, folder_->path().toStdString() + "/Agent/01.wav");
    // Each correction plays exactly one of the two animations CorrectionAnimation chooses from.
    QCOMPARE(count("Play", "DontRecognize") + count("Play", "Decline"), corrections);
}

void PictureGameTest::firstKeyAfterWordIsAnswered()
{
    writeWords({"ab", "ab", "ab", "ab", "ab"});
    TFMathForm *form = startGame();
    finishWord();
    host_->AgentBusy = false; // the praise has been spoken
    // A second Move shows that the next picture is on show.
    QTRY_COMPARE(count("Move"), 2);
    // 'b' ended the word; typed again it is a wrong key like any other and is answered.
    type(QStringLiteral("b"));
    typeUntilShown(QStringLiteral("a"), "a");
    QCOMPARE(count("Speak", PhraseDefault("1")), 1);
    // The 'a' was right, so the position moved from 1 to 2.
    QCOMPARE(form->LetterPos, 2);
}

void PictureGameTest::praiseByWordLength_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("9 letters") << QByteArray("kaelkirja");
    QTest::newRow("10 letters") << QByteArray("kaelkirjak");
    // Each byte counts as one letter: these are 10 bytes, so the word is praised as a 10-letter
    // one.
    QTest::newRow("10 with umlaut") << QByteArray("p\xF5hjap\xF5\x64ra");
}

void PictureGameTest::praiseByWordLength()
{
    QFETCH(QByteArray, word);
    // All five pictures get the same word, so whichever picture comes first is the one typed.
    writeWords(std::vector<std::string>(5, word.toStdString()));
    TFMathForm *form = startGame();
    finishWord();
    QCOMPARE(form->Allkiri->Text(), asWord(word.toStdString()));
    QVERIFY(form->WordDone);
    // The praise leaves AgentBusy raised, and the close button stays enabled meanwhile.
    QVERIFY(host_->AgentBusy);
    QVERIFY(host_->BClose->isEnabled());

    const auto &calls = AgentCalls();
    // The praise's last three calls are Play, Speak and the Await that finishWord waited for.
    const AgentCall &play = calls[calls.size() - 3];
    const AgentCall &speak = calls[calls.size() - 2];
    QCOMPARE(play.what, std::string("Play"));
    QCOMPARE(speak.what, std::string("Speak"));
    const QString dir = folder_->path();
    // word.size() counts bytes, which agrees with the 10-letter threshold seen in agentChoices.
    if (word.size() >= 10) {
        QCOMPARE(play.text, std::string("Congratulate"));
        QCOMPARE(speak.text, PhraseDefault("2"));
        QCOMPARE(QString::fromStdString(speak.file), dir + "/Agent/02.wav");
    } else {
        QVERIFY(play.text == "Pleased" || play.text == "Surprised" || play.text == "Acknowledge");
        const QString file = QString::fromStdString(speak.file);
        QVERIFY2(file == dir + "/Agent/03.wav" || file == dir + "/Agent/04.wav" ||
                     file == dir + "/Agent/05.wav",
                 qPrintable(file));
        // The phrase key is the digit just before ".wav": .../Agent/04.wav gives "4".
        QCOMPARE(speak.text, PhraseDefault(file.mid(file.size() - 5, 1).toStdString()));
    }
}

void PictureGameTest::wordLengthFilter_data()
{
    QTest::addColumn<QByteArray>("length"); // "-" : no key (20)
    QTest::addColumn<QStringList>("expected");

    // Length is an inclusive upper bound: 4 keeps the two 4-letter words, and 5 adds "koera".
    QTest::newRow("4") << QByteArray("4") << QStringList{"kass", "hiir"};
    QTest::newRow("5") << QByteArray("5") << QStringList{"kass", "koera", "hiir"};
    // The phrase is 23 characters with its spaces counted, so 99 admits it and the default 20 does
    // not.
    QTest::newRow("99") << QByteArray("99")
                        << QStringList{"kass", "koera", "hiir", "jaanalind ja kaelkirjak"};
    QTest::newRow("default 20") << QByteArray("-") << QStringList{"kass", "koera", "hiir"};
}

void PictureGameTest::wordLengthFilter()
{
    if (!AnimalVariant)
        QSKIP("only the animal game filters its words by length");
    QFETCH(QByteArray, length);
    QFETCH(QStringList, expected);
    // Picture 3 has an empty word, which no limit lets through.
    writeWords({"kass", "koera", "", "hiir", "jaanalind ja kaelkirjak"});
    if (length != "-")
        writeValue("tuvilo_2.ini", "Words", "Length", length.toStdString());
    // A fixed seed makes the 60 pictures the same on each run.
    SetRandSeed(1);
    TFMathForm *form = openGame();
    QSet<QString> shown;
    // Many passes, so that fitting words also lie just past a pass boundary.
    for (int i = 0; i < 60; ++i) {
        form->ShowNextPicture();
        shown << AnsiToUnicode(form->Caption);
    }
    // Exactly the fitting words appear, so pictures whose words do not fit are skipped, and
    // without any phrase.
    QCOMPARE(shown, QSet<QString>(expected.begin(), expected.end()));
    QCOMPARE(count("Speak"), 0);
}

// A flag picture without a word, or no animal word short enough: the agent names the picture
// with phrase "98" and the game ends by itself.
void PictureGameTest::gameWithoutWordEnds()
{
    // The flag game gets no words at all. The animal game gets five words, each longer than the
    // limit of 3.
    if (AnimalVariant) {
        writeWords({"kass", "koera", "hiir", "orav", "karu"});
        writeValue("tuvilo_2.ini", "Words", "Length", "3");
    }
    startGame();
    const AgentCall *said = lastCall("Speak");
    QVERIFY(said);
    const std::string text = PhraseDefault("98"); // "Ei leidnud pilti number: "
    // rfind at 0 is a prefix test: the phrase starts with the "98" text, and a picture number
    // follows it.
    QVERIFY2(said->text.rfind(text, 0) == 0, said->text.c_str());
    const int number = std::stoi(said->text.substr(text.size()));
    QVERIFY(number >= 1 && number <= 5);
    // This phrase has no recording file.
    QVERIFY(said->file.empty());
    // The window waits for the phrase's completion (its timing: picgame_noword_test).
    QCOMPARE(count("Await"), 1);
    // Only once AgentBusy is lowered, as when the phrase ends, does the window close by itself.
    host_->AgentBusy = false;
    QTRY_COMPARE(host_->Tag, int(IGameHost::GameClosedTag));
    QVERIFY(!FMathForm);
    QVERIFY(!GameRunning);
}

void PictureGameTest::keysDuringPraiseDropped()
{
    writeWords({"ab", "ab", "ab", "ab", "ab"});
    TFMathForm *form = startGame();
    finishWord();
    // Both keys arrive while AgentBusy is still raised.
    type(QStringLiteral("ab"));
    // Gives the worker time to answer the keys, so that a correction, had one been made, would
    // show in the count below.
    QTest::qWait(300);
    QCOMPARE(count("Speak", PhraseDefault("1")), 0); // not judged while the praise is spoken
    host_->AgentBusy = false;
    QTRY_COMPARE(count("Move"), 2);
    // The keys typed during the praise went with the word: the next word starts afresh.
    typeUntilShown(QStringLiteral("a"), "a");
    // One right 'a' took the new word to position 2, so the earlier 'a' and 'b' were not applied
    // to it.
    QCOMPARE(form->LetterPos, 2);
    QVERIFY(!form->WordDone);
}

void PictureGameTest::closeDuringPraiseWait()
{
    writeWords({"ab", "ab", "ab", "ab", "ab"});
    startGame();
    finishWord();
    QVERIFY(host_->AgentBusy); // raised with the praise; the worker polls it

    QElapsedTimer clock;
    clock.start();
    // The close lowers AgentBusy at once, which ends the worker's wait.
    _ClosePackForm();
    QVERIFY(!host_->AgentBusy);
    QVERIFY(FMathForm); // the first close is refused while the worker runs
    QTRY_COMPARE_WITH_TIMEOUT(host_->Tag, int(IGameHost::GameClosedTag), 2000);
    // 200 ms of the refused close, at most one 100 ms poll, and the hand-overs in between.
    qInfo("window gone %lld ms after _ClosePackForm", static_cast<long long>(clock.elapsed()));
    QVERIFY(!FMathForm);
    QVERIFY(host_->BClose->isEnabled());
}

void PictureGameTest::closeWithoutWorker()
{
    // Without _Startup no worker runs, so the first close is accepted.
    openGame();
    _ClosePackForm();
    QVERIFY(FMathForm); // freed once the current message has been handled
    // Delivering the deferred deletes now frees the window without waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FMathForm);
    QCOMPARE(host_->Tag, int(IGameHost::GameClosedTag));
    _ClosePackForm(); // no window: nothing to do
}

// ---- the idle hint ----

void PictureGameTest::hintAfterIdle_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("sound");
    QTest::addColumn<QString>("fileOnDisk");
    QTest::addColumn<QByteArray>("letter");

    // Sound 1 uses the plain stem as the file name and sound 2 the stem with "_3", as "2.wav" and
    // "2_3.wav" show. The spoken letter differs by variant.
    QTest::newRow("a umlaut, long name")
        << QByteArray("\xE4ge") << 1 << "2.wav" << QByteArray(AnimalVariant ? "\xE4" : "\xC4");
    QTest::newRow("a umlaut, short sound")
        << QByteArray("\xE4ge") << 2 << "2_3.wav" << QByteArray(AnimalVariant ? "\xE4" : "\xC4");
    // The file on disk is k.wav in small letters, while the spoken text is "K" in the flag build.
    QTest::newRow("k, file in small letters")
        << QByteArray("kass") << 1 << "k.wav" << QByteArray(AnimalVariant ? "k" : "K");
}

void PictureGameTest::hintAfterIdle()
{
    QFETCH(QByteArray, word);
    QFETCH(int, sound);
    QFETCH(QString, fileOnDisk);
    QFETCH(QByteArray, letter);
    writeWords(std::vector<std::string>(5, word.toStdString()));
    // Hint and Sound go to tuvilo_2.ini before the game opens.
    writeValue("tuvilo_2.ini", "Words", "Hint", "0");
    writeValue("tuvilo_2.ini", "Words", "Sound", std::to_string(sound));
    QDir(folder_->path()).mkdir(QStringLiteral("Agent"));
    // An empty file is enough, because only the file name in the recorded call is checked.
    QFile(folder_->path() + "/Agent/" + fileOnDisk).open(QIODevice::WriteOnly);

    TFMathForm *form = startGame();
    QTest::qWait(1500);
    QCOMPARE(count("Play", "Suggest"), 0); // 15 seconds more before the first hint of a game

    type(QStringLiteral("x")); // any key restarts the idle clock and drops the extra delay
    // The hint ends with Blink, so the calls before it are traced back from the end.
    QTRY_COMPARE_WITH_TIMEOUT(count("Play", "Blink"), 1, 3000);
    const auto &calls = AgentCalls();
    const size_t n = calls.size();
    // The order of the hint: StopAll, Suggest, phrase "12" with Agent/12.wav, the letter with its
    // sound file, then Blink.
    QCOMPARE(calls[n - 5].what, std::string("StopAll"));
    QCOMPARE(calls[n - 4].text, std::string("Suggest"));
    QCOMPARE(calls[n - 3].text, PhraseDefault("12"));
    QCOMPARE(QString::fromStdString(calls[n - 3].file), folder_->path() + "/Agent/12.wav");
    QCOMPARE(calls[n - 2].text, letter.toStdString());
    QCOMPARE(QString::fromStdString(calls[n - 2].file), folder_->path() + "/Agent/" + fileOnDisk);
    // After this hint ExtraHintDelay reads 12.
    QCOMPARE(form->ExtraHintDelay, 12);
}

// ---- failures ----

void PictureGameTest::noPicturesEndsWithMessage_data()
{
    QTest::addColumn<QByteArray>("set");
    // A count of 0 and a missing STRING/999 end the game the same way.
    QTest::newRow("N = 0") << QByteArray("empty");
    QTest::newRow("no string 999") << QByteArray("nostring");
}

void PictureGameTest::noPicturesEndsWithMessage()
{
    QFETCH(QByteArray, set);
    mapPictures(set.constData());
    writeWords({"ab"});
    startGame();
    // Exactly one message, the variant's ShowErrorMessage, comes before the window closes by
    // itself.
    QCOMPARE(messages_, QStringList{QString::fromLatin1(ShowErrorMessage)});
    QTRY_COMPARE(host_->Tag, int(IGameHost::GameClosedTag));
}

void PictureGameTest::missingPictureMessage()
{
    mapPictures("gap"); // N = 2, picture 2 missing
    writeWords({"ab", "cd"});
    TFMathForm *form = openGame();
    // Two calls cover both pictures in either order, so the missing picture 2 is asked for exactly
    // once.
    form->ShowNextPicture();
    form->ShowNextPicture();
    // The missing picture gives one ShowErrorMessage, and the pass still ends with PictureIndex at
    // -1.
    QCOMPARE(messages_, QStringList{QString::fromLatin1(ShowErrorMessage)});
    QCOMPARE(form->PictureIndex, -1);
}

// QTEST_MAIN creates the application object the windows need and runs the test slots in the order
// they are declared.
QTEST_MAIN(PictureGameTest)
#include "tst_picgame.moc"
