#include "Dictionary.h"

#include "CodePage.h"
#include "Paths.h"
#include "RegularFile.h"
#include "SettingsTexts.h"
#include "TAdvStringGrid.h"
#include "TEdit.h"
#include "TFormSize.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr int DesignWidth = 520;
constexpr int DesignHeight = 626;
constexpr int PanelHeight = 79;

// Asked when the file changed after it was read: Yes writes over it, No closes without saving,
// Cancel goes on editing, but closes without saving when the program is ending.
const char *const ChangedMeanwhile =
    N_("Sõnastikku on pärast avamist muudetud. Kirjutada üle? (Ei: sulge salvestamata, Katkesta: jätka)");
// The answer taken for the question above when nobody is there to give one.
constexpr int Cancelled = 2;
// Asked after the error of a failed write: Yes (the default button) goes on editing, No closes
// without saving.
const char *const GoOnEditing =
    N_("Sõnastikku ei saanud salvestada. Kas jätkata muutmist? (Ei: sulge salvestamata)");

QPushButton *button(QWidget *panel, const char *name, const char *caption, int left)
{
    auto *b = new QPushButton(Tr(caption), panel);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 40, 79, 25);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

TEdit *edit(QWidget *panel, const char *name, int left)
{
    auto *box = new TEdit(panel);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(left, 8, 237, 21);
    return box;
}

TAdvStringGrid *grid(QWidget *form, const char *name)
{
    auto *g = new TAdvStringGrid(form, 2);
    g->setObjectName(QLatin1String(name));
    return g;
}

// Only the grid's own column is shown; the others are copies it carries.
void showOnlyColumn(TAdvStringGrid *g, int shown)
{
    for (int col = 0; col < g->ColCount(); ++col) {
        if (col != shown)
            g->HideColumn(col);
    }
}

bool titledCyrillic(const TAdvStringGrid *g, int col)
{
    return g->Cells(col, 0).find("CYR") != std::string::npos;
}

// The dictionary's name comes from the settings file; it may name a file of the program folder
// and nothing else.
bool isFileName(const std::string &name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool somethingAt(const std::string &path)
{
    struct stat info;
    return ::lstat(NativeFileName(path).c_str(), &info) == 0;
}

// Both grids read the file; should it change between their reads, they read it again.
void loadBoth(TAdvStringGrid *first, TAdvStringGrid *second, const std::string &path)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        first->LoadFromCSV(path);
        second->LoadFromCSV(path);
        if (first->LoadedDigest() == second->LoadedDigest())
            return;
    }
    throw Exception("Cannot open file " + ToAnsi(QtFileName(path)));
}

} // namespace

TFDict::TFDict(QWidget *owner, std::string programFolder) : QDialog(owner), appDir_(std::move(programFolder))
{
    createComponents();
}

// What is still unwritten then was let go by the user.
TFDict::~TFDict()
{
    TerminationSignals::SetChangesPending(false);
}

