#pragma once

// The order wizard: album check, customer data, print files and sending, as three steps of one
// modal window. The rules are order/order_wizard.h, the print files the embedded page grid
// (workspace/page_grid.h), the send order::OrderUpload with its notice; this window wires them.
// `UpdateOrderSteps` is the only place that enables steps and actions.

#include "order/notice.h"
#include "order/order_wizard.h"
#include "order/upload.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace zv::doc {
class Album;
class MasterParamSource;
} // namespace zv::doc
namespace zv::db {
class Transaction;
}
namespace zv::render {
class GenArkuszRender;
}
namespace zv::ed {
class TFrame_Tabela;
}
namespace zv::web {
class WebView;
}

namespace zv::ws {

class TFramePageGrid;

struct SendOrderContext {
    doc::Album &album;
    render::GenArkuszRender &render;
    const doc::MasterParamSource &master;
    db::Transaction *masterTransaction = nullptr; // DANEKLIENTA; none: no grid rows
    QString programDir;                           // ends with '/'
    QString dataDir;                              // ends with '/'
    QString tempDir;                              // ends with '/'
    QString companyId;
    QString applicationTitle;
    QString *lastExportDir = nullptr;             // the save-to-disk folder, kept by the caller
};

class TForm_SendOrder : public QDialog, private order::UploadView {
    Q_OBJECT
public:
    // Modal result of a double click on a problem: the editor goes to its sheet and object.
    static constexpr int kShowProblem = 11;

    explicit TForm_SendOrder(SendOrderContext context, QWidget *parent = nullptr);
    ~TForm_SendOrder() override;

    // The step labels from section "zamowienie" (the main window calls it with its master
    // parameters).
    void ShowStepTexts();

    void UpdateOrderSteps(bool enable);
    int step() const { return m_step; }
    bool running() const;
    // The lab's reply is being fetched (Cancel or closing stops it, then the window closes).
    bool fetchingReply() const { return m_replyFetch; }

    // What a double click chose.
    int problemSheetId() const { return m_problemSheet; }
    int problemObjectId() const { return m_problemObject; }
    int problemCount() const { return m_problemCount; }

    const QStringList &orderDescription() const { return m_description; }
    QString customerDataMode() const { return m_mode; }
    QString customerDataAddress() const { return m_address; }

    // Widgets the tests drive.
    QAction *aBack() const { return m_aBack; }
    QAction *aNext() const { return m_aNext; }
    QAction *aCancel() const { return m_aCancel; }
    QAction *aSend() const { return m_aSend; }
    QAction *aSave() const { return m_aSave; }
    QAction *aStop() const;
    QAction *aGenPage() const;
    QAction *aGenAllPages() const;
    QToolButton *stepItem(int index) const { return m_stepItems[index]; }
    QTableWidget *problemsGrid() const { return SG1; }
    QLabel *summaryLabel() const { return Label1; }
    QLabel *priceLabel() const { return HTMLabel1; }
    QLabel *stepLabel(int step) const;
    ed::TFrame_Tabela *customerGrid() const { return m_customerGrid; }
    web::WebView *customerWeb() const { return m_web; }
    TFramePageGrid *pageGrid() const { return m_pageGrid; }
    QPlainTextEdit *logMemo() const { return AdvMemo1; }
    // Steps change by the buttons and by clicks on enabled items.
    void setStep(int index);
    // Trust anchors for https replies; empty: the system's.
    void setCaFile(const QString &path) { m_caFile = path; }

    // The lab's reply, taken from a navigation of the customer-data page; true when the
    // navigation is to be cancelled.
    bool WB1_OnBeforeNavigate2(const QUrl &target);

    void SG1DblClickCell(int row, int column);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public slots:
    void done(int result) override;
    void reject() override;

private:
    void FormShow();
    void FormActivate();
    void FormClose();
    void CheckAlbum();
    void ClearProblemGrid();
    void SetupCustomerDataPage();
    void SaveCustomerData();
    void CustomerDataChanged();
    void RebuildOrderDescription();
    void BuildOrderDescription();
    // The lab's reply into the order description (the description stays on any failure).
    void FetchReply(const QUrl &target);
    void aSendExecute();
    void aStopExecute();
    void aSaveExecute();
    void showLogMemo(bool memo);
    std::vector<order::UploadRow> uploadRows() const;
    bool everyTickedGenerated() const;

    // order::UploadView
    bool Running() const override { return m_sending; }
    void AppendLogLine(const QString &text) override;
    void ShowMessage(const QString &text) override;
    int AddRow(const QString &label, const QString &path) override;
    void RowWorkBegin(int row, qint64 size) override;
    void RowWork(int row, qint64 count) override;
    void RowWorkEnd(int row) override;
    void RowSent(int row, bool sent) override;
    void showBar(int row);

    SendOrderContext m_ctx;
    int m_step = 1;
    int m_problemCount = 0;
    int m_problemSheet = 0;
    int m_problemObject = 0;
    bool m_activationPending = false;
    bool m_sending = false;
    bool m_replyFetch = false;
    bool m_stopReply = false;
    // A close asked for while the reply was fetched, done once the fetch has returned.
    std::optional<int> m_closeAfterReply;
    QString m_mode;
    QString m_address;
    QString m_caFile;
    QStringList m_description;
    QImage m_pictures[4];
    std::map<int, order::UploadBar> m_bars;
    std::unique_ptr<order::OrderUpload> m_upload;
    std::unique_ptr<order::OrderNotice> m_notice;

    QAction *m_aBack = nullptr;
    QAction *m_aNext = nullptr;
    QAction *m_aCancel = nullptr;
    QAction *m_aSend = nullptr;
    QAction *m_aSave = nullptr;
    QWidget *m_stepControl = nullptr;
    QToolButton *m_stepItems[order::kOrderStepCount] = {};
    QStackedWidget *m_pager = nullptr;
    QWidget *m_pages[order::kOrderStepCount] = {};
    QLabel *m_stepLabels[order::kOrderStepCount] = {};
    QGroupBox *AdvGroupBox2 = nullptr;
    QTableWidget *SG1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *HTMLabel1 = nullptr;
    ed::TFrame_Tabela *m_customerGrid = nullptr;
    web::WebView *m_web = nullptr;
    TFramePageGrid *m_pageGrid = nullptr;
    QPlainTextEdit *AdvMemo1 = nullptr;
};

} // namespace zv::ws
