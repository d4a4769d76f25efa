#pragma once

#include "engine/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Readers of one field of a JSON object for the models' fromJson: a missing or null key gives the fallback, a
// value of another kind raises ModelReadError (WrongKind) naming the model and the key.
namespace jsonfield {

[[noreturn]] void wrongKind(const char *model, const QString &key, const char *expected, const engine::Value &value);

QString text(const engine::ValueMap &json, const QString &key, const char *model, const QString &fallback = {});
bool flag(const engine::ValueMap &json, const QString &key, const char *model, bool fallback);
// A whole number that fits an int; one out of range raises ModelReadError (BadFormat).
int integer(const engine::ValueMap &json, const QString &key, const char *model, int fallback);

}  // namespace jsonfield

// Readers of the title-details records: a number (int or real) where one is allowed.
namespace jsonfield {

// A number read as a double (an int widens); missing or null gives the fallback.
double real(const engine::ValueMap &json, const QString &key, const char *model, double fallback = 0.0);
// A number truncated toward zero (120.9 -> 120); missing or null gives the fallback.
qint64 truncatedInteger(const engine::ValueMap &json, const QString &key, const char *model, qint64 fallback = 0);
// As truncatedInteger, but missing or null stays absent.
std::optional<qint64> optionalTruncatedInteger(const engine::ValueMap &json, const QString &key, const char *model);
// Text or absent: missing or null gives no value.
std::optional<QString> optionalText(const engine::ValueMap &json, const QString &key, const char *model);
// A list or null; each element's text form (null -> ""), empty texts dropped when `dropEmpty`.
QStringList textList(const engine::ValueMap &json, const QString &key, const char *model, bool dropEmpty);
// A list or null of numbers, each truncated; any other element (null included) fails.
QList<qint64> integerList(const engine::ValueMap &json, const QString &key, const char *model);
// A list or null of objects; any other element fails.
QList<engine::ValueMap> objectList(const engine::ValueMap &json, const QString &key, const char *model);
// Any value's text form: texts as they are, numbers in decimal, booleans as true/false, null as "".
QString textForm(const engine::Value &value);

}  // namespace jsonfield
