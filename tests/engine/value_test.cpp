/*
 * Tests of engine::Value, a tree of null, bool, integer, double, string, bytes, list and ordered
 * map values, and of its JSON reading and writing. Each test builds values directly or parses JSON
 * text, then checks order, typed reads, copy independence, round trips through JSON and QVariant,
 * type-aware equality, and how the parser treats edge cases and deep nesting.
 */
#include "engine/value.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

// Insertion order is kept: inserting "alpha" again replaces its value where it stands rather than
// moving it to the end, and remove answers whether the key was there.
TEST(ValueTree, MapKeepsInsertionOrderAndReplacesInPlace) {
    ValueMap m{{"zeta", 1}, {"alpha", 2}, {"mid", 3}};
    m.insert("alpha", 20);
    m.insert("new", 4);
    EXPECT_EQ(m.keys(), (QList<QString>{"zeta", "alpha", "mid", "new"}));
    EXPECT_EQ(m.value("alpha").toInt(), 20);
    EXPECT_TRUE(m.remove("zeta"));
    EXPECT_FALSE(m.remove("zeta"));
    EXPECT_EQ(m.keys(), (QList<QString>{"alpha", "mid", "new"}));
}

// Each typed read answers its fallback when the value holds another type; the one conversion
// expected is double to integer, which truncates (2.9 gives 2).
TEST(ValueTree, TypedReadsAnswerFallbackForOtherTypes) {
    struct Case {
        Value v;
        std::int64_t asInt;
        double asDouble;
        QString asString;
        bool asBool;
    };
    const Case cases[] = {
        {Value(), 7, 1.5, "fb", true},
        {Value(true), 7, 1.5, "fb", true},
        {Value(false), 7, 1.5, "fb", false},
        {Value(42), 42, 42.0, "fb", true},
        {Value(2.9), 2, 2.9, "fb", true},
        {Value("text"), 7, 1.5, "text", true},
    };
    for (const auto &c : cases) {
        // The case's JSON text is printed on failure, so the failing row can be told apart.
        EXPECT_EQ(c.v.toInt(7), c.asInt) << qPrintable(c.v.toJsonText());
        EXPECT_DOUBLE_EQ(c.v.toDouble(1.5), c.asDouble);
        EXPECT_EQ(c.v.toString("fb"), c.asString);
        EXPECT_EQ(c.v.toBool(true), c.asBool);
    }
}

// Replacing the nested map in the copy must leave the original's nested map untouched, so copies
// behave as values.
TEST(ValueTree, CopiesAreIndependent) {
    ValueMap inner{{"a", 1}};
    Value original(ValueMap{{"inner", inner}, {"list", ValueList{1, 2}}});
    Value copy = original;
    ValueMap changed = copy.toMap();
    changed.insert("inner", ValueMap{{"a", 99}});
    copy = changed;
    EXPECT_EQ(original["inner"]["a"].toInt(), 1);
    EXPECT_EQ(copy["inner"]["a"].toInt(), 99);
}

TEST(ValueTree, JsonRoundTripKeepsIntegersAndOrder) {
    // 9007199254740993 is 2^53+1, which a double cannot hold exactly, so the round trip below only
    // holds if integers are kept as 64-bit integers.
    const QByteArray text = R"({"b":1,"a":[true,null,2.5,"x"],"big":9007199254740993,"o":{"k":-3}})";
    bool ok = false;
    const Value v = Value::fromJsonText(text, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(v["b"].isInt());
    EXPECT_TRUE(v["a"].at(2).isDouble());
    EXPECT_TRUE(v["a"].at(1).isNull());
    EXPECT_EQ(v["o"]["k"].toInt(), -3);
    EXPECT_EQ(v.toMap().keys(), (QList<QString>{"b", "a", "big", "o"}));
    // Equality after the round trip needs both the integer/double distinction and the key order to
    // survive writing and re-reading.
    EXPECT_EQ(Value::fromJsonText(v.toJsonText()), v);
}

TEST(ValueTree, BrokenJsonIsReported) {
    bool ok = true;
    // A truncated object yields a null value and sets ok to false.
    EXPECT_TRUE(Value::fromJsonText("{\"a\":", &ok).isNull());
    EXPECT_FALSE(ok);
}

TEST(ValueTree, VariantConversionRoundTrips) {
    // QVariantMap orders its keys, so the fixture is already in key order.
    const Value v(ValueMap{{"b", QByteArray("\x00\x01", 2)}, {"d", 0.25}, {"l", ValueList{false, Value()}},
                           {"n", 3}, {"s", "é"}});
    EXPECT_EQ(Value::fromVariant(v.toVariant()), v);
}

TEST(ValueTree, EqualityDistinguishesTypes) {
    // Equality compares types first, so integer 1 and double 1.0 differ, as do null and false.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(), Value(false));
    EXPECT_EQ(Value(ValueList{1, "a"}), Value(ValueList{1, "a"}));
}

TEST(Json, ParsesEdgeCases) {
    struct Case {
        QByteArray text;
        bool ok;
        QByteArray canonical;  // serialised form after parsing
    };
    const Case cases[] = {
        {R"({"z":1,"a":2})", true, R"({"z":1,"a":2})"},
        {R"("a\"b\\c\/\n\u00e9\ud83d\ude00")", true, "\"a\\\"b\\\\c/\\n\xc3\xa9\xf0\x9f\x98\x80\""},
        {"-0", true, "0"},
        {"1.5e3", true, "1500.0"},
        {"9223372036854775807", true, "9223372036854775807"},
        {"9223372036854775808", true, "9.2233720368547758e+18"},
        {" [ 1 , [ ] , { } ] ", true, "[1,[],{}]"},
        {"{\"a\":1,\"a\":2}", true, "{\"a\":2}"},
        {"[1,]", false, ""},
        {"{\"a\" 1}", false, ""},
        {"01", false, ""},
        {"\"unterminated", false, ""},
        {"\"tab\there\"", false, ""},
        {"tru", false, ""},
        {"1 2", false, ""},
        {"", false, ""},
    };
    for (const auto &c : cases) {
        // ok starts opposite to the expected result, so a parser that leaves ok unwritten fails
        // the check.
        bool ok = !c.ok;
        const Value v = Value::fromJsonText(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text.constData();
        if (c.ok) {
            EXPECT_EQ(v.toJsonText(), c.canonical) << c.text.constData();
        }
    }
}

TEST(Json, DeepNestingIsRefusedNotACrash) {
    // 100000 levels of nesting must be refused with ok false, while 100 levels parse; the depth
    // limit lies between the two.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    bool ok = true;
    EXPECT_TRUE(Value::fromJsonText(deep, &ok).isNull());
    EXPECT_FALSE(ok);
    const QByteArray fine = QByteArray(100, '[') + QByteArray(100, ']');
    Value::fromJsonText(fine, &ok);
    EXPECT_TRUE(ok);
}
