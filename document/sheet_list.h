#pragma once

// Inserting, deleting and reordering sheets. Insert and delete commit before and after (they are
// not offered for Undo); a reorder leaves Modified and SheetOrderChanged set, so Undo restores
// the former order.

#include "document/operation_services.h"
#include "document/sheet_thumbnails.h"

#include <QList>

namespace zv::doc {

class SheetList {
public:
    explicit SheetList(const OperationContext &ctx) : m_ctx(ctx), m_thumbnails(ctx) {}

    // A new sheet at the 1-based record position; the sheets from there on move one later.
    void InsertSheet(int position);
    // Deletes the sheet with its objects and every image row of both.
    void DeleteSheet(int sheetId);
    // sheetIds: the strip's entries in their new order; recNo: the current sheet's record
    // position afterwards.
    void ReorderSheets(const QList<int> &sheetIds, int recNo);

    // The position the strip's Add action passes: after the last sheet, or before it when it is
    // a left-only page, which stays last.
    int AddPosition();

private:
    OperationContext m_ctx;
    SheetThumbnails m_thumbnails;
};

} // namespace zv::doc
