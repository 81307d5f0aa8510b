#pragma once
// A grid of 8-bit text cells with one fixed title row, read from and written to delimited text
// files. Row 0 is the title row, shown as the column headers and never scrolled; rows 1 ..
// RowCount() - 1 are the rows below it. Cells hold bytes, shown in the grid's code page; the grid
// never converts them. The user selects whole rows and cannot edit cells in place.
#include "CodePage.h"
#include "WidgetsExport.h"

#include <QTableView>
#include <string>

class TUVILA_WIDGETS_EXPORT TAdvStringGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TAdvStringGrid(QWidget *parent = nullptr, int colCount = 2);
    ~TAdvStringGrid() override;

    char Delimiter = ';';
    // SaveToCSV writes hidden columns too only when this is set.
    bool SaveHiddenCells = false; // the further fields of long lines too

    // Replaces every row, the title row included, with the file's lines. A line with more fields
    // than the grid has columns keeps the further ones in its row, unseen, for SaveHiddenCells.
    // Raises Exception "Cannot open file <path>" when the file cannot be read, is no regular file
    // (a FIFO would wait for a writer) or ends inside a quoted field, and then leaves the grid as
    // it was.
    void LoadFromCSV(const std::string &path);
    // Replaces the file whole, or leaves it as it was and raises Exception "Cannot Create file
    // <path>". In a folder that takes no new file, a writable file is rewritten in place.
    void SaveToCSV(const std::string &path) const;
    // What SaveToCSV writes.
    std::string CSVText() const;
    // Writes a text made by CSVText as SaveToCSV does, for a caller that already holds it.
    static void SaveCSVText(const std::string &path, const std::string &text);
    // Tells whether a file still holds what LoadFromCSV read: a digest of the bytes the last
    // load read, and one of the file's bytes now (empty when it cannot be read).
    const QByteArray &LoadedDigest() const { return loadedDigest_; }
    static QByteArray FileDigest(const std::string &path);
    // Back to the title row alone, all titles empty.
    void Clear();

    void HideColumn(int col);
    bool IsHiddenColumn(int col) const;

    void AddRow();
    void RemoveRows(int row, int count);
    // Makes `row` the current row and selects `count` whole rows from it.
    void SelectRows(int row, int count);

    const std::string &Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string &text);

    // The current row, or 0 when there is no row below the title row.
    int Row() const;
    int RowCount() const;
    int ColCount() const;
    // The row shown first below the title row.
    int TopRow() const;
    void SetTopRow(int row);
    // Rows below the title row that fit whole into the grid's height.
    int VisibleRowCount() const;

    void SetCodePage(CodePage page);
    CodePage GridCodePage() const;

signals:
    // The user made another cell current (programmatic selection does not report).
    void selectCell(int col, int row);
    void clickCell(int row, int col);
    void topLeftChanged();

private:
    void selectCurrent(int row, int count);

    class Model;
    Model *model_;
    bool selecting_ = false;
    QByteArray loadedDigest_;
};
