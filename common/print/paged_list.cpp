/*
 * Lays a list out block by block. PagedListRowCount sizes the table; BuildPagedList then walks the
 * data rows once. At each block's first row it writes that block's titles and headings, then the
 * row itself and any merge of an equal-key run, and after the block's last row the footer.
 */
#include "common/print/paged_list.h"

int PagedListRowCount(const PagedList& list, int dataRows)
{
    const int p = list.rowsPerBlock;
    const int frame = int(list.titles.size()) + 2;   // titles, headings, footer
    // Each full block takes p + frame rows and a short last block its remainder plus the frame:
    // with p = 30, one title and 65 rows, 2 × 33 + (5 + 3) = 74.
    return (p + frame) * (dataRows / p) + (dataRows % p ? dataRows % p + frame : 0);
}

void BuildPagedList(PrintTable& t, const PagedList& list)
{
    const int n = int(list.rows.size());
    const int p = list.rowsPerBlock;
    const int titleRows = int(list.titles.size());
    const int blockRows = p + titleRows + 2;
    // The block of the last data row, passed to rowHeight as inLastBlock.
    const int lastBlock = n > 0 ? (n - 1) / p : 0;
    const int span = list.span;
    t.Reset();
    t.SetRowCount(PagedListRowCount(list, n));
    t.SetColumnCount(int(list.columns.size()));
    for (int c = 0; c < list.columns.size(); ++c)
        t.SetColumnWidth(c + 1, 1, list.columns[c].width);

    const auto key = [&](int i) { return list.runKeys.value(i); };
    int runStart = 0;   // first table row of the current run in this block

    for (int i = 1; i <= n; ++i) {
        const int block = (i - 1) / p;
        const int k = i - p * block;   // data row within the block, 1..p
        const int base = block * blockRows;
        if (k == 1) {
            for (int r = 0; r < titleRows; ++r) {
                const PagedListTitle& title = list.titles[r];
                const int row = base + r + 1;
                t.Merge(row, 1, 1, span);
                t.SetCellText(row, 1, title.text);
                t.SetRowHeight(row, 1, title.height);
                t.SetFontName(row, 1, 1, span, list.titleFont);
                t.SetFontSize(row, 1, 1, span, title.fontSize);
                t.SetAlignment(row, 1, 1, span, title.align);
            }
            const int head = base + titleRows + 1;
            for (int c = 0; c < list.columns.size(); ++c)
                t.SetCellText(head, c + 1, list.columns[c].heading);
            t.SetRowHeight(head, 1, list.headingHeight);
            t.SetBold(head, 1, 1, span, 1);
            t.SetAlignment(head, 1, 1, span, kAlignCentre);
            t.SetBorders(head, 1, 1, span, kBorderAll);
        }

        const QStringList& texts = list.rows[i - 1];
        // With p = 30 and two titles, blocks are 34 rows long, so block 1 starts at base 34 and
        // its k = 1 row is table row 38.
        const int r = base + titleRows + 1 + k;
        for (int c = 0; c < list.columns.size(); ++c) {
            t.SetCellText(r, c + 1, texts.value(c));
            t.SetAlignment(r, c + 1, 1, 1, list.columns[c].align);
        }
        t.SetRowHeight(r, 1, list.rowHeight ? list.rowHeight(k, block == lastBlock) : 92);
        t.SetFontSize(r, 1, 1, k == 1 ? list.firstRowFontColumns : list.dataFontColumns, list.dataFontSize);
        if (list.boldColumn > 0)
            t.SetBold(r, list.boldColumn, 1, 1, 1);
        t.SetBorders(r, 1, 1, span, kBorderAll);

        if (!list.mergedColumns.isEmpty()) {
            // A run restarts at each block's first row, so no merge crosses a page; testing k == 1
            // first keeps key from looking before the first row.
            if (k == 1 || key(i - 1) != key(i - 2))
                runStart = r;
            // A run ends at the block's end, the list's end or a key change; a one-row run is not
            // merged.
            const bool runEnds = k == p || i == n || key(i - 1) != key(i);
            if (runEnds && r > runStart)
                for (int c : list.mergedColumns)
                    t.Merge(runStart, c, r - runStart + 1, 1);
        }

        // The footer takes the row after the block's last data row, a short last block included.
        if (k == p || i == n) {
            t.Merge(r + 1, 1, 1, span);
            t.SetCellText(r + 1, 1, list.footer);
            t.SetRowHeight(r + 1, 1, list.footerHeight);
        }
    }
    if (list.borderWholeTable)
        t.SetBorders(1, 1, t.RowCount(), span, kBorderAll);
}
