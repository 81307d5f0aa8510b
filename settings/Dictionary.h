#pragma once
// The word-pair dictionary editor. One dictionary is one ";"-separated file in the program folder:
// a title line, then one Estonian word and its foreign word per line. The editor shows the two
// columns in two grids side by side, kept row for row in step, and edits a pair in the two edit
// boxes under them. Closing the window writes the whole dictionary back when the user changed it;
// it asks first when another program has changed the file since it was read.
//
//     TFDict dict(owner);
//     dict.FDictName = name;   // e.g. "eesti-saksa": the file AppDir() + "eesti-saksa.csv"
//     dict.ShowModal();
#include "Application.h"
#include "MessageBoxes.h"

#include <QByteArray>
#include <QDialog>
#include <string>

class QFrame;
class QPushButton;
class TAdvStringGrid;
class TEdit;
class TFormSize;

class TFDict : public QDialog
{
    Q_OBJECT
public:
    // The dictionaries lie in the program folder, a path with a trailing "/".
    explicit TFDict(QWidget *owner = nullptr, std::string programFolder = AppDir());
    ~TFDict() override;

    // Components, in the order the window declares them.
    QFrame *Panel1;
    TAdvStringGrid *Grid; // the Estonian words: column 0
    QPushButton *BSave;
    QPushButton *BCancel;
    TFormSize *FS;
    TAdvStringGrid *Grid2; // the foreign words: column 1
    TEdit *Edit1;
    TEdit *Edit2;
    QPushButton *BDelete;
    QPushButton *BUus;

    // The dictionary's name, code page 1257; empty until the opener sets it before ShowModal.
    std::string FDictName;

    // Set when the program is ended from outside (a logout) and closes its windows itself: a
    // question that this close dismisses counts as the answer that loses nothing the user has not
    // confirmed, and the window closes, so that the question does not come again.
    static inline bool ProgramEnding = false;
    // Set when the program ends from outside and an open editor could not write its changes.
    static inline bool ChangesLost = false;

    // For a program ending from outside: every open editor writes its pairs as its close would,
    // before anything of the close waits for the display; it asks nothing and shows nothing. A
    // file changed meanwhile is kept. Changes not written, by a failed write or for such a file,
    // are said on stderr and set ChangesLost. The closes that follow write nothing more.
    static void WriteOpenEditorsBeforeEnding();

    // Shows the window modally, centred on the screen unless a stored placement applies, until
    // the user closes it by its close box.
    int ShowModal();

    // Handlers, in the order the window's life runs them.
    void FormShow();
    void FormResize();
    void GridSelectCell(int col, int row);
    void Grid2SelectCell(int col, int row);
    void GridClickCell(int row, int col);
    void Grid2ClickCell(int row, int col);
    void GridTopLeftChanged();
    void Grid2TopLeftChanged();
    void Edit1Enter();
    void Edit1Exit();
    void Edit1Change();
    void BUusClick();
    void BSaveClick();
    void BCancelClick();
    void BDeleteClick();
    // Stores the placement and writes the dictionary if it was changed. False when the user chose
    // to go on editing; raises when the file cannot be written.
    bool FormClose();

    // The program folder + FDictName + ".csv".
    std::string DictPath() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void createComponents();
    void loadDictionary();
    void useCyrillicWhereTitled();
    void fillEdits(int row);
    void setBrowsing();
    void refuseEditing();
    void markChanged();
    bool writeChanges();
    std::string currentText();
    void writeBeforeEnding();
    static void reportLost(const std::string &reason);

    std::string appDir_;
    bool FEditing = false; // an edit box has the focus
    bool FAdding = false;  // a row added with "Uus" is neither saved nor cancelled
    // False when something that could not be read lies in the file's place, or the name is no
    // file name: nothing may then be typed in, and nothing is written.
    bool mayWrite_ = true;
    std::string readText_;  // what closing would write for the dictionary as read
    QByteArray readDigest_; // of the file's bytes as read; empty when there was no file
    bool closing_ = false;
    bool writtenOnEnding_ = false;
};
