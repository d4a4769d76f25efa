#pragma once

#include "engine/value.h"

#include <QString>

// Readers of one field of a JSON object for the models' fromJson: a missing or null key gives the fallback, a
// value of another kind raises ModelReadError (WrongKind) naming the model and the key.
namespace jsonfield {

[[noreturn]] void wrongKind(const char *model, const QString &key, const char *expected, const engine::Value &value);

QString text(const engine::ValueMap &json, const QString &key, const char *model, const QString &fallback = {});
bool flag(const engine::ValueMap &json, const QString &key, const char *model, bool fallback);
// A whole number that fits an int; one out of range raises ModelReadError (BadFormat).
int integer(const engine::ValueMap &json, const QString &key, const char *model, int fallback);

}  // namespace jsonfield
