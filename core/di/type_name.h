#pragma once

#include <QString>

#include <typeinfo>

// Readable names of C++ types, for error messages and log tags.
QString demangledTypeName(const std::type_info &type);

// The demangled name without its namespaces or enclosing classes: "HomeBloc" for "zen::HomeBloc".
QString shortTypeName(const std::type_info &type);

template<typename T>
QString typeName() {
    return demangledTypeName(typeid(T));
}
