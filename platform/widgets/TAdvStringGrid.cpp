/*
 * Holds a table of byte-string cells in a private table model and shows it through a table view,
 * serving stored row 0 as the horizontal header and shifting the other rows up by one, so grid row
 * n is view row n - 1. LoadFromCSV reads a whole file, keeps a SHA-256 digest of its bytes, parses
 * it and resets the model; CSVText and SaveToCSV write the rows back, dropping hidden columns
 * unless SaveHiddenCells is set. Selection made by the code goes through selectCurrent, and model
 * resets and removals are wrapped the same way, with selecting_ set so the currentChanged handler
 * does not emit selectCell. Cell bytes become text only in data and headerData, in the model's
 * code page.
 */
#include "TAdvStringGrid.h"

#include "CsvFile.h"
#include "Exceptions.h"
#include "FileSave.h"
#include "Paths.h"
#include "RegularFile.h"

#include <QAbstractTableModel>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <set>

namespace {

// Every row and the title header get this fixed height, and VisibleRowCount divides the viewport
// height by it, so those places must agree.
constexpr int RowHeight = 28;

// Error texts name the file as the user knows it, in the system's code page.
std::string shownPath(const std::string &path)
{
    return ToAnsi(QtFileName(path));
}

// Both the digest kept at load and FileDigest come from here, so equal bytes give equal digests.
QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

// The cells, row 0 being the title row. The view sees the rows below it as its rows and the
// title row as its column headers, so the title row stays in place whatever the view scrolls.
class TAdvStringGrid::Model : public QAbstractTableModel
{
public:
    // colCount is raised to at least 1 and the rows start as one empty title row, so rows_ is
    // never empty and rowCount never drops below 0.
    explicit Model(int colCount) : colCount_(std::max(colCount, 1)) { rows_.assign(1, CsvRow(colCount_)); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The title row is no view row: 5 stored rows give 4 view rows. The table is flat, so any
        // child index gets 0.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size()) - 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : colCount_;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // View row r is stored row r + 1; the stored bytes stay as they are, only their display is
        // converted.
        return AnsiToUnicode(cell(index.column(), index.row() + 1), page_);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= colCount_)
            return {};
        return AnsiToUnicode(cell(section, 0), page_);
    }

    // Takes the column first, then the stored row (0 is the title row); out-of-range coordinates
    // return a function-local static empty string, so a reference is always returned.
    const std::string &cell(int col, int row) const
    {
        static const std::string none;
        if (row < 0 || row >= static_cast<int>(rows_.size()) || col < 0 || col >= colCount_)
            return none;
        return rows_[row][col];
    }

    void setCell(int col, int row, const std::string &text)
    {
        // Writes outside the grid are dropped; they never grow it.
        if (row < 0 || row >= static_cast<int>(rows_.size()) || col < 0 || col >= colCount_)
            return;
        rows_[row][col] = text;
        // A title change is reported as header data, any other row as the single cell at view row
        // row - 1.
        if (row == 0) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            const QModelIndex at = index(row - 1, col);
            emit dataChanged(at, at);
        }
    }

    // A row shorter than the grid gets empty cells; a longer one keeps its further fields
    // beyond the grid's columns, so one wide line widens no other row.
    void setRows(CsvRows rows)
    {
        beginResetModel();
        // An empty list still gets a title row, which keeps rows_ non-empty; Clear relies on this.
        if (rows.empty())
            rows.emplace_back();
        for (CsvRow &row : rows) {
            if (static_cast<int>(row.size()) < colCount_)
                row.resize(colCount_);
        }
        rows_ = std::move(rows);
        endResetModel();
    }

    const CsvRows &rows() const { return rows_; }

    void appendRow()
    {
        // rowCount leaves out the title row, so it is the view index of the row about to be
        // appended: 3 stored rows give view row 2, stored as row 3.
        const int row = rowCount();
        beginInsertRows({}, row, row);
        rows_.emplace_back(colCount_);
        endInsertRows();
    }

    // Grid rows `first` .. `last`, never the title row.
    void removeGridRows(int first, int last)
    {
        // Grid rows sit one view row lower, and erase takes a half-open range, hence last + 1:
        // first 2, last 3 removes view rows 1 and 2 and stored rows 2 and 3. Callers must pass 1
        // <= first <= last < rows_.size().
        beginRemoveRows({}, first - 1, last - 1);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
    }

    void setPage(CodePage page)
    {
        page_ = page;
        // A new page changes how every cell reads, so all headers and cells are reported;
        // dataChanged is skipped with no view rows, where index(0, 0) would be invalid.
        emit headerDataChanged(Qt::Horizontal, 0, colCount_ - 1);
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, colCount_ - 1));
    }
    CodePage page() const { return page_; }

