#pragma once

#include <QLineEdit>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "common/language.h"
#include "common/ui/text.h"

namespace ctiq {

// The caption a conversion message names a field by ("Size: 'abc' is not an integer").
inline void setCaption(QLineEdit* field, const char* caption) {
    field->setProperty("ctiqCaption", translatedCaption(caption));
}

inline void setCaptions(std::initializer_list<std::pair<QLineEdit*, const char*>> captions) {
    for (const auto& [field, caption] : captions) setCaption(field, caption);
}

}  // namespace ctiq
