#pragma once

// The lab's feature switches: master parameters "FunkcjeOnOff"/"F001".."F031", each read with
// the default "1" and the strict integer conversion. 0 switches the feature off, any other
// integer and a missing row leave it on, a text that is no integer raises ConversionError.
// Numbers 14, 20 and 24 are not used.
//
// The switches are a table: which window's actions (by object name) a switch hides, plus the
// flags some windows keep. Reading gives a value that each window applies to its own actions.

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zv::doc {

class MasterParamSource;

enum class SwitchTarget { MainWindow, Canvas, PhotoEditor, BackgroundEditor, LibraryPanels };

struct FeatureSwitchRule {
    int number;              // 1 .. 31
    SwitchTarget target;
    QStringList names;       // actions or components made invisible when the switch is 0
};

// Every rule, in the order the switches are read: the main window's (by number), then the
// canvas's, the photo editor's, the background editor's, and the library panels' last.
const std::vector<FeatureSwitchRule> &featureSwitchTable();

// "F%03d".
QString featureSwitchName(int number);
// One switch: true unless its value reads as 0. Throws ConversionError.
bool featureSwitchOn(const MasterParamSource &master, int number);

struct FeatureSwitches {
    struct MainWindow {
        // Visibility of actions and components by object name, as the switches leave it.
        QMap<QString, bool> visible;
        bool F006 = true;  // the decoration delete actions may be enabled
        bool F012 = true;  // "Edit object" opens the calendar editor
        bool F015 = true;  // "Edit object" opens the photo editor
    } mainWindow;
    struct Canvas {
        QMap<QString, bool> visible;
        bool PhotoDropOnEmpty = true;      // F001: a photo may be dropped where no photo lies
        bool HandlesEnabled = true;        // F003: handles drawn, mouse moves, resizes, rotates
        bool CalendarDblClickEdit = true;  // F012
        bool PhotoDblClickEdit = true;     // F015
    } canvas;
    struct Editor {
        QMap<QString, bool> visible;
    } photoEditor, backgroundEditor;
};

// Reads the switches of the main window, the canvas, the photo editor and the background
// editor, in that order, into out. A value that is no integer raises ConversionError; out then
// holds what was read before it, as far as the windows had applied it.
void readFeatureSwitches(const MasterParamSource &master, FeatureSwitches &out);
FeatureSwitches readFeatureSwitches(const MasterParamSource &master);

// The library panels' switches F025..F031 (themes, frames, masks, effects, cliparts, calendars,
// layouts), read when the panels are set up: true keeps the panel. Throws ConversionError.
std::array<bool, 7> readLibraryPanelSwitches(const MasterParamSource &master);

} // namespace zv::doc
