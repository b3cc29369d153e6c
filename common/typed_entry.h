#pragma once

#include <optional>
#include <string>
#include <utility>

#include "common/app_error.h"
#include "common/language.h"
#include "common/number_text.h"

namespace ctiq {

// A number the user types, parsed once per edit: handlers read the typed value, and a text that
// is no number throws its field's message ("Size: 'abc' is not an integer") where it is read,
// as the conversion would have then.
template <class T, T (*Parse)(std::string_view)>
class TypedEntry {
  public:
    // What the user typed (or what the program wrote into the field).
    void take(std::string text) {
        text_ = std::move(text);
        try {
            value_ = Parse(text_);
        } catch (const AppError&) {
            value_.reset();
        }
    }
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    // The caption conversion messages name the field by, in the reader's language.
    void setCaption(std::string caption) { caption_ = std::move(caption); }

    T value() const {
        if (value_) return *value_;
        try {
            return Parse(text_);  // throws the conversion's own message
        } catch (const AppError& e) {
            if (caption_.empty()) throw;
            throw AppError(messages::inField(caption_, inUserLanguage(e)));
        }
    }

  private:
    std::string text_;
    std::optional<T> value_;
    std::string caption_;
};

inline std::int32_t parseInt(std::string_view text) {
    return StrToInt(text);
}
inline long double parseFloat(std::string_view text) {
    return StrToFloat(text);
}
using IntEntry = TypedEntry<std::int32_t, parseInt>;
using FloatEntry = TypedEntry<long double, parseFloat>;

}  // namespace ctiq
