// The data pack as the generator makes it, made once per test program: it draws every picture
// and writes every archive, many seconds under the sanitizers, and all of a program's tests
// read the same bytes.
#pragma once

#include <vector>

#include "../../../tools/content/data_pack.h"

namespace wqtest {

inline const std::vector<wqcontent::PackArchive>& generated_pack() {
    static const std::vector<wqcontent::PackArchive> pack = wqcontent::dataPack();
    return pack;
}

}  // namespace wqtest
