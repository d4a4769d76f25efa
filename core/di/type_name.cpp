/*
 * Turns std::type_info names into readable text with the C++ ABI demangler, keeping the raw name
 * when demangling fails.
 */
#include "core/di/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

QString demangledTypeName(const std::type_info &type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free releases it; a nonzero status
    // or a null result keeps the mangled name.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

QString shortTypeName(const std::type_info &type) {
    const QString full = demangledTypeName(type);
    // The last "::" outside template arguments and parentheses ("(anonymous namespace)::X") starts the name.
    int depth = 0;
    qsizetype start = 0;
    // Example: in "ns::Box<std::string>" the first "::" sets start to 4; the "::" inside the angle
    // brackets lies at depth 1 and is skipped, giving "Box<std::string>".
    for (qsizetype i = 0; i < full.size(); ++i) {
        const QChar c = full.at(i);
        if (c == u'<' || c == u'(') ++depth;
        else if (c == u'>' || c == u')') --depth;
        else if (depth == 0 && c == u':' && i + 1 < full.size() && full.at(i + 1) == u':') start = i + 2;
    }
    return full.mid(start);
}
