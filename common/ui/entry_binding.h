#pragma once

#include <QLineEdit>
#include <QVariant>

#include "common/typed_entry.h"
#include "common/ui/text.h"

namespace ctiq {

// The field shows the entry and writes every edit into it, parsed once; a conversion message
// names the field by its caption (set before binding).
template <class T, T (*Parse)(std::string_view)>
void bindEntry(QLineEdit* field, TypedEntry<T, Parse>& entry) {
    entry.setCaption(field->property("ctiqCaption").toString().toStdString());
    entry.take(text(field));
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [&entry](const QString& typed) { entry.take(typed.toStdString()); });
}

}  // namespace ctiq
