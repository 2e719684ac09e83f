#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace zv::app {

// What the enabling of the main window's actions depends on, gathered afresh at every update.
struct ActionInputs {
    bool open = false;          // an album is open
    bool modified = false;      // changed since the last commit
    bool focus = false;         // the work panel or the canvas has the input focus
    QString sheetTyp1;          // background kind of the current sheet's first half
    bool clipboardHasObject = false;

    // The canvas's selected object, when there is one.
    bool sel = false;
    QString typ;
    QString plik;
    int kolej = 0;
    int tresLines = 0;          // lines of its content
    bool hasCien = false;       // PARAMS holds "Cien"
    QString cien;               // its value
    int sceneCount = 0;         // objects on the canvas

    // Feature flags of the main window.
    bool F006 = true;
    bool F012 = true;
    bool F015 = true;

    // Visibility of the actions whose rules test it (the feature switches set it).
    bool visDeleteObject = true;
    bool visRaise = true;
    bool visPhotoEdit = true;
    bool visPhotoFrame = true;
    bool visCalendarEdit = true;
    bool visDeleteObject2 = true;
    bool visCut = true;
    bool visCopy = true;
    bool visPaste = true;
};

// The enabled state of every action the rules decide. aOpenAlbum, aClose, aTranslator and
// aMonitorCalibration are always enabled and are not listed.
struct ActionEnabling {
    bool aNewAlbum = false, aUndo = false, aFullView = false, aAddPhoto = false, aAddText = false,
         aEditBackground = false, aEditObject = false, aDeleteObject = false, aRaiseToTop = false,
         aLowerToBottom = false, aSendOrder = false, aInfo = false, aHelp = false;
    bool aPhotoEdit = false, aPhotoFrame = false, aTextEdit = false, aCalendarEdit = false,
         aOpacity = false, aShadow = false, aDeleteMaskFrameObject = false, aDeleteShadowObject = false,
         aDeleteObject2 = false, aQuitObject = false, aCut = false, aCopy = false, aPaste = false,
         aRaise = false, aRaiseToTop2 = false, aLower = false, aLowerToBottom2 = false;

    // Every action above by object name, in the order the rules are applied.
    QList<QPair<QString, bool>> byName() const;
};

// The one place where the rules live: a pure function of the inputs.
ActionEnabling computeActionEnabling(const ActionInputs &in);

} // namespace zv::app
