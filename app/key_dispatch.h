#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>

#include <functional>

namespace zv::app {

// The keys of the main window's two action lists. Several actions share a key (Enter, Home,
// End, Del, Ctrl+Del), and some work while a feature switch hides them, so the keys are
// dispatched here instead of through Qt's shortcuts, which would call a shared key ambiguous
// and ignore hidden actions.
class KeyDispatch {
public:
    struct Binding {
        int list;          // 1 or 2: the first list is searched first
        QString action;    // object name
        QKeyCombination key;
    };

    void bind(int list, const QString &action, QKeyCombination key);
    const QList<Binding> &bindings() const { return m_bindings; }
    // The key of an action (for its tooltip), or an empty combination.
    QKeyCombination keyOf(const QString &action) const;

    // The action a key runs: in each list only the first action bound to the key counts; when it
    // is enabled it runs, otherwise the next list is asked. Empty when none runs.
    QString dispatch(QKeyCombination key, const std::function<bool(const QString &)> &enabled) const;

private:
    QList<Binding> m_bindings; // in binding order within each list
};

} // namespace zv::app
