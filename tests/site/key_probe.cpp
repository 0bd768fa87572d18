// Built once for each case (KEY_CASE) by tests/layers/build_refuses.sh: a page input whose type
// the page key cannot take in as it is (a pointer, a class of its own) must not compile, so that
// no input is left out of a key unseen. Case 0, inputs the key takes, must compile.
#include <optional>
#include <string>
#include <vector>

#include "site/page_sources.hpp"

namespace nimbo {

struct Normal {
    int month = 0;
    std::optional<double> high;
};

#if KEY_CASE == 0
struct Probe {
    MonthPageInputs month;
    std::vector<Normal> normals;
    Whole<Normal> shared;
};
#elif KEY_CASE == 1
struct Probe {
    MonthPageInputs month;
    const Normal* normal;  // what it points to is not said
};
#elif KEY_CASE == 2
class Kept {
public:
    int value() const { return v_; }

private:
    int v_ = 0;
};
struct Probe {
    MonthPageInputs month;
    Kept kept;
};
#endif

std::string probe(const Probe& p) { return page_key(p, "probe"); }

}  // namespace nimbo
