#pragma once

#include <memory>

// Calls make() (which returns a std::unique_ptr<T>) at most `tries` times and gives
// back the first result whose error() is false; null when every try failed.
template <typename T, typename Make>
std::unique_ptr<T> firstWithoutError(Make make, int tries) {
    for (int i = 0; i < tries; ++i) {
        std::unique_ptr<T> made = make();
        if (!made->error()) return made;
    }
    return nullptr;
}