void TFDict::createComponents()
{
    setObjectName(QStringLiteral("FDict"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(Tr("Sõnastik"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(DesignWidth, DesignHeight);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Grid = grid(this, "Grid");
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BSave = button(Panel1, "BSave", N_("&Salvesta"), 336);
    BSave->setDefault(true); // Enter saves the pair being typed
    BCancel = button(Panel1, "BCancel", N_("&Katkesta"), 424);
    FS = new TFormSize(this);
    FS->SaveName = ".\\FORM.INI";
    FS->SaveKey = "FDict";
    Grid2 = grid(this, "Grid2");
    Edit1 = edit(Panel1, "Edit1", 4);
    Edit2 = edit(Panel1, "Edit2", 256);
    BDelete = button(Panel1, "BDelete", N_("&Kustuta"), 248);
    BUus = button(Panel1, "BUus", N_("&Uus"), 160);
    BSave->setEnabled(false);
    BCancel->setEnabled(false);
    setTabOrder(Edit1, Edit2);

    connect(Grid, &TAdvStringGrid::selectCell, this, &TFDict::GridSelectCell);
    connect(Grid, &TAdvStringGrid::clickCell, this, &TFDict::GridClickCell);
    connect(Grid, &TAdvStringGrid::topLeftChanged, this, &TFDict::GridTopLeftChanged);
    connect(Grid2, &TAdvStringGrid::selectCell, this, &TFDict::Grid2SelectCell);
    connect(Grid2, &TAdvStringGrid::clickCell, this, &TFDict::Grid2ClickCell);
    connect(Grid2, &TAdvStringGrid::topLeftChanged, this, &TFDict::Grid2TopLeftChanged);
    for (TEdit *box : {Edit1, Edit2}) {
        connect(box, &TEdit::entered, this, &TFDict::Edit1Enter);
        connect(box, &TEdit::exited, this, &TFDict::Edit1Exit);
        connect(box, &QLineEdit::textEdited, this, &TFDict::Edit1Change);
    }
    connect(BUus, &QPushButton::clicked, this, &TFDict::BUusClick);
    connect(BSave, &QPushButton::clicked, this, &TFDict::BSaveClick);
    connect(BCancel, &QPushButton::clicked, this, &TFDict::BCancelClick);
    connect(BDelete, &QPushButton::clicked, this, &TFDict::BDeleteClick);
    FormResize();
}

int TFDict::ShowModal()
{
    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    return exec();
}

std::string TFDict::DictPath() const
{
    return appDir_ + FDictName + ".csv";
}

// ---- Opening ---------------------------------------------------------------------------------

void TFDict::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFDict::FormShow()
{
    loadDictionary();
    showOnlyColumn(Grid, 0);
    showOnlyColumn(Grid2, 1);
    FS->LoadFormSettings();
    useCyrillicWhereTitled();
    FormResize();
    // The edit boxes show the current pair from the start, so typing into them never
    // overwrites a pair the user cannot see.
    fillEdits(Grid->Row());
    Grid->setFocus();
}

// A file that cannot be read is reported and the editor opens on empty grids; the steps of
// opening go on, so the window still takes its place and shape. Where there was no file at all,
// the pairs the user enters make a new one; anything else that could not be read stays as it is,
// so the editor takes no pairs that it could not keep.
void TFDict::loadDictionary()
{
    const std::string path = DictPath();
    Grid->Delimiter = ';';
    Grid2->Delimiter = ';';
    Grid2->SaveHiddenCells = true;
    try {
        if (!isFileName(FDictName))
            throw Exception("Cannot open file " + path);
        loadBoth(Grid, Grid2, path);
        readDigest_ = Grid2->LoadedDigest();
    } catch (...) {
        Grid->Clear();
        Grid2->Clear();
        mayWrite_ = isFileName(FDictName) && !somethingAt(path);
        ShowCurrentException();
    }
    readText_ = Grid2->CSVText();
    if (!mayWrite_)
        refuseEditing();
}

void TFDict::refuseEditing()
{
    BUus->setEnabled(false);
    BDelete->setEnabled(false);
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
}

void TFDict::useCyrillicWhereTitled()
{
    if (titledCyrillic(Grid, 0)) {
        Grid->SetCodePage(CodePage::Cyrillic1251);
        Edit1->SetCodePage(CodePage::Cyrillic1251);
    }
    if (titledCyrillic(Grid2, 1)) {
        Grid2->SetCodePage(CodePage::Cyrillic1251);
        Edit2->SetCodePage(CodePage::Cyrillic1251);
    }
}

// ---- Layout ----------------------------------------------------------------------------------

void TFDict::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// The grids share the width from the window's outer width; the buttons keep their distance
// from the right edge.
void TFDict::FormResize()
{
    const int outerWidth = frameGeometry().width();
    const int gridHeight = std::max(height() - PanelHeight, 0);
    Panel1->setGeometry(0, gridHeight, width(), PanelHeight);
    Grid->setGeometry(0, 0, outerWidth / 2 - 4, gridHeight);
    Grid2->setGeometry(Grid->width(), 0, std::max(width() - Grid->width(), 0), gridHeight);
    Edit1->setGeometry(Grid->x() + 2, Edit1->y(), Grid->width() - 5, Edit1->height());
    Edit2->setGeometry(Grid2->x() + 2, Edit2->y(), Grid2->width() - 5, Edit2->height());
    const int shift = width() - DesignWidth;
    BUus->move(160 + shift, BUus->y());
    BDelete->move(248 + shift, BDelete->y());
    BSave->move(336 + shift, BSave->y());
    BCancel->move(424 + shift, BCancel->y());
}

// ---- The grids in step -----------------------------------------------------------------------

void TFDict::GridSelectCell(int, int row)
{
    Grid2->SelectRows(row, 1);
    fillEdits(row);
}

void TFDict::Grid2SelectCell(int, int row)
{
    Grid->SelectRows(row, 1);
    fillEdits(row);
}

void TFDict::GridClickCell(int row, int)
{
    Grid2->SelectRows(row, 1);
}

void TFDict::Grid2ClickCell(int row, int)
{
    Grid->SelectRows(row, 1);
}

void TFDict::GridTopLeftChanged()
{
    if (Grid2->TopRow() != Grid->TopRow())
        Grid2->SetTopRow(Grid->TopRow());
}

void TFDict::Grid2TopLeftChanged()
{
    if (Grid->TopRow() != Grid2->TopRow())
        Grid->SetTopRow(Grid2->TopRow());
}

void TFDict::fillEdits(int row)
{
    Edit1->SetText(row >= 1 ? Grid->Cells(0, row) : std::string());
    Edit2->SetText(row >= 1 ? Grid2->Cells(1, row) : std::string());
}

// ---- Editing a pair --------------------------------------------------------------------------

void TFDict::Edit1Enter()
{
    FEditing = true;
}

void TFDict::Edit1Exit()
{
    FEditing = false;
}

// Only typing counts: the edit boxes report no change the program makes. With no pair to
// write into and none being added there is nothing to save.
void TFDict::Edit1Change()
{
    if (!FEditing || (!FAdding && Grid->Row() < 1))
        return;
    BSave->setEnabled(true);
    BCancel->setEnabled(true);
}

void TFDict::setBrowsing()
{
    BSave->setEnabled(false);
    BCancel->setEnabled(false);
    BUus->setEnabled(true);
    BDelete->setEnabled(true);
    FAdding = false;
}

void TFDict::BUusClick()
{
    Grid->AddRow();
    Grid2->AddRow();
    markChanged(); // closing writes the new row even when it stays empty
    const int last = Grid->RowCount() - 1;
    Grid->SelectRows(last, 1);
    Grid2->SelectRows(last, 1);
    fillEdits(last);
    for (TAdvStringGrid *g : {Grid, Grid2})
        g->SetTopRow(std::max(g->RowCount() - g->VisibleRowCount(), 1));
    Edit1->setFocus();
    BSave->setEnabled(true);
    BCancel->setEnabled(true);
    FAdding = true;
    BUus->setEnabled(false);
    BDelete->setEnabled(false);
}

void TFDict::BSaveClick()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
        ShowErrorBox(ToAnsi(Tr("Palun täitke mõlemad väljad")));
        return;
    }
    const int row = Grid->Row();
    if (row < 1)
        return;
    Grid->SetCells(0, row, Edit1->Text());
    Grid2->SetCells(1, row, Edit2->Text());
    markChanged();
    setBrowsing();
    Grid2->viewport()->update();
}

// The edit boxes show the current pair again afterwards, also when a new row was dropped.
void TFDict::BCancelClick()
{
    if (FAdding) {
        const int last = Grid->RowCount() - 1;
        Grid->RemoveRows(last, 1);
        Grid2->RemoveRows(last, 1);
    }
    fillEdits(Grid->Row());
    setBrowsing();
}

// The edit boxes then show the pair that took the deleted one's place.
void TFDict::BDeleteClick()
{
    const int row = Grid->Row();
    if (row < 1)
        return;
    if (MsgBox(1, ToAnsi(Tr("Kas soovite rida kustutada"))) != 6)
        return;
    Grid->RemoveRows(row, 1);
    Grid2->RemoveRows(row, 1);
    markChanged();
    fillEdits(Grid->Row());
}

// Not undone by "Katkesta": a change that came to nothing is found out when closing compares.
void TFDict::markChanged()
{
    TerminationSignals::SetChangesPending(true);
}

// ---- Keys ------------------------------------------------------------------------------------

// Escape presses "Katkesta" when it can be pressed; it never closes the window.
void TFDict::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (BCancel->isEnabled())
            BCancel->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Every way out of the dialog goes through closing, which writes the dictionary.
void TFDict::reject()
{
    if (closing_)
        QDialog::reject();
    else
        close();
}

// ---- Closing ---------------------------------------------------------------------------------

void TFDict::closeEvent(QCloseEvent *event)
{
    if (closing_) {
        event->accept();
        return;
    }
    bool mayClose = true;
    bool failed = false;
    try {
        mayClose = FormClose();
    } catch (...) {
        ShowCurrentException();
        failed = true;
    }
    // A file that cannot be written holds nobody: after the error the user chooses.
    if (failed)
        mayClose = MsgBox(1, ToAnsi(Tr(GoOnEditing))) == 7;
    if (!mayClose) {
        event->ignore();
        return;
    }
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

// The placement first, as the system has always stored it; nothing more once the program's end
// has written the pairs.
bool TFDict::FormClose()
{
    FS->SaveFormSettings();
    return writtenOnEnding_ || writeChanges();
}

// A close without a change writes nothing, so it neither touches a file it cannot write nor
// undoes what another program wrote meanwhile. Such a change is never overwritten unasked; when
// the program is ending nobody is asked and the other program's file stays.
bool TFDict::writeChanges()
{
    if (!mayWrite_)
        return true;
    const std::string path = DictPath();
    std::string text;
    bool changedMeanwhile = false;
    {
        const TerminationSignals::Writing writing;
        text = currentText();
        if (text == readText_) {
            TerminationSignals::SetChangesPending(false);
            return true;
        }
        changedMeanwhile = TAdvStringGrid::FileDigest(path) != readDigest_;
    }
    if (changedMeanwhile) {
        switch (ProgramEnding ? Cancelled : MsgBox(0, ToAnsi(Tr(ChangedMeanwhile)))) {
        case 6:
            break;
        case 7:
            TerminationSignals::SetChangesPending(false);
            return true;
        default:
            TerminationSignals::SetChangesPending(!ProgramEnding);
            if (ProgramEnding)
                reportLost(path + " was changed by another program meanwhile and is kept");
            return ProgramEnding;
        }
    }
    const TerminationSignals::Writing writing;
    TAdvStringGrid::SaveCSVText(path, text);
    readText_ = text;
    readDigest_ = TAdvStringGrid::FileDigest(path);
    TerminationSignals::SetChangesPending(false);
    return true;
}

// Grid2 takes the Estonian column too, so that it holds both.
std::string TFDict::currentText()
{
    for (int row = 0; row < Grid->RowCount(); ++row)
        Grid2->SetCells(0, row, Grid->Cells(0, row));
    return Grid2->CSVText();
}

void TFDict::WriteOpenEditorsBeforeEnding()
{
    ProgramEnding = true;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *editor = qobject_cast<TFDict *>(window); editor && editor->isVisible())
            editor->writeBeforeEnding();
    }
}

void TFDict::writeBeforeEnding()
{
    if (writtenOnEnding_)
        return;
    writtenOnEnding_ = true;
    try {
        writeChanges();
    } catch (const std::exception &e) {
        reportLost(e.what());
    }
}

// Nobody may be there to read a box, and it would wait for the display. Once: a question that
// was open when the program's end wrote the pairs comes back with the same answer.
void TFDict::reportLost(const std::string &reason)
{
    if (ChangesLost)
        return;
    std::fprintf(stderr, "%s; the dictionary's changes are lost\n",
                 FromAnsi(reason).toLocal8Bit().constData());
    ChangesLost = true;
}
