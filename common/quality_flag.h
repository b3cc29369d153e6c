#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/app_error.h"

namespace ctiq {

// A reason why a summary figure may not hold: a stable code for scripts, one English line that
// JSON and the report file keep, and the same message for the reader's language
// (inUserLanguage, common/language.h).
struct QualityFlag {
    QualityFlag(std::string flagCode, AppError why)
        : code(std::move(flagCode)), text(why.what()), message(std::move(why)) {}
    std::string code;
    std::string text;
    AppError message;
    bool operator==(const QualityFlag& other) const {
        return code == other.code && text == other.text;
    }
};
using QualityFlags = std::vector<QualityFlag>;

// The flags' codes for a summary line (" · ⚠ code, code"; empty without flags).
inline std::string flagCodesSuffix(const QualityFlags& flags) {
    std::string s;
    for (const QualityFlag& f : flags) s += (s.empty() ? " · ⚠ " : ", ") + f.code;
    return s;
}

}  // namespace ctiq
