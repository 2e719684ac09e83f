#pragma once

#include "editors/property_grid_model.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

class QTableWidget;

namespace zv::ed {

// The property grid: the rows of PropertyGridModel as a two-column table (name, value) with an
// editor per row kind, group rows that collapse, check boxes and colour swatches that open the
// colour picker. Every rule lives in the model; the frame shows it and hands it the edits.
class TFrame_Tabela : public QWidget {
    Q_OBJECT
public:
    using Callback = PropertyGridModel::Callback;

    explicit TFrame_Tabela(QWidget *parent = nullptr);

    void LoadGroupPictures(const QString &folder);
    // Throws as PropertyGridModel::BindPropertyTable does; the grid is then empty and disabled.
    void BindPropertyTable(db::Transaction &transaction, const QString &table, bool editable,
                           Qt::Alignment nameAlignment, Callback callback, bool notifyAll);
    void AddPropertyRow(const QString &name, const QString &stored, const QString &id, const QString &typ,
                        const QString &maska, const QString &vmin, const QString &vmax, const QString &symbol);
    void TranslatePropertyTable(const QString &fileName);
    void SetYesNoTexts(const QString &yes, const QString &no) { m_model.SetYesNoTexts(yes, no); }
    void ImportPropertyValues(const doc::TIniStrings &ini) { m_model.ImportPropertyValues(ini); }
    void ExportPropertyValues(doc::TIniStrings &ini, bool includeAll) const { m_model.ExportPropertyValues(ini, includeAll); }
    bool AllPropertiesValid() const { return m_model.AllPropertiesValid(); }
    void ClearGrid() { m_model.ClearGrid(); }
    // Opens the colour picker over the value cell of a colour row.
    void PickCellColor(int row);

    PropertyGridModel &model() { return m_model; }
    const PropertyGridModel &model() const { return m_model; }
    QTableWidget *grid() const { return SG1; }
    // Where a click must land to open the picker: the swatch button's rectangle in the viewport.
    QRect swatchRect(int row) const;
    static QColor disabledCellColor() { return QColor(238, 238, 238); }
    static QColor invalidCellColor() { return QColor(255, 238, 238); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void fitNameColumn();
    void cellClicked(int row, int column);

    PropertyGridModel m_model;
    QTableWidget *SG1 = nullptr;
    QImage m_collapsed;
    QImage m_expanded;
    Qt::Alignment m_nameAlignment = Qt::AlignRight;
    QPoint m_mouse;
    int m_selectedBeforePress = -1;
    int m_selectedColumnBeforePress = -1;
    bool m_filling = false;
    int m_shownRows = -1;
};

} // namespace zv::ed
