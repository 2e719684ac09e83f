#pragma once

#include <QAction>

namespace zv::app {

// An action of a window whose caption and hint the language file sets by their own names.
class FormAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
public:
    using QAction::QAction;
};

} // namespace zv::app
