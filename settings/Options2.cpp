#include "Options2.h"

#include "Application.h"
#include "CodePage.h"
#include "Dictionary.h"
#include "Exceptions.h"
#include "ParamHtml.h"
#include "SettingsTexts.h"
#include "TGIFImage.h"
#include "TIniFile.h"
#include "TIvTextDictionary.h"
#include "TIvTranslator.h"
#include "TParamTreeview.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFrame>
#include <QLibraryInfo>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QTranslator>

#include <algorithm>
#include <iterator>

namespace Options2 {

namespace {

// As the class library runs an event handler: what escapes it is shown, and the program goes on.
template <typename Handler> void Guarded(Handler handler)
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

constexpr int DesignLanguage = 1;
constexpr int BevelDesignLeft = 93;

// The value lists of the menus, in Estonian; "L2" offers the list of "G3".
const QVector<const char *> *ValueList(const QString &href)
{
    static const QHash<QString, QVector<const char *>> lists = {
        {QStringLiteral("M1"),
         {N_("Sissejuhatus (1...5)"), N_("Kerged (1...10)"), N_("Keskmised (1...20)"),
          N_("Rasked (20...99)")}},
        {QStringLiteral("L1"), {N_("eesti-saksa"), N_("eesti-inglise")}},
        {QStringLiteral("G1"), {N_("Pikalt (kaa, ell, emm)"), N_("Lühidalt (k, l, m) - soovitatav")}},
        {QStringLiteral("L3"),
         {N_("Kõik sõnad (segamini)"), N_("Kõik sõnad (järjest)"), N_("Viimased 30 sõna")}},
        {QStringLiteral("G3"),
         {N_("Lihtsad (kuni 4 tähte)"), N_("Keskmised (kuni 7 tähte)"), N_("Rasked (kõik sõnad)")}},
    };
    const auto it = lists.find(href == QLatin1String("L2") ? QStringLiteral("G3") : href);
    return it == lists.end() ? nullptr : &*it;
}

// A child's word needs a face for text: the colour emoji face and others without Latin letters
// are left out, as are faces that do not scale smoothly. The dialog fills its list anew whenever
// the writing system changes, so the list is cut each time.
void KeepTextFacesOnly(QFontDialog *dialog)
{
    const auto *families = dialog->findChild<QListView *>(); // the first of its lists
    auto *model = families ? qobject_cast<QStringListModel *>(families->model()) : nullptr;
    if (!model)
        return;
    const auto cut = [model] {
        QStringList faces = model->stringList();
        const auto textFace = [](const QString &face) {
            return QFontDatabase::isSmoothlyScalable(face) &&
                   QFontDatabase::writingSystems(face).contains(QFontDatabase::Latin);
        };
        faces.erase(
            std::remove_if(faces.begin(), faces.end(), [&](const QString &f) { return !textFace(f); }),
            faces.end());
        if (faces != model->stringList())
            model->setStringList(faces);
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, dialog, cut);
    cut();
}

// Qt's own translations, for the texts of its dialogs, by interface-language code.
QString QtLanguage(const std::string &code)
{
    static const QHash<QString, QString> languages = {{QStringLiteral("EW"), QStringLiteral("et")},
                                                      {QStringLiteral("UK"), QStringLiteral("en")},
                                                      {QStringLiteral("SF"), QStringLiteral("fi")},
                                                      {QStringLiteral("DK"), QStringLiteral("da")},
                                                      {QStringLiteral("SW"), QStringLiteral("sv")}};
    return languages.value(QString::fromStdString(code));
}

// Every parameter of the tree.
const char *const Parameters[] = {"G1", "G2", "G3", "G4", "M1", "M6", "M66",
                                  "M2", "M3", "M4", "M5", "L1", "L2", "L3"};

} // namespace

TMainForm::TMainForm(QWidget *Owner, std::string programFolder)
    : QDialog(Owner), programFolder_(std::move(programFolder))
{
    createComponents();
    // The dictionary starts in its design language; FormShow chooses the one of the settings file.
    IvTranslator1->TranslateForm();
}

TMainForm::~TMainForm() = default;

std::string TMainForm::ProgramFolder() const
{
    return programFolder_.empty() ? AppDir() : programFolder_;
}

void TMainForm::createComponents()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromUtf8(N_("Tuvila II häälestamine")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(408, 492);

    Dict = new TIvTextDictionary(this, QStringLiteral("translat.txt"), QStringLiteral("language.txt"),
                                 QString::fromStdString(ProgramFolder()));
    Dict->setObjectName(QStringLiteral("Dict"));
    Dict->SetLanguage(DesignLanguage);
    IvTranslator1 = new TIvTranslator(this, Dict);
    IvTranslator1->setObjectName(QStringLiteral("IvTranslator1"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel1->setGeometry(BevelDesignLeft, 16, 47, 40);

    BOK = makeButton("BOK", N_("OK"), 220, 440);
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, [this] { Guarded([this] { BOKClick(BOK); }); });
    BCancel = makeButton("BCancel", N_("Katkesta"), 308, 440);
    connect(BCancel, &QPushButton::clicked, this, [this] { Guarded([this] { BCancelClick(BCancel); }); });

    Tree = new TParamTreeview(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setGeometry(8, 64, 377, 325);
    Tree->SetItemHeight(16);
    Tree->EmptyParam = QStringLiteral("?");
    using namespace std::placeholders;
    Tree->OnParamClick = std::bind(&TMainForm::TreeParamClick, this, _1, _2, _3, _4);
    Tree->OnParamPopup = std::bind(&TMainForm::TreeParamPopup, this, _1, _2, _3, _4, _5);
    Tree->OnParamChanged = std::bind(&TMainForm::TreeParamChanged, this, _1, _2, _3, _4, _5);

    Image1 = makeFlag("Image1", "EW", 0, 8, true);
    Image3 = makeFlag("Image3", "UK", 1, 52, true);
    Image2 = makeFlag("Image2", "SF", 2, 96, true);
    Image4 = makeFlag("Image4", "DK", 3, 140, false);
    Image5 = makeFlag("Image5", "SW", 4, 184, false);

    Fonts = new QFontDialog(this);
    Fonts->setObjectName(QStringLiteral("Fonts"));
    Fonts->setOptions(QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    Fonts->setCurrentFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    KeepTextFacesOnly(Fonts);

    Button1 = makeButton("Button1", N_("Sõnastik"), 308, 404);
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(Button1); }); });

