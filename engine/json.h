#pragma once

#include "value.h"

#include <QByteArray>
#include <QString>

namespace engine::json {

// Parses JSON text into the value tree, keeping object keys in document order. Whole numbers without a
// fraction or exponent that fit in 64 bits become integers; other numbers doubles. Nesting deeper than
// kMaxDepth is refused. On failure answers null and sets `error` (when given) to a short description.
inline constexpr int kMaxDepth = 512;
Value parse(const QByteArray &text, QString *error = nullptr);

// Writes compact JSON, keeping map order. Bytes become base64 text; non-finite doubles become null.
QByteArray serialize(const Value &value);

}  // namespace engine::json
