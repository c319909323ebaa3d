#pragma once

#include "ui/form_roles.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace lumeso::ui {

// A layout's form as the views hold it: the widget the form was set up on, its layout and
// an index of its controls by role, made once when the form is, so that a look-up is a
// table access rather than a search of the widget tree. Copies share the index.
class Form {
public:
    Form(QWidget* root, Layout layout) : m_root(root), m_layout(layout), m_controls(indexControls(root, layout)) {}

    QWidget* root() const { return m_root; }
    Layout layout() const { return m_layout; }

    // The control of a role. A role missing from the form is a fault of the form, so it
    // stops the program at once.
    template <typename T>
    T* control(roles::Role<T> role) const {
        return static_cast<T*>(widget(role));
    }
    // The control of a role that one layout lacks: null there.
    template <typename T>
    T* find(roles::Role<T> role) const {
        return static_cast<T*>(find(static_cast<roles::AnyRole>(role)));
    }
    QWidget* find(roles::AnyRole role) const {
        const auto entry = m_controls->find(key(role));
        if (entry == m_controls->end())
            return nullptr;
        // A view may put a widget of its own (of the form's class) in a placeholder's place
        // under the same name.
        if (!*entry)
            *entry = m_root->findChild<QWidget*>(objectName(m_layout, role));
        return *entry;
    }
    // For tables of roles of different classes.
    QWidget* widget(roles::AnyRole role) const {
        QWidget* found = find(role);
        if (!found)
            qFatal("the window form lacks the control %s", qUtf8Printable(objectName(m_layout, role)));
        return found;
    }

private:
    using Index = QHash<QString, QPointer<QWidget>>;

    // The role's name as a key without copying it.
    static QString key(roles::AnyRole role) {
        return QString::fromRawData(reinterpret_cast<const QChar*>(role.name),
                                    static_cast<qsizetype>(std::char_traits<char16_t>::length(role.name)));
    }

    static std::shared_ptr<Index> indexControls(QWidget* root, Layout layout) {
        auto index = std::make_shared<Index>();
        const QString prefix = layoutPrefix(layout);
        for (QWidget* widget : root->findChildren<QWidget*>())
            if (widget->objectName().startsWith(prefix))
                index->insert(widget->objectName().mid(prefix.size()), widget);
        return index;
    }

    QWidget* m_root;
    Layout m_layout;
    std::shared_ptr<Index> m_controls;
};

}  // namespace lumeso::ui
