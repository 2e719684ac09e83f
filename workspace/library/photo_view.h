#pragma once

// A stay-on-top window that shows one picture file large over the control it was asked from;
// pictures with alpha over a checkerboard. Esc, Enter, Space or a click close it, and, when
// asked, losing the focus.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;

namespace zv::library {

class TForm_PhotoView : public QWidget {
    Q_OBJECT
public:
    TForm_PhotoView();
    ~TForm_PhotoView() override;

    // The one instance, made on first use.
    static TForm_PhotoView &instance();
    static TForm_PhotoView *existing();

    void ShowImagePreview(const QString &path, QWidget *anchor, bool closeOnDeactivate);

    const QString &shownPath() const { return m_path; }
    const QImage &image() const { return m_image; }
    // Whether the last picture asked for could not be read (the error picture shows).
    bool showsError() const { return m_error; }
    QLabel *picture() const { return Image1; }

    void LayoutImage();
    void DrawImage();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadPreviewImage();
    void placeOverAnchor();

    QFrame *AdvPanel2 = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Shape1 = nullptr;
    QTimer timerPokaz;
    QString m_path;
    QImage m_image;
    QPointer<QWidget> m_anchor;
    bool m_closeOnDeactivate = false;
    bool m_error = false;
};

} // namespace zv::library
