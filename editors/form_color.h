#pragma once

#include "editors/color_picker_model.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace zv::doc {
class SettingsFile;
}

namespace zv::ed {

class ChannelRow;
class SpectrumView;

// The colour pop-up: RGB and HSV sliders, a spectrum, an editable palette and a colour text,
// optionally with alpha. Not modal; it hides when confirmed, cancelled or when it loses the
// activation (except while one of its own file dialogs is up), and reports only a confirmed
// colour through the callback.
class TForm_Color : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(const QVariant &userData, ARGB color, const QString &key)>;
    // File dialogs of the palette page (caption, first folder, filter) -> chosen path or "".
    struct FileDialogs {
        std::function<QString(const QString &, const QString &, const QString &)> open;
        std::function<QString(const QString &, const QString &, const QString &)> save;
    };

    explicit TForm_Color(QWidget *parent = nullptr);
    ~TForm_Color() override;

    // anchor: the caller's colour button (or grid cell) in screen coordinates.
    void ShowColorPicker(const QRect &anchor, ARGB color, bool alphaMode, QWidget *caller, Callback callback,
                         const QVariant &userData, const QString &key);
    // defaultTab: the master parameter inne_color/default_tab, moved to the first position.
    void LoadColorPickerSettings(doc::SettingsFile &file, int defaultTab);
    void SaveColorPickerSettings(doc::SettingsFile &file) const;

    void setPalettesDir(const QString &folder) { m_palettesDir = folder; }
    QString palettesDir() const;
    QString defaultPaletteFile() const;
    void setFileDialogs(FileDialogs dialogs) { m_dialogs = std::move(dialogs); }

    void LoadPalette(const QString &path);
    void SavePalette(const QString &path) const;
    void DrawPaletteCells();
    const QStringList &paletteCells() const { return m_cells; }

    void aOKExecute();
    void aCancelExecute();
    void aOpenPaletteExecute();
    void aSavePaletteExecute();
    void aRestorePaletteExecute();
    void setAddMode(bool on);

    // For the tests and the callers.
    const ColorPickerModel &model() const { return m_model; }
    QTabWidget *pages() const { return AdvPageControl1; }
    ChannelRow *channelRow(char letter) const;
    SpectrumView *spectrum() const { return m_spectrum; }
    QTableWidget *paletteGrid() const { return SGPaleta; }
    QLineEdit *colorEdit() const { return EditRGB; }
    QLabel *colorEditLabel() const { return LabelRGB; }
    QLabel *preview() const { return ImagePreview; }
    QToolButton *addButton() const { return m_addButton; }
    bool closeOnDeactivation() const { return m_dialogDepth == 0; }

    // Called by the rows and views.
    void channelInput(char letter);
    void spectrumHover(const QPoint &pos, bool pressed);
    void spectrumLeft();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void closePicker();
    void pageChanged(int index);
    PickerPage pageAt(int index) const;
    void showChannels();
    void drawBars();
    void ShowPickedColor();
    void paletteCellClicked(int row, int column);
    void paletteCellDoubleClicked(int row, int column);
    void flashBorder();
    QString runDialog(bool save);

    ColorPickerModel m_model;
    Callback m_callback;
    QVariant m_userData;
    QString m_key;
    QString m_palettesDir;
    FileDialogs m_dialogs;
    int m_dialogDepth = 0;
    QStringList m_cells;
    bool m_flashBlack = false;
    bool m_settingText = false;

    QTabWidget *AdvPageControl1 = nullptr;
    ChannelRow *m_rows[7] = {};
    QWidget *PanelAlpha = nullptr;
    SpectrumView *m_spectrum = nullptr;
    QLabel *ImageSpectrumColor = nullptr;
    QTableWidget *SGPaleta = nullptr;
    QToolButton *m_addButton = nullptr;
    QLabel *ImagePreview = nullptr;
    QLabel *LabelRGB = nullptr;
    QLineEdit *EditRGB = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;
    QTimer TimerFlash;
};

// One channel's row: label, minus, bar with its thumb, plus, value. Focusable; takes the keys.
class ChannelRow : public QWidget {
    Q_OBJECT
public:
    ChannelRow(TForm_Color *form, ColorPickerModel &model, char letter, QWidget *parent);
    char letter() const { return m_letter; }
    QWidget *bar() const { return m_bar; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QLabel *valueLabel() const { return m_value; }
    // The bar's picture: navy, then inside a 1-pixel border a gradient, optionally over the checkerboard.
    void setBarImage(const QImage &image);
    const QImage &barImage() const { return m_image; }
    int thumbLeft() const;
    void showValue();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TForm_Color *m_form;
    ColorPickerModel &m_model;
    char m_letter;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QWidget *m_bar = nullptr;
    QLabel *m_value = nullptr;
    QImage m_image;
    int m_dragStart = -1;
};

// The spectrum picture; reads the pixel under the mouse.
class SpectrumView : public QWidget {
    Q_OBJECT
public:
    SpectrumView(TForm_Color *form, QWidget *parent);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TForm_Color *m_form;
    QImage m_picture;
};

// The program's one picker, made on first use.
TForm_Color &Form_Color();

} // namespace zv::ed
