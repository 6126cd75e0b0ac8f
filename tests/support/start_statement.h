#pragma once
// The quantity statement of the main window's start values, label by label: the worked
// example every Calculate test starts from.

#include <map>
#include <string>

namespace vantor::testing {

inline const std::map<std::string, std::string> kStartStatement{
    {"lblN1", "1"},     {"lblL1", "7.500"},  {"lblW1", "--"},     {"lblH1", "--"},     {"lblQ1", "7.500"},
    {"lblN5", "2"},     {"lblL5", "4.400"},  {"lblW5", "0.400"},  {"lblH5", "0.150"},  {"lblQ5", "0.528"},
    {"lblN2", "2"},     {"lblL2", "4.700"},  {"lblW2", "1.467"},  {"lblH2", "0.300"},  {"lblQ2", "4.137"},
    {"lblN3", "2"},     {"lblL3", "4.400"},  {"lblW3", "0.783"},  {"lblH3", "2.300"},  {"lblQ3", "15.848"},
    {"lblS1", "2. X 0.783 X 3.1415 X 0.550 X 0.550 = "},  {"lblQ6", "1.488"},  {"lblQ8", "14.360"},
    {"lblN4", "1"},     {"lblL4", "1.400"},  {"lblW4", "6.133"},  {"lblH4", "1.550"},  {"lblQ4", "13.309"},
    {"lblS2", "1. X 6.133 X 3.1415 X 0.550 X 0.550 = "},  {"lblQ7", "5.829"},  {"lblQ9", "7.480"},
};

}  // namespace vantor::testing