    setTabOrder(BOK, BCancel);
    setTabOrder(BCancel, Tree);
    setTabOrder(Tree, Button1);
    BOK->setFocus();
}

QPushButton *TMainForm::makeButton(const char *name, const char *caption, int left, int top)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, 75, 25);
    return button;
}

// The language code and dictionary index are data of the flag, not texts to show.
TGIFImage *TMainForm::makeFlag(const char *name, const char *code, int tag, int left, bool visible)
{
    auto *flag = new TGIFImage(this);
    flag->setObjectName(QLatin1String(name));
    flag->setProperty("Hint", QLatin1String(code));
    flag->setProperty("Tag", tag);
    flag->setGeometry(left, 22, 40, 27);
    flag->LoadFromFile(QStringLiteral(":/TuvilaConf_2/%1.gif").arg(QLatin1String(code)));
    flag->SetLoop(true);
    flag->SetAnimate(true);
    flag->setVisible(visible);
    flag->installEventFilter(this);
    return flag;
}

// A flag acts as a button does: on a release over the flag that took the press.
bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((!press && event->type() != QEvent::MouseButtonRelease) || !watched->property("Tag").isValid() ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    auto *flag = static_cast<QWidget *>(watched);
    if (press) {
        pressedFlag_ = flag;
    } else {
        const bool over = flag->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        const bool clicked = pressedFlag_ == flag && over;
        pressedFlag_ = nullptr;
        if (clicked)
            Guarded([this, flag] { Image1Click(flag); });
    }
    return true;
}

// --- showing ---

void TMainForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    Guarded([this] { FormShow(this); });
}

void TMainForm::FormShow(QObject *)
{
    FIniFile = std::make_unique<TIniFile>(ProgramFolder() + "tuvilo_2.ini");
    FLanguageCode = FIniFile->ReadString("Common", "SetupLanguage", "EW");
    // Case counts: any other code keeps the frame and the dictionary at their design places.
    for (TGIFImage *flag : {Image1, Image3, Image2, Image4, Image5}) {
        if (FLanguageCode == flag->property("Hint").toString().toStdString()) {
            Bevel1->move(flag->x() - 2, Bevel1->y());
            Dict->SetLanguage(flag->property("Tag").toInt());
            break;
        }
    }
    TApplication::SetTitle(ToAnsi(Tr("Häälestamine")));
    UseQtTexts();
    BuildSettingsTree();
    LoadSettings(*FIniFile);
}

