#pragma once
// The fixed key and options under which the store tests and their writer program open the library boxes.

#include "core/services/box.h"
#include "core/services/box_cipher.h"

namespace librarystoretest {

inline BoxOpenOptions options(const QString &folder = {}) {
    BoxOpenOptions o;
    o.cipher = std::make_shared<BoxCipher>(QByteArray("library-store-test-key-32-bytes!"));
    o.directory = folder;
    o.valueType = BoxValueType::Map;
    return o;
}

}  // namespace librarystoretest
