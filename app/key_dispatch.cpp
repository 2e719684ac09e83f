#include "app/key_dispatch.h"

namespace zv::app {

void KeyDispatch::bind(int list, const QString &action, QKeyCombination key)
{
    m_bindings.append({list, action, key});
}

QKeyCombination KeyDispatch::keyOf(const QString &action) const
{
    for (const Binding &b : m_bindings) {
        if (b.action == action)
            return b.key;
    }
    return {};
}

QString KeyDispatch::dispatch(QKeyCombination key, const std::function<bool(const QString &)> &enabled) const
{
    for (int list : {1, 2}) {
        for (const Binding &b : m_bindings) {
            if (b.list != list || b.key != key)
                continue;
            if (enabled(b.action))
                return b.action;
            break; // only the first action of a list bound to the key is considered
        }
    }
    return {};
}

} // namespace zv::app
