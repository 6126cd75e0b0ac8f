#include "design/quantity_statement.h"

namespace vantor {

const std::array<QuantityStatement::Field, 31>& QuantityStatement::fields() {
    using Q = QuantityStatement;
    static const std::array<Field, 31> all{{
        {"lblN1", &Q::lblN1}, {"lblL1", &Q::lblL1}, {"lblW1", &Q::lblW1}, {"lblH1", &Q::lblH1}, {"lblQ1", &Q::lblQ1},
        {"lblN5", &Q::lblN5}, {"lblL5", &Q::lblL5}, {"lblW5", &Q::lblW5}, {"lblH5", &Q::lblH5}, {"lblQ5", &Q::lblQ5},
        {"lblN2", &Q::lblN2}, {"lblL2", &Q::lblL2}, {"lblW2", &Q::lblW2}, {"lblH2", &Q::lblH2}, {"lblQ2", &Q::lblQ2},
        {"lblN3", &Q::lblN3}, {"lblL3", &Q::lblL3}, {"lblW3", &Q::lblW3}, {"lblH3", &Q::lblH3}, {"lblQ3", &Q::lblQ3},
        {"lblS1", &Q::lblS1}, {"lblQ6", &Q::lblQ6}, {"lblQ8", &Q::lblQ8},
        {"lblN4", &Q::lblN4}, {"lblL4", &Q::lblL4}, {"lblW4", &Q::lblW4}, {"lblH4", &Q::lblH4}, {"lblQ4", &Q::lblQ4},
        {"lblS2", &Q::lblS2}, {"lblQ7", &Q::lblQ7}, {"lblQ9", &Q::lblQ9},
    }};
    return all;
}

}  // namespace vantor