private:
    int colCount_;
    CsvRows rows_;
    CodePage page_ = CodePage::Baltic1257;
};

TAdvStringGrid::TAdvStringGrid(QWidget *parent, int colCount)
    : QTableView(parent), model_(new Model(colCount))
{
    // Parented to the view, the model is deleted with it, which is why the destructor can be
    // defaulted.
    model_->setParent(this);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFont(QFont(QStringLiteral("Verdana"), 9));
    setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));

    verticalHeader()->hide();
    // Fixed sections keep every row RowHeight tall, which VisibleRowCount and the per-item
    // scrolling count on.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);

    QHeaderView *titles = horizontalHeader();
    QFont titleFont(QStringLiteral("MS Sans Serif"), 8);
    titleFont.setBold(true);
    titles->setFont(titleFont);
    titles->setFixedHeight(RowHeight);
    titles->setSectionResizeMode(QHeaderView::Stretch);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(false);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // Only changes the user makes reach selectCell; the view row is turned back into a grid
        // row by adding one.
        if (!selecting_ && current.isValid())
            emit selectCell(current.column(), current.row() + 1);
    });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { emit clickCell(index.row() + 1, index.column()); });
    // With ScrollPerItem the bar's value is the first shown view row, so any change moves the
    // top-left cell; TopRow reads it the same way.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit topLeftChanged(); });
}

TAdvStringGrid::~TAdvStringGrid() = default;

