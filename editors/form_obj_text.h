#pragma once

// The text editor: the content of the selected text object, its font, alignment, glyph gradient,
// outline, background box, frame and tab stops, each change previewed on the canvas.

#include "document/params_text.h"
#include "editors/object_dialog.h"
#include "editors/object_dialog_params.h"
#include "render/text_object.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QTabWidget;
class QToolButton;

namespace zv::ed {

// The ruler of tab markers above the text box: a click adds a marker of the current kind, a
// marker is dragged along it and dragged down off it to remove it.
class TabRuler : public QWidget {
    Q_OBJECT
public:
    struct Marker {
        int Left = 0;
        int Kind = 0; // 0 left, 1 right
        bool operator==(const Marker &) const = default;
    };
    explicit TabRuler(QWidget *parent = nullptr);

    const std::vector<Marker> &markers() const { return m_markers; }
    void setMarkers(std::vector<Marker> markers);
    int newKind() const { return m_newKind; }
    void setNewKind(int kind) { m_newKind = kind; }
    // A marker of the new kind at x (refused with a beep when ten exist).
    bool addMarkerAt(int x);
    QSize sizeHint() const override { return {600, 18}; }

signals:
    void markersChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void sortMarkers();
    int markerAt(int x) const;

    std::vector<Marker> m_markers;
    int m_newKind = 0;
    int m_drag = -1;
    int m_pressX = 0;
    int m_pressLeft = 0;
    bool m_dragHidden = false;
};

class TKnob;

class TForm_ObjText : public ObjectDialog {
    Q_OBJECT
public:
    TForm_ObjText(ObjectDialogHost &host, QWidget *parent = nullptr);
    ~TForm_ObjText() override;

    // The parameter block the controls edit.
    const render::TTekstParam &param() const;
    QPlainTextEdit *textBox() const { return m_text; }
    QComboBox *fontName() const { return m_fontName; }
    QComboBox *fontSize() const { return m_fontSize; }
    QToolButton *boldButton() const { return m_bold; }
    QComboBox *alignment() const { return m_align; }
    QCheckBox *fontGradient() const { return m_fontGradient; }
    QSlider *outlineWidth() const { return m_outline; }
    QCheckBox *backgroundEnable() const { return m_bgEnable; }
    QComboBox *frameSides() const { return m_frameSides; }
    QSlider *frameWidth() const { return m_frameWidth; }
    TabRuler *ruler() const { return m_ruler; }
    QToolButton *colorButton(const QString &key) const;
    bool hasShadow() const { return m_shadow.has_value(); }
    int renders() const { return m_renders; }

    // The colour picker's answer for a key ("FKolorA", "FKolorB", "ObwKolor", "TKolorA", "TKolorB",
    // "TRKolor").
    void TextColorPicked(doc::ARGB color, const QString &key);

protected:
    void loadObject() override;
    void applyPending() override;
    void storeObject() override;
    void restoreObject() override;
    void releaseState() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ApplyTextEdits();
    void RefreshTextPreview();
    void LoadEditorControls();
    void UpdateTextControls();
    void ApplyRichEditTabs();
    void TabsFromMarkers();
    void fontTyped(bool debounced);
    void styleChanged();
    void refreshSwatches();

    std::unique_ptr<render::TextRenderer> m_renderer;
    QTabWidget *m_pages = nullptr;
    QComboBox *m_fontName = nullptr;
    QComboBox *m_fontSize = nullptr;
    QToolButton *m_bold = nullptr;
    QToolButton *m_italic = nullptr;
    QToolButton *m_underline = nullptr;
    QComboBox *m_align = nullptr;
    QCheckBox *m_fontGradient = nullptr;
    TKnob *m_knob1 = nullptr;
    QSlider *m_outline = nullptr;
    QCheckBox *m_bgEnable = nullptr;
    QCheckBox *m_bgGradient = nullptr;
    TKnob *m_knob2 = nullptr;
    QLabel *m_frameLabel = nullptr;
    QComboBox *m_frameSides = nullptr;
    QSlider *m_frameWidth = nullptr;
    TabRuler *m_ruler = nullptr;
    QToolButton *m_kind = nullptr;
    QPlainTextEdit *m_text = nullptr;
    std::vector<std::pair<QString, QToolButton *>> m_colors;

    doc::ParamsText m_savedParams;
    QStringList m_savedText;
    std::optional<QImage> m_texture;
    std::optional<QImage> m_shadowTexture;
    std::optional<doc::TShadow> m_shadow;
    bool m_loading = false;
    int m_renders = 0;
};

} // namespace zv::ed