// Qt's dialogs (the font dialog) speak the interface language where the system has Qt's
// translation for it; otherwise they stay English.
void TMainForm::UseQtTexts()
{
    if (qtTexts_)
        QCoreApplication::removeTranslator(qtTexts_.get());
    qtTexts_ = std::make_unique<QTranslator>();
    const QString language = QtLanguage(FLanguageCode);
    if (language.isEmpty() || !qtTexts_->load(QStringLiteral("qtbase_") + language,
                                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtTexts_.reset();
    else
        QCoreApplication::installTranslator(qtTexts_.get());
    // The dialog translates its labels when told of the change, but not its caption.
    Fonts->setWindowTitle(QFontDialog::tr("Select Font"));
}

// --- the tree ---

void TMainForm::BuildSettingsTree()
{
    Tree->ClearNodes();
    const auto node = [this](QTreeWidgetItem *parent, const char *label, const QString &anchor = {}) {
        return Tree->AddChild(parent, Tr(label) + anchor);
    };
    const QString toggle = QStringLiteral(R"( <A href="%1" Class="TOGGLE" props="%2">Jah</A>)");
    const QString yesNo = ParamHtml::Escape(Tr("Jah|Ei"));

    QTreeWidgetItem *guessing = node(nullptr, N_("<B>Mõistatamisharjutus</B>"));
    node(guessing, N_("Tähtede hääldamine:"), QStringLiteral(R"( <A href="G1" Class="MENU">xx</A>)"));
    node(guessing, N_("Ühe tähe mõtlemisaeg:"),
         QStringLiteral(R"( <A href="G2" Class="SPIN">10</A> )") + Tr("sekundit"));
    node(guessing, N_("Sõnade keerukus:"),
         QString::fromUtf8(R"( <A href="G3" Class="MENU">Lihtsad (kuni 4 tähte)</A> )"));
    FFontNode = Tree->AddChild(guessing, FontNodeText(Tr("Font:"), QStringLiteral("Arial")));

    QTreeWidgetItem *arithmetic = node(nullptr, N_("<B>Matemaatikaülesanded</B>"));
    node(arithmetic, N_("Liitmis-lahutamistehete keerukus:"),
         QStringLiteral(R"( <A href="M1" Class="MENU">Lihtsad (1...10)</A>)"));
    node(arithmetic, N_("Suurim kordaja/jagaja:"), QStringLiteral(R"( <A href="M6" Class="SPIN">9</A>)"));
    node(arithmetic, N_("Väikseim kordaja/jagaja:"), QStringLiteral(R"( <A href="M66" Class="SPIN">1</A>)"));
    QTreeWidgetItem *operations = node(arithmetic, N_("Kasutatavad tehted"));
    node(operations, N_("Liitmine:"), toggle.arg(QStringLiteral("M2"), yesNo));
    node(operations, N_("Lahutamine:"), toggle.arg(QStringLiteral("M3"), yesNo));
    node(operations, N_("Korrutamine:"), toggle.arg(QStringLiteral("M4"), yesNo));
    node(operations, N_("Jagamine:"), toggle.arg(QStringLiteral("M5"), yesNo));

    QTreeWidgetItem *language = node(nullptr, N_("<B>Keeleharjutused</B>"));
    node(language, N_("Keel:"), QStringLiteral(R"( <A href="L1" Class="MENU">xx</A>)"));
    node(language, N_("Sõnade keerukus:"),
         QString::fromUtf8(R"( <A href="L2" Class="MENU">Lihtsad (kuni 4 tähte)</A> )"));
    node(language, N_("Sõnade valik:"), QStringLiteral(R"( <A href="L3" Class="MENU">xx</A>)"));

    Tree->FullExpand();
}

void TMainForm::TreeParamPopup(QObject *, QTreeWidgetItem *, const QString &href, QStringList &values,
                               bool &DoPopup)
{
    if (const QVector<const char *> *list = ValueList(href)) {
        values.clear();
        for (const char *text : *list)
            values.append(Tr(text));
    }
    DoPopup = !closed_;
}

void TMainForm::FailCheck(const QString &href, const QString &oldvalue, const char *message)
{
    ShowMessage(ToAnsi(Tr(message)));
    Tree->SetParameter(href, oldvalue);
    Abort();
}

int TMainForm::ParameterNumber(const char *href) const
{
    return StrToInt(ToAnsi(Tree->GetParameter(QLatin1String(href))));
}

// A text that is no whole number fails in the conversion, before any comparison; that error is
// not caught here, so the committed text stays.
void TMainForm::TreeParamChanged(QObject *, QTreeWidgetItem *, const QString &href, const QString &oldvalue,
                                 const QString &newvalue)
{
    if (closed_)
        return; // nothing is saved any more, and no message may stand where the window has gone
    if (href == QLatin1String("G2")) {
        const int value = StrToInt(ToAnsi(newvalue));
        if (value < 3 || value > 99)
            FailCheck(href, oldvalue, "Väärtus peab jääma vahemikku 3...99");
    }
    if (href == QLatin1String("M66")) {
        const int value = StrToInt(ToAnsi(newvalue));
        if (value < 1 || value > 9)
            FailCheck(href, oldvalue, "Väärtus peab jääma vahemikku 1...9");
    }
    if (href == QLatin1String("M6") || href == QLatin1String("M66")) {
        if (ParameterNumber("M6") < ParameterNumber("M66"))
            FailCheck(href, oldvalue, "Suurim arv peab olema suurem kui väikseim arv");
    }
}

void TMainForm::TreeParamClick(QObject *, QTreeWidgetItem *, const QString &href, QString &)
{
    if (closed_ || href != QLatin1String("G4") || Fonts->exec() != QDialog::Accepted)
        return;
    const QString face = Fonts->selectedFont().family();
    Tree->SetNodeText(FFontNode, FontNodeText(Tr("Font:"), face));
    Tree->SetParameter(QStringLiteral("G4"), face);
}

// The label, then the face's name written in that face; the anchor's own text stays "Arial" until
// the caller sets the parameter.
QString TMainForm::FontNodeText(const QString &label, const QString &face) const
{
    return label + QStringLiteral(R"(<FONT SIZE="10" face="%1"><A href="G4">Arial</A></FONT>)")
                       .arg(ParamHtml::Escape(face));
}

// --- the interface language ---

// The values cross the switch in memory: "temp.ini" is still written with what "OK" would
// write, but not read back, since a value that matches no list entry is not in it and another
// settings program may write it at the same moment. With no operation chosen the scratch save is
// refused with its message, and the switch with it.
void TMainForm::Image1Click(QObject *Sender)
{
    if (closed_)
        return;
    const bool filled = Tree->NodeCount() > 0;
    const QHash<QString, CarriedValue> values = CarryValues();
    if (filled) {
        TIniFile scratch(ProgramFolder() + "temp.ini");
        if (!SaveSettings(scratch))
            return;
    }
    const auto *flag = static_cast<QWidget *>(Sender);
    Dict->SetLanguage(flag->property("Tag").toInt());
    FLanguageCode = flag->property("Hint").toString().toStdString();
    Bevel1->move(flag->x() - 2, Bevel1->y());
    UseQtTexts();
    BuildSettingsTree();
    if (filled)
        RestoreValues(values);
}

// Numbers, the face and the language pair, which names a file, cross as they are.
QHash<QString, TMainForm::CarriedValue> TMainForm::CarryValues() const
{
    static const QVector<const char *> toggle = {N_("Jah"), N_("Ei")};
    QHash<QString, CarriedValue> values;
    for (const char *href : Parameters) {
        const QString id = QLatin1String(href);
        CarriedValue value{nullptr, Tree->GetParameter(id)};
        const bool isToggle =
            std::any_of(std::begin(Operations), std::end(Operations),
                        [&id](const char *operation) { return id == QLatin1String(operation); });
        const QVector<const char *> *list = isToggle ? &toggle : ValueList(id);
        if (list && id != QLatin1String("L1")) {
            for (const char *text : *list) {
                if (Matches(value.text, text))
                    value.entry = text;
            }
        }
        values.insert(id, value);
    }
    return values;
}

// The values back in the tree built in the new language, the font node as LoadSettings sets it.
void TMainForm::RestoreValues(const QHash<QString, CarriedValue> &values)
{
    Tree->SetNodeText(FFontNode, FontNodeText(Tr("Fonts:"), values.value(QStringLiteral("G4")).text));
    for (auto it = values.begin(); it != values.end(); ++it)
        Tree->SetParameter(it.key(), it->entry ? Tr(it->entry) : it->text);
}

// --- leaving ---

void TMainForm::BOKClick(QObject *)
{
    if (!closed_ && SaveSettings(*FIniFile))
        close();
}

void TMainForm::BCancelClick(QObject *)
{
    close();
}

void TMainForm::Button1Click(QObject *)
{
    if (closed_)
        return;
    TFDict dict(this, ProgramFolder());
    dict.FDictName = TextParameter("L1");
    dict.ShowModal();
}

void TMainForm::reject()
{
    close(); // Escape, as "Katkesta"
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    Guarded([this] { FormClose(this); });
    closed_ = true;
    setEnabled(false); // clicks and keys still on their way to the window go nowhere
    event->accept();
}

void TMainForm::FormClose(QObject *)
{
    FIniFile.reset();
}

} // namespace Options2