void TAdvStringGrid::LoadFromCSV(const std::string &path)
{
    QFile file;
    // Opening, reading and parsing failures all raise the same message, each before the model is
    // touched, so the grid keeps its old rows.
    if (!OpenRegularFile(file, NativeFileName(path)))
        throw Exception("Cannot open file " + shownPath(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception("Cannot open file " + shownPath(path));
    // The digest covers the raw bytes as read, so FileDigest of an unchanged file returns the same
    // value.
    loadedDigest_ = digest(bytes);
    CsvRows rows;
    try {
        rows = ParseCsv(bytes.toStdString(), Delimiter);
    } catch (const std::exception &) {
        throw Exception("Cannot open file " + shownPath(path));
    }

    // A reset forgets which columns were hidden.
    std::set<int> hidden;
    for (int col = 0; col < ColCount(); ++col) {
        if (isColumnHidden(col))
            hidden.insert(col);
    }
    // The reset moves the view's current index; selecting_ keeps that from being reported as the
    // user's choice.
    selecting_ = true;
    model_->setRows(std::move(rows));
    selecting_ = false;
    for (int col : hidden)
        setColumnHidden(col, true);
    // When at least one row lies below the title row, grid row 1 becomes current.
    if (RowCount() > 1)
        selectCurrent(1, 1);
}

std::string TAdvStringGrid::CSVText() const
{
    // Every stored field goes out here, hidden columns and the further fields of long lines alike.
    if (SaveHiddenCells)
        return FormatCsv(model_->rows(), Delimiter);
    // Each row keeps only its visible fields among the first ColCount; setRows and appendRow give
    // every row at least ColCount fields, so row[col] stays in range.
    CsvRows shown;
    for (const CsvRow &row : model_->rows()) {
        CsvRow &out = shown.emplace_back();
        for (int col = 0; col < ColCount(); ++col) {
            if (!isColumnHidden(col))
                out.push_back(row[col]);
        }
    }
    return FormatCsv(shown, Delimiter);
}

QByteArray TAdvStringGrid::FileDigest(const std::string &path)
{
    QFile file;
    if (!OpenRegularFile(file, NativeFileName(path)))
        return {};
    const QByteArray bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? digest(bytes) : QByteArray();
}

// The new text goes to a file of its own that then takes the old one's name, so a failed write
// leaves the old file whole. Only where the folder refuses that new file is the file rewritten
// in place. A file the user has made read-only is left alone.
void TAdvStringGrid::SaveToCSV(const std::string &path) const
{
    SaveCSVText(path, CSVText());
}

void TAdvStringGrid::SaveCSVText(const std::string &path, const std::string &text)
{
    // Any false result from SaveFile becomes this one exception, whatever step failed.
    if (!SaveFile(NativeFileName(path), text))
        throw Exception("Cannot Create file " + shownPath(path));
}

void TAdvStringGrid::Clear()
{
    selecting_ = true;
    // Leaves one empty title row of ColCount cells and no current row, so Row then returns 0.
    model_->setRows({});
    selecting_ = false;
}

void TAdvStringGrid::HideColumn(int col)
{
    setColumnHidden(col, true);
    const QModelIndex current = currentIndex();
    // The current index sat in the hidden column, so the row is selected again, which moves the
    // index to the first visible column.
    if (current.isValid() && current.column() == col)
        selectCurrent(current.row() + 1, 1);
}

bool TAdvStringGrid::IsHiddenColumn(int col) const
{
    return isColumnHidden(col);
}

void TAdvStringGrid::AddRow()
{
    model_->appendRow();
}

void TAdvStringGrid::RemoveRows(int row, int count)
{
    // The range is cut at the last grid row and an empty or title-row start does nothing: RowCount
    // 5, row 3, count 10 gives last = min(13, 5) - 1 = 4.
    const int last = std::min(row + count, RowCount()) - 1;
    if (row < 1 || last < row)
        return;
    // The current row is read before removal changes it. With current 4, row 3 and rows 3..4
    // removed from 5, RowCount becomes 3 and min(3, 2) makes row 2 current.
    const int current = Row();
    selecting_ = true;
    model_->removeGridRows(row, last);
    selecting_ = false;
    // The row that took the removed rows' place becomes current, or the new last row.
    if (RowCount() > 1)
        selectCurrent(std::min(current >= row ? row : current, RowCount() - 1), 1);
}

void TAdvStringGrid::SelectRows(int row, int count)
{
    // Rows outside 1 .. RowCount() - 1 are ignored, and a count below 1 counts as 1.
    if (row >= 1 && row < RowCount())
        selectCurrent(row, std::max(count, 1));
}

void TAdvStringGrid::selectCurrent(int row, int count)
{
    int col = 0;
    // The current index goes to the first visible column, or to the last column when all are
    // hidden.
    while (col < ColCount() - 1 && isColumnHidden(col))
        ++col;
    selecting_ = true;
    selectionModel()->setCurrentIndex(model_->index(row - 1, col),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Further rows up to row + count - 1, cut at the last grid row, join the selection: row 2,
    // count 3, RowCount 10 give last 4, view rows 1 .. 3. The Rows flag takes whole rows, so
    // column 0 suffices even when hidden.
    const int last = std::min(row + count, RowCount()) - 1;
    if (last > row)
        selectionModel()->select(QItemSelection(model_->index(row - 1, 0), model_->index(last - 1, 0)),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selecting_ = false;
}

const std::string &TAdvStringGrid::Cells(int col, int row) const
{
    // Grid rows are stored rows as they stand, title row 0, with no shift.
    return model_->cell(col, row);
}

void TAdvStringGrid::SetCells(int col, int row, const std::string &text)
{
    model_->setCell(col, row, text);
}

int TAdvStringGrid::Row() const
{
    const QModelIndex current = currentIndex();
    // The view row plus one, or 0 when nothing is current.
    return current.isValid() ? current.row() + 1 : 0;
}

int TAdvStringGrid::RowCount() const
{
    return model_->rowCount() + 1;
}

int TAdvStringGrid::ColCount() const
{
    return model_->columnCount();
}

int TAdvStringGrid::TopRow() const
{
    // The first shown view row plus one, in grid numbering.
    return verticalScrollBar()->value() + 1;
}

void TAdvStringGrid::SetTopRow(int row)
{
    // Rows added a moment ago may not have widened the scroll range yet.
    updateGeometries();
    // QScrollBar clamps the value to its range, so a row past the end scrolls only as far as the
    // bar allows.
    verticalScrollBar()->setValue(row - 1);
}

int TAdvStringGrid::VisibleRowCount() const
{
    // Integer division counts whole rows only: a 300-pixel viewport gives 300 / 28 = 10.
    return std::max(viewport()->height() / RowHeight, 0);
}

void TAdvStringGrid::SetCodePage(CodePage page)
{
    model_->setPage(page);
}

CodePage TAdvStringGrid::GridCodePage() const
{
    return model_->page();
}
