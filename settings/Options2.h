#pragma once
// The settings dialog of the settings program: the parameters of the picture-guessing games, the
// arithmetic game and the language exercises in a tree, the settings program's own interface
// language chosen by flag, and the way to the word-pair dictionary editor. "OK" writes the shared
// settings file, "Katkesta" and the close box leave it as it was.
#include <QDialog>
#include <QHash>
#include <QPointer>

#include <memory>
#include <string>

class QFontDialog;
class QFrame;
class QPushButton;
class QTranslator;
class QTreeWidgetItem;
class TGIFImage;
class TIniFile;
class TIvTextDictionary;
class TIvTranslator;
class TParamTreeview;

namespace Options2 {

class TMainForm : public QDialog
{
    Q_OBJECT
public:
    // programFolder: the folder of the settings file and the scratch file "temp.ini", with a
    // trailing "/"; empty means the folder of the running program (tests hand in their own).
    explicit TMainForm(QWidget *Owner = nullptr, std::string programFolder = {});
    ~TMainForm() override;

    // Components.
    TIvTextDictionary *Dict = nullptr;
    TIvTranslator *IvTranslator1 = nullptr;
    QPushButton *BOK = nullptr;
    QPushButton *BCancel = nullptr;
    TParamTreeview *Tree = nullptr;
    TGIFImage *Image1 = nullptr;
    TGIFImage *Image3 = nullptr;
    TGIFImage *Image2 = nullptr;
    TGIFImage *Image4 = nullptr;
    TGIFImage *Image5 = nullptr;
    QFrame *Bevel1 = nullptr;
    QFontDialog *Fonts = nullptr;
    QPushButton *Button1 = nullptr;

    // Event handlers.
    void FormShow(QObject *Sender);
    void FormClose(QObject *Sender);
    void BuildSettingsTree();
    void TreeParamPopup(QObject *Sender, QTreeWidgetItem *ANode, const QString &href, QStringList &values,
                        bool &DoPopup);
    void TreeParamChanged(QObject *Sender, QTreeWidgetItem *ANode, const QString &href,
                          const QString &oldvalue, const QString &newvalue);
    void TreeParamClick(QObject *Sender, QTreeWidgetItem *ANode, const QString &href, QString &value);
    void Image1Click(QObject *Sender);
    void BOKClick(QObject *Sender);
    void BCancelClick(QObject *Sender);
    void Button1Click(QObject *Sender);

    // The shared settings file (SettingsFile.cpp).
    bool SaveSettings(TIniFile &file);
    void LoadSettings(TIniFile &file);

    // What the tests look at.
    const std::string &LanguageCode() const { return FLanguageCode; }
    QTreeWidgetItem *FontNode() const { return FFontNode; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // The operations in use, one bit each of "Tehted": addition, subtraction, multiplication,
    // division.
    static constexpr const char *Operations[] = {"M2", "M3", "M4", "M5"};

    void createComponents();
    TGIFImage *makeFlag(const char *name, const char *code, int tag, int left, bool visible);
    QPushButton *makeButton(const char *name, const char *caption, int left, int top);
    std::string ProgramFolder() const;
    void UseQtTexts();
    QString FontNodeText(const QString &label, const QString &face) const;
    bool Matches(const QString &value, const char *text) const;
    int ParameterNumber(const char *href) const;
    void FailCheck(const QString &href, const QString &oldvalue, const char *message);
    // A value across a change of interface language: the list entry it matches (Estonian), or
    // its own text where it matches none.
    struct CarriedValue
    {
        const char *entry = nullptr;
        QString text;
    };
    QHash<QString, CarriedValue> CarryValues() const;
    void RestoreValues(const QHash<QString, CarriedValue> &values);
    // A text parameter filled from the file's bytes gives those very bytes back while the tree
    // still shows what they showed as: a byte the code page leaves undefined survives.
    void SetTextParameter(const char *href, const std::string &bytes);
    std::string TextParameter(const char *href) const;

    std::string FLanguageCode;
    QTreeWidgetItem *FFontNode = nullptr;
    std::unique_ptr<TIniFile> FIniFile;
    struct FilledText
    {
        std::string bytes;
        QString shown;
    };
    QHash<QString, FilledText> filledTexts_;
    std::string programFolder_;
    // Once closed, the dialog takes no more input: a second press queued behind the first finds
    // nothing to act on.
    bool closed_ = false;
    QPointer<QWidget> pressedFlag_;
    std::unique_ptr<QTranslator> qtTexts_;
};

} // namespace Options2
